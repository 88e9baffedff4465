# The content build: renders the SVG art sources, packs sprite sheets, renders the bitmap
# fonts and synthesises the sounds into ${PAVIX_GENERATED_ASSETS}, the game's first resource
# root. Everything runs offline and is repeatable (no timestamps, fixed seeds).
#
# Sources (see tools/content/art/gen_svg.py, which writes them):
#   assets/src/png/<path>.svg            -> <path>.png
#   assets/src/jpg/<path>.svg            -> <path>.jpg
#   assets/src/sheet/<sheet>/<frame>.svg -> frame "<frame>.png" of <sheet>.plist + <sheet>.png
find_program(PAVIX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PAVIX_SOX sox REQUIRED)
find_program(PAVIX_LAME lame REQUIRED)

set(PAVIX_ART_SOURCES "${CMAKE_SOURCE_DIR}/assets/src")
set(PAVIX_CONTENT_WORK "${CMAKE_BINARY_DIR}/content")
set(PAVIX_CONTENT_OUTPUTS "")

# --- single pictures -------------------------------------------------------------------------
file(GLOB_RECURSE _png_svgs CONFIGURE_DEPENDS "${PAVIX_ART_SOURCES}/png/*.svg")
foreach(svg ${_png_svgs})
    file(RELATIVE_PATH rel "${PAVIX_ART_SOURCES}/png" "${svg}")
    string(REGEX REPLACE "\\.svg$" ".png" rel "${rel}")
    set(out "${PAVIX_GENERATED_ASSETS}/${rel}")
    get_filename_component(dir "${out}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
        COMMAND ${PAVIX_RSVG_CONVERT} "${svg}" -o "${out}"
        DEPENDS "${svg}"
        COMMENT "Rendering ${rel}" VERBATIM)
    list(APPEND PAVIX_CONTENT_OUTPUTS "${out}")
endforeach()

# --- backgrounds (JPEG) ------------------------------------------------------------------------
file(GLOB_RECURSE _jpg_svgs CONFIGURE_DEPENDS "${PAVIX_ART_SOURCES}/jpg/*.svg")
foreach(svg ${_jpg_svgs})
    file(RELATIVE_PATH rel "${PAVIX_ART_SOURCES}/jpg" "${svg}")
    string(REGEX REPLACE "\\.svg$" "" rel "${rel}")
    set(tmp "${PAVIX_CONTENT_WORK}/jpg/${rel}.png")
    set(out "${PAVIX_GENERATED_ASSETS}/${rel}.jpg")
    get_filename_component(tmpdir "${tmp}" DIRECTORY)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${tmpdir}"
        COMMAND ${PAVIX_RSVG_CONVERT} "${svg}" -o "${tmp}"
        COMMAND pavix_jpg "${tmp}" "${out}" 88
        DEPENDS "${svg}" pavix_jpg
        COMMENT "Rendering ${rel}.jpg" VERBATIM)
    list(APPEND PAVIX_CONTENT_OUTPUTS "${out}")
endforeach()

# --- sprite sheets -------------------------------------------------------------------------------
file(GLOB_RECURSE _frame_svgs CONFIGURE_DEPENDS "${PAVIX_ART_SOURCES}/sheet/*.svg")
set(_sheets "")
foreach(svg ${_frame_svgs})
    get_filename_component(dir "${svg}" DIRECTORY)
    file(RELATIVE_PATH sheet "${PAVIX_ART_SOURCES}/sheet" "${dir}")
    list(APPEND _sheets "${sheet}")
endforeach()
list(REMOVE_DUPLICATES _sheets)
list(SORT _sheets)
foreach(sheet ${_sheets})
    file(GLOB _frames CONFIGURE_DEPENDS "${PAVIX_ART_SOURCES}/sheet/${sheet}/*.svg")
    list(SORT _frames)
    set(frame_pngs "")
    foreach(svg ${_frames})
        get_filename_component(name "${svg}" NAME_WE)
        set(frame_png "${PAVIX_CONTENT_WORK}/sheet/${sheet}/${name}.png")
        add_custom_command(OUTPUT "${frame_png}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${PAVIX_CONTENT_WORK}/sheet/${sheet}"
            COMMAND ${PAVIX_RSVG_CONVERT} "${svg}" -o "${frame_png}"
            DEPENDS "${svg}"
            COMMENT "Rendering frame ${sheet}/${name}.png" VERBATIM)
        list(APPEND frame_pngs "${frame_png}")
    endforeach()
    set(plist "${PAVIX_GENERATED_ASSETS}/${sheet}.plist")
    set(texture "${PAVIX_GENERATED_ASSETS}/${sheet}.png")
    add_custom_command(OUTPUT "${plist}" "${texture}"
        COMMAND pavix_pack "${plist}" "${texture}" ${frame_pngs}
        DEPENDS ${frame_pngs} pavix_pack
        COMMENT "Packing ${sheet}.plist" VERBATIM)
    list(APPEND PAVIX_CONTENT_OUTPUTS "${plist}" "${texture}")
endforeach()

# --- bitmap fonts ----------------------------------------------------------------------------------
# DejaVu Sans Bold (fonts-dejavu-core) for the digits, WenQuanYi Micro Hei
# (fonts-wqy-microhei) for the one CJK sign the prices show.
find_program(PAVIX_FC_MATCH fc-match)
function(pavix_find_font var pattern known)
    set(path "")
    if(PAVIX_FC_MATCH)
        execute_process(COMMAND ${PAVIX_FC_MATCH} -f "%{file}" "${pattern}"
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT path OR NOT EXISTS "${path}")
        set(path "${known}")
    endif()
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "Font ${pattern} not found (install ${known})")
    endif()
    set(${var} "${path}" PARENT_SCOPE)
endfunction()
pavix_find_font(PAVIX_FONT_DIGITS "DejaVu Sans:style=Bold"
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
pavix_find_font(PAVIX_FONT_CJK "WenQuanYi Micro Hei"
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")

# Every glyph the game writes with these fonts: counts, scores, prices ("6元"), clocks,
# "x12", "+3", "-1", "99+", percentages and fractions.
set(PAVIX_FONT_CHARS "0123456789+-x/:%.,元X ")
function(pavix_font name size fill fill2 outline width)
    set(fnt "${PAVIX_GENERATED_ASSETS}/image/ui/${name}.fnt")
    set(page "${PAVIX_GENERATED_ASSETS}/image/ui/${name}_0.png")
    set(sample "${PAVIX_CONTENT_WORK}/fonts/${name}_sample.png")
    add_custom_command(OUTPUT "${fnt}" "${page}" "${sample}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PAVIX_CONTENT_WORK}/fonts"
        COMMAND pavix_font --font "${PAVIX_FONT_DIGITS}" --fallback "${PAVIX_FONT_CJK}"
            --size ${size} --chars "${PAVIX_FONT_CHARS}" --fill ${fill} --fill2 ${fill2}
            --outline ${outline} --outline-width ${width} --shadow 2B21406E --out "${fnt}"
            --sample "${sample}" --sample-text "x12+345-6/7:8.9% 6元 99+"
        DEPENDS pavix_font
        COMMENT "Rendering font ${name}.fnt" VERBATIM)
    set(PAVIX_CONTENT_OUTPUTS ${PAVIX_CONTENT_OUTPUTS} "${fnt}" "${page}" "${sample}" PARENT_SCOPE)
endfunction()
#           name           size fill   fill2  outline width
pavix_font(number          36 FFFFFF DCE6FF 2B2140 3)
pavix_font(white_number    30 FFFFFF E6E0F0 2B2140 3)
pavix_font(yellow_number   32 FFF3A0 FFC93C 6E3F17 3)
pavix_font(blue_number     32 E0F4FF 6FC3FF 1F3F8A 3)
pavix_font(bignumforadd    56 FFF3A0 FF9326 6E2A10 4)

# --- sounds ------------------------------------------------------------------------------------------
set(PAVIX_SOUND_SCRIPT "${CMAKE_SOURCE_DIR}/tools/content/sound/make_sound.sh")
set(_music 1 2 3)
set(_effects sfx_button sfx_spirit_move sfx_spirit_4 sfx_spceial_2 sfx_spceial_3 sfx_spceial_4
    sfx_spceial_5 sfx_spceial_6 sfx_boss_s1 sfx_boss_s2 sfx_boss_s3 sfx_boss_s4 sfx_boss_s7)
foreach(k RANGE 1 5)
    list(APPEND _effects sfx_spirit_3_${k})
endforeach()
foreach(k RANGE 1 10)
    list(APPEND _effects sfx_item_${k})
endforeach()
function(pavix_sound name out)
    add_custom_command(OUTPUT "${out}"
        COMMAND sh "${PAVIX_SOUND_SCRIPT}" ${name} "${out}" "${PAVIX_CONTENT_WORK}/sound"
        DEPENDS "${PAVIX_SOUND_SCRIPT}"
        COMMENT "Synthesising ${name}" VERBATIM)
    set(PAVIX_CONTENT_OUTPUTS ${PAVIX_CONTENT_OUTPUTS} "${out}" PARENT_SCOPE)
endfunction()
foreach(name ${_music})
    pavix_sound(${name} "${PAVIX_GENERATED_ASSETS}/music/${name}.mp3")
endforeach()
foreach(name ${_effects})
    pavix_sound(${name} "${PAVIX_GENERATED_ASSETS}/music/effect/${name}.mp3")
endforeach()
# The gun asks for its sound without the extension.
pavix_sound(sfx_spceial_6 "${PAVIX_GENERATED_ASSETS}/music/effect/sfx_spceial_6")

add_custom_target(pavix_content ALL DEPENDS ${PAVIX_CONTENT_OUTPUTS})

# --- contact sheet (by hand: ninja pavix_contact_sheet) ----------------------------------------------
find_program(PAVIX_MONTAGE montage)
if(PAVIX_MONTAGE)
    add_custom_target(pavix_contact_sheet
        COMMAND sh "${CMAKE_SOURCE_DIR}/tools/content/contact_sheet.sh" "${PAVIX_GENERATED_ASSETS}"
            "${PAVIX_CONTENT_WORK}" "${CMAKE_BINARY_DIR}/contact_sheet.png"
        DEPENDS pavix_content
        COMMENT "Making ${CMAKE_BINARY_DIR}/contact_sheet.png" VERBATIM)
endif()

if(TARGET pavix_tests)
    add_dependencies(pavix_tests pavix_content)
endif()
if(TARGET pavix)
    add_dependencies(pavix pavix_content)
endif()
