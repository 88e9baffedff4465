#!/usr/bin/env python3
"""Writes the game's SVG art sources into assets/src/.

Run it after changing the drawing code; the build renders the committed SVGs (it does not
run this script). Layout of the output, read by cmake/Content.cmake:
  assets/src/png/<path>.svg            -> <path>.png          a single picture
  assets/src/jpg/<path>.svg            -> <path>.jpg          a background photo
  assets/src/sheet/<sheet>/<frame>.svg -> frame "<frame>.png" of <sheet>.plist + <sheet>.png
"""
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import loading  # noqa: E402
import scenes  # noqa: E402
import ui  # noqa: E402
from svgkit import COLORS, INK, group, reset_ids, rrect, shape, svg, text  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
SRC = os.path.join(ROOT, "assets", "src")

files = {}


def put(path, content):
    assert path not in files, path
    files[path] = content


def png(rel, content):
    put(f"png/{rel}.svg", content)


def jpg(rel, content):
    put(f"jpg/{rel}.svg", content)


def frame(sheet, name, content):
    put(f"sheet/{sheet}/{name}.svg", content)


def buttons(sheet, prefix, w, h, color, label=None):
    """Normal, pressed and disabled looks of one button, named prefix.png, prefix_down.png
    and prefix_disabled.png."""
    for state, suffix in (("normal", ""), ("pressed", "_down"), ("disabled", "_disabled")):
        c = ui.caption_button(w, h, color, label, state) if label else ui.button(w, h, color, state)
        if sheet:
            frame(sheet, prefix + suffix, c)
        else:
            png(prefix + suffix, c)


def round_buttons(sheet, prefix, d, color, sym):
    frame(sheet, prefix, ui.round_button(d, color, sym))
    frame(sheet, prefix + "_down", ui.round_button(d, color, sym, "pressed"))


def board_art():
    ids = list(range(1, 28)) + [31, 32, 33]
    for n in ids:
        png(f"image/item/item{n}", board.item_picture(n))
    for name, content in board.projectile_pictures().items():
        png(f"image/item/{name}", content)
    png("image/stage/tileset", board.tileset())
    png("image/rocket", svg(32, 64, ui.rocket_body()))
    png("image/win_h", ui.star_icon(48))
    png("image/particle", ui.soft_dot(32))
    # Armature pictures of the animated pieces: little pieces, ghosts and the gun.
    sheet = "image/item/yuansudonghua0"
    for k in range(1, 7):
        frame(sheet, f"mofa{k}", svg(68, 68, board.little_piece(k)))
        frame(sheet, f"feng{k}", svg(68, 68, board.ghost(k)))
        frame(sheet, f"feng{k}_stun", svg(68, 68, board.ghost(k, True)))
    frame(sheet, "pao", svg(68, 68, board.gun()))
    frame(sheet, "pao_fire", svg(68, 68, board.gun(True)))
    # Board effects.
    sheet = "image/item/texiao0"
    frame(sheet, "texiao_glow", ui.glow(128))
    frame(sheet, "texiao_ring", svg(128, 128, '<circle cx="64" cy="64" r="56" fill="none" '
                                    'stroke="#FFFFFF" stroke-width="8" opacity="0.9"/>'))
    frame(sheet, "texiao_star", ui.star_icon(48))
    frame(sheet, "texiao_slash", svg(200, 40, f'<path d="M4 36 Q100 -10 196 4 Q100 10 4 36 Z" '
                                     f'fill="#FFFFFF" stroke="{INK}" stroke-width="2"/>'))
    frame(sheet, "texiao_dot", ui.soft_dot(48))
    # End-of-level banners.
    sheet = "image/guoguanwenzi0"
    for name, label, color in (("guoguan_clear", "Level Clear!", "#FFD42E"),
                               ("guoguan_magic", "Bonus Time!", "#FF66B8"),
                               ("guoguan_done", "Well Done!", "#46C64A"),
                               ("guoguan_timeup", "Time's Up!", "#2CCFE3"),
                               ("guoguan_shuffle", "Shuffle!", "#FF9326")):
        frame(sheet, name, ui.caption(label, 64, color, INK, w=520))
    frame(sheet, "guoguan_glow", ui.glow(160))


def ui_kit():
    # Stand-alone pictures named by the screens.
    png("image/dialog_bg", ui.panel(128, 128, 30))
    png("image/dialog_bg2", ui.panel(96, 72, 22))
    png("image/help_bg", ui.dark_panel(96, 72, 20))
    png("image/ingame_ui/map_box", ui.panel(56, 64, 16, band=5))
    png("image/ui/dialog_bg", ui.panel(120, 160, 18))
    btn = ui.button(210, 70, "yellow")
    down = ui.button(210, 70, "yellow", "pressed")
    # Normal look on the top half, pressed on the bottom half.
    png("image/btn_bg", svg(210, 140, btn.split("\n")[1] +
                            group(down.split("\n")[1], "translate(0 70)")))
    png("image/Continue", ui.caption_button(288, 100, "green", "Continue"))
    png("image/Net_Wait", ui.spinner(72))
    png("image/finger", ui.finger())
    for k in range(0, 8):
        png(f"image/face/face_{k}", ui.face(k))
    for k in range(1, 11):
        png(f"image/prop/prop{k}", ui.prop_icon(k))
    png("image/prop/lock", ui.lock_icon())
    png("image/ui/star", ui.star_icon(64))
    png("image/ui/darkstar", ui.star_icon(64, lit=False))
    png("image/ui/jewel", ui.jewel_icon(64))
    png("image/ui/heart", ui.heart_icon(64))
    png("image/ui/key", ui.key_icon(64))
    png("image/ui/clock", ui.clock_icon(64))
    png("image/ui/bear", ui.bear(120))
    png("image/ui/exit_normal", ui.round_button(72, "red", "close"))
    png("image/ui/getbox", ui.chest_icon(160, "gold"))
    for color in ("red", "yellow", "blue"):
        buttons(None, f"image/ui/button/btnbg_{color}", 200, 80, color)
    png("image/ui/button/get", ui.caption("Get", 44))
    png("image/ui/button/goon", ui.caption("Go on", 44))
    png("image/ui/bossbar/bossbar_bg", ui.bar(300, 40, None, bg=True))
    png("image/ui/bossbar/boss_bluebar", ui.bar(300, 40, "blue"))
    png("image/ui/cgame_bg", ui.dark_panel(640, 150, 24))
    png("image/ui/vorlex_bg2", ui.dark_panel(640, 150, 24))
    png("image/ui/nobrainover", ui.panel(560, 420, 30))
    png("image/ui/help/help", scenes.help_picture())
    png("image/ui/cover_title", scenes.title())
    png("image/ui/cover/cover_bg1", scenes.cover_background())
    png("image/ui/cover/cover_bg2", scenes.cover_foreground())
    png("image/logo1", scenes.logo(1))
    png("image/logo2", scenes.logo(2))
    png("image/bg", scenes.story_background())
    png("image/bg_1", scenes.cloud_picture(260, 120, 1))
    png("image/bg_2", scenes.cloud_picture(260, 120, 2))
    png("image/boss/zhurengong", ui.face(1, 200))
    for k in range(1, 6):
        jpg(f"image/gamebg/gamebg_{k}", scenes.game_background(k))
    for k in range(1, 17):
        png(f"image/bigmap/map_{k}0", scenes.map_page(k))


def sheets():
    # Heads-up display.
    s = "image/ui/gameui"
    frame(s, "cgame_bar", ui.bar(420, 36, "cyan"))
    frame(s, "vorlex_bar", ui.bar(420, 36, "orange"))
    frame(s, "guang", ui.glow(96))
    frame(s, "gameui_top", ui.dark_panel(640, 170, 24))
    frame(s, "gameui_bottom", ui.dark_panel(640, 150, 24))
    frame(s, "gameui_slot", ui.panel(96, 96, 18, band=5))
    frame(s, "gameui_target", ui.panel(90, 100, 16, band=5))
    frame(s, "gameui_moves", ui.pill(140, 70, "", "purple"))
    frame(s, "gameui_score_bg", ui.bar(300, 30, None, bg=True))
    frame(s, "gameui_score_fill", ui.bar(300, 30, "yellow"))
    frame(s, "gameui_star", ui.star_icon(40))
    frame(s, "gameui_darkstar", ui.star_icon(40, lit=False))
    frame(s, "gameui_plus", ui.round_button(40, "green", "plus"))
    frame(s, "gameui_clock", ui.clock_icon(56))
    frame(s, "gameui_decoration", scenes.cloud_picture(200, 90, 3))
    round_buttons(s, "gameui_pause", 72, "blue", "pause")

    s = "image/ui/buyjewel"
    frame(s, "heart", ui.heart_icon(64))
    frame(s, "bigmap_bar2", ui.pill(220, 64, "", "purple"))
    frame(s, "buyjewel_panel", ui.panel(120, 120, 26))
    frame(s, "buyjewel_row", ui.panel(80, 80, 14, fill="#FFFBEF", band=4))
    for k in range(1, 5):
        frame(s, f"buyjewel_jewel{k}", ui.jewel_icon(48 + 12 * k))
    frame(s, "buyjewel_title", ui.ribbon(360, 90, "purple", "Jewels"))
    buttons(s, "buyjewel_buy", 150, 64, "green", "Buy")
    round_buttons(s, "buyjewel_close", 64, "red", "close")

    s = "image/ui/bigmap"
    frame(s, "xiaolaba", svg(48, 48, group(ui.symbol("sound"), "translate(4 4)")))
    frame(s, "bigmap_light", ui.glow(200))
    frame(s, "bigmap_box", ui.chest_icon(110, "gold"))
    frame(s, "wuqiong", ui.caption("\u221e", 40, "#FF66B8"))
    frame(s, "bigmap_top", ui.dark_panel(640, 120, 20))
    frame(s, "bigmap_bottom", ui.dark_panel(640, 120, 20))
    frame(s, "bigmap_counter", ui.pill(180, 60, "", "purple"))
    frame(s, "bigmap_heart", ui.heart_icon(56))
    frame(s, "bigmap_jewel", ui.jewel_icon(56))
    frame(s, "bigmap_key", ui.key_icon(56))
    for name, color, sym in (("bigmap_shop", "yellow", "cart"), ("bigmap_option", "blue", "gear"),
                             ("bigmap_achieve", "orange", "trophy"), ("bigmap_back", "red", "back"),
                             ("bigmap_plus", "green", "plus")):
        round_buttons(s, name, 84 if name != "bigmap_plus" else 44, color, sym)
    frame(s, "bigmap_notice", ui.dark_panel(420, 64, 20))

    s = "image/bigmap/bigmap_route"
    for kind, color in (("normal", "blue"), ("boss", "red")):
        n = 80 if kind == "normal" else 96
        frame(s, f"route_{kind}", ui.round_button(n, color, "play").replace(
            ui.symbol("play"), ""))
        frame(s, f"route_{kind}_sel", ui.round_button(n, "yellow", "play").replace(
            ui.symbol("play"), ""))
        frame(s, f"route_{kind}_lock", ui.lock_icon(n))
    for d in range(10):
        frame(s, f"route_{d}", ui.caption(str(d), 30, "#FFFFFF", INK, pad=3, w=26))
    frame(s, "route_star1", ui.star_icon(30))
    frame(s, "route_star2", ui.star_icon(30, lit=False))

    s = "image/bigmap/bigmap_name"
    frame(s, "bigmap_name_bg", ui.ribbon(420, 100, "orange", ""))
    names = ["Sunny Meadow", "Amber Dunes", "Coral Lagoon", "Frost Hills", "Star Night",
             "Clover Vale", "Honey Sands", "Pearl Bay", "Snow Peaks", "Moon Garden",
             "Berry Woods", "Copper Canyon", "Misty Shore", "Crystal Caves", "Dream Sky",
             "Rainbow Castle"]
    for k, name in enumerate(names, 1):
        frame(s, f"bigmap_name_{k}", ui.caption(name, 34, "#FFFFFF", INK, w=360))

    s = "image/ui/backpack"
    frame(s, "backpack_bg2", ui.panel(96, 96, 20))
    frame(s, "item_bg", ui.panel(140, 170, 18, fill="#FFFBEF", band=5))
    frame(s, "iten_bgspecial", ui.panel(140, 170, 18, fill="#FFF3A0", edge="#E08A00", band=5))
    frame(s, "backpack_title", ui.ribbon(360, 90, "green", "Boosters"))
    frame(s, "backpack_introduce", ui.panel(96, 96, 18, fill="#FFFBEF", band=4))
    round_buttons(s, "backpack_close", 64, "red", "close")
    buttons(s, "backpack_use", 150, 64, "green", "Use")

    s = "image/ui/buyprop"
    frame(s, "buyprop_cloud", ui.panel(320, 260, 40, fill="#FFFFFF", edge="#9CCBFF"))
    for k in range(1, 11):
        frame(s, f"propName{k}", ui.caption(ui.PROP_NAMES[k - 1], 32, "#FFD42E", INK, w=260))
        frame(s, f"propDes{k}", ui.caption(ui.PROP_TEXTS[k - 1], 22, "#6E3F17", "#FFFFFF",
                                           w=300))
    buttons(s, "buyprop_buy", 150, 64, "green", "Buy")

    s = "image/ui/item"
    frame(s, "item_slot", ui.panel(110, 110, 20, band=5))
    frame(s, "item_count", ui.pill(80, 40, "", "purple"))
    frame(s, "item_plus", ui.round_button(44, "green", "plus"))
    frame(s, "item_lock", ui.lock_icon(80))

    s = "image/ui/login"
    frame(s, "LonIn_Item", ui.panel(120, 150, 16, fill="#FFFBEF", band=5))
    frame(s, "LonIn_Item1", ui.panel(120, 150, 16, fill="#FFF3A0", edge="#E08A00", band=5))
    frame(s, "LonIn_Item2", ui.panel(120, 150, 16, fill="#D8D8DE", edge="#8E8AA8", band=5))
    frame(s, "login_panel", ui.panel(120, 120, 26))
    frame(s, "login_title", ui.ribbon(420, 96, "red", "Daily Reward"))
    frame(s, "login_tick", svg(48, 48, group(ui.symbol("check"), "translate(4 4)")))
    buttons(s, "login_get", 180, 70, "green", "Get")

    s = "image/ui/modeselect"
    frame(s, "modeselect_panel", ui.panel(120, 120, 26))
    for name, color, label in (("storymode", "blue", "Story"), ("chamode", "orange", "Challenge")):
        frame(s, f"{name}_normal", ui.caption_button(260, 96, color, label))
        frame(s, f"{name}_select", ui.caption_button(260, 96, color, label, "pressed"))
    frame(s, "chamode_disable", ui.caption_button(260, 96, "orange", "Challenge", "disabled"))
    frame(s, "chamode_disableselect", ui.caption_button(260, 96, "grey", "Challenge", "pressed"))
    round_buttons(s, "modeselect_close", 64, "red", "close")

    s = "image/ui/rank"
    frame(s, "rank_bg", ui.panel(100, 100, 16, fill="#FFFBEF", band=4))
    frame(s, "rank_bluebg", ui.panel(100, 100, 16, fill="#CFE6FF", edge="#3D8FE0", band=4))
    for k in range(1, 6):
        frame(s, f"rank_robot{k}", ui.face(k + 2, 72))
    frame(s, "rank_head", ui.face(1, 72))

    s = "image/ui/shop"
    frame(s, "shop_panel", ui.panel(120, 120, 26))
    frame(s, "shop_row", ui.panel(100, 100, 16, fill="#FFFBEF", band=4))
    frame(s, "shop_activity", ui.caption_button(200, 70, "yellow", "Packs", "pressed"))
    frame(s, "shop_unactivity", ui.caption_button(200, 70, "blue", "Packs"))
    frame(s, "shop_title", ui.ribbon(360, 90, "yellow", "Shop"))
    buttons(s, "shop_buy", 150, 64, "green", "Buy")
    round_buttons(s, "shop_close", 64, "red", "close")

    s = "image/ui/cover/cover"
    for name, color, sym in (("cover_about", "blue", "info"), ("cover_exit", "red", "exit"),
                             ("cover_help", "green", "help"), ("cover_option", "purple", "gear")):
        frame(s, name, ui.round_button(84, color, sym))
    frame(s, "cover_start", ui.caption_button(300, 110, "yellow", "Play"))
    frame(s, "cover_nobrain", ui.caption_button(240, 90, "cyan", "Time Rush"))
    frame(s, "cover_bar", ui.bar(323, 83, "purple"))

    s = "image/ui/achieve_getbox"
    frame(s, "agetbox_unknow", ui.chest_icon(110, "silver"))
    frame(s, "achieve_panel", ui.panel(120, 120, 26))
    frame(s, "achieve_row", ui.panel(100, 100, 16, fill="#FFFBEF", band=4))
    frame(s, "achieve_title", ui.ribbon(400, 90, "orange", "Achievements"))
    frame(s, "achieve_trophy", svg(64, 64, group(ui.symbol("trophy"), "translate(4 4) scale(1.4)")))
    buttons(s, "achieve_get", 150, 64, "green", "Get")
    round_buttons(s, "achieve_close", 64, "red", "close")

    s = "image/menu/menu_screen"
    frame(s, "screenb", ui.panel(64, 64, 14, band=4))
    frame(s, "screenup", ui.star_icon(36))
    frame(s, "screendown", ui.star_icon(36, lit=False))

    s = "image/ui/pause"
    frame(s, "pause_panel", ui.panel(120, 120, 26))
    frame(s, "pause_title", ui.ribbon(360, 90, "blue", "Paused"))
    for name, color, label in (("pause_resume", "green", "Resume"), ("pause_giveup", "red", "Give up"),
                               ("pause_option", "blue", "Options"), ("pause_help", "yellow", "Help")):
        frame(s, name, ui.caption_button(300, 90, color, label))
        frame(s, name + "_down", ui.caption_button(300, 90, color, label, "pressed"))

    s = "image/ui/option"
    frame(s, "option_panel", ui.panel(120, 120, 26))
    frame(s, "option_title", ui.ribbon(360, 90, "purple", "Options"))
    for name, sym in (("option_music", "music"), ("option_sound", "sound"), ("option_tips", "info")):
        frame(s, name, ui.round_button(84, "blue", sym))
        frame(s, name + "_off", ui.round_button(84, "blue", sym, "disabled"))
    frame(s, "option_on", ui.caption_button(140, 64, "green", "On"))
    frame(s, "option_off", ui.caption_button(140, 64, "grey", "Off"))
    round_buttons(s, "option_close", 64, "red", "close")

    s = "image/ui/challengeinfo"
    frame(s, "challengeinfo_panel", ui.panel(120, 120, 26))
    frame(s, "challengeinfo_title", ui.ribbon(400, 90, "orange", "Level"))
    frame(s, "challengeinfo_slot", ui.panel(96, 96, 18, band=5))
    frame(s, "challengeinfo_star", ui.star_icon(64))
    frame(s, "challengeinfo_darkstar", ui.star_icon(64, lit=False))
    frame(s, "challengeinfo_target", ui.panel(80, 80, 14, fill="#FFFBEF", band=4))
    frame(s, "challengeinfo_bar", ui.bar(360, 34, "yellow"))
    frame(s, "challengeinfo_bar_bg", ui.bar(360, 34, None, bg=True))
    buttons(s, "challengeinfo_start", 240, 84, "green", "Start")
    round_buttons(s, "challengeinfo_close", 64, "red", "close")

    s = "image/ui/comment"
    frame(s, "comment_panel", ui.panel(120, 120, 26))
    frame(s, "uidialog_btn_normal", ui.button(200, 70, "yellow"))
    frame(s, "uidialog_btn_down", ui.button(200, 70, "yellow", "pressed"))
    frame(s, "comment_star", ui.star_icon(48))
    round_buttons(s, "comment_close", 64, "red", "close")

    s = "image/ui/share"
    frame(s, "share_card", ui.panel(120, 120, 26))
    frame(s, "share_title", scenes.title(360, 150))
    frame(s, "share_star", ui.star_icon(72))
    frame(s, "share_button", ui.round_button(84, "green", "share"))

    s = "image/ui/libappage"
    frame(s, "libappage_panel", ui.panel(120, 120, 26))
    frame(s, "libappage_title", ui.ribbon(400, 90, "pink", "Gift Pack"))
    frame(s, "libappage_gift", ui.chest_icon(120, "pink"))
    buttons(s, "libappage_get", 180, 70, "green", "Get")
    round_buttons(s, "libappage_close", 64, "red", "close")

    s = "image/ui/buytili"
    frame(s, "buytili_panel", ui.panel(120, 120, 26))
    frame(s, "buytili_title", ui.ribbon(360, 90, "red", "Stamina"))
    frame(s, "buytili_heart", ui.heart_icon(96))
    buttons(s, "buytili_buy", 180, 70, "green", "Buy")
    round_buttons(s, "buytili_close", 64, "red", "close")

    # Armature pictures of the chests, the cover, the story scene and the bosses.
    s = "image/ui/lihekaiqi/lihekaiqi0"
    for k, color in ((1, "wood"), (2, "silver"), (3, "gold")):
        frame(s, f"xianzi{k}", ui.chest_icon(120, color))
        frame(s, f"xianzi{k}_open", ui.chest_icon(120, color, open_=True))
    frame(s, "xianzi_glow", ui.glow(160))
    s = "image/ui/openBoxAnim/baoxiangkaiqi0"
    for color in ("gold", "silver"):
        frame(s, f"baoxiang_{color}", ui.chest_icon(140, color))
        frame(s, f"baoxiang_{color}_open", ui.chest_icon(140, color, open_=True))
    frame(s, "baoxiang_glow", ui.glow(200))
    s = "image/ui/cover/fengmianAnimation0"
    for k in range(1, 7):
        frame(s, f"fengmian_spirit{k}", svg(68, 68, board.colour_piece(k)))
    frame(s, "fengmian_bear", ui.face(0, 160))
    frame(s, "fengmian_glow", ui.glow(160))
    s = "image/ui/fenjing0"
    frame(s, "fenjing_heroine", ui.face(1, 200))
    frame(s, "fenjing_bear", ui.face(0, 160))
    frame(s, "fenjing_cloud", scenes.cloud_picture(260, 120, 4))
    frame(s, "fenjing_glow", ui.glow(160))
    s = "image/boss/boss30"
    for k, color in ((1, "purple"), (2, "red"), (3, "green")):
        body = (shape(rrect(10, 20, 140, 130, 50), color, (50, 45, 22, 10)) +
                board.eyes(80, 70, 26, 9, 12) +
                f'<path d="M50 110 Q80 130 110 110" fill="none" stroke="{INK}" stroke-width="5" '
                f'stroke-linecap="round"/>' +
                shape("M30 30 L44 0 L56 26 Z M104 26 L116 0 L130 30 Z", color, None, shadow=False))
        frame(s, f"boss_body{k}", svg(160, 160, body))
    frame(s, "boss_hand", svg(60, 60, shape(rrect(6, 6, 48, 48, 22), "purple", (20, 18, 8, 4))))
    frame(s, "boss_hit", ui.glow(120, "#FF8C7E"))


FONTS = [("number", 36, "white, ink outline"), ("white_number", 30, "white, ink outline"),
         ("yellow_number", 32, "yellow to gold, brown outline"),
         ("blue_number", 32, "pale to sky blue, navy outline"),
         ("bignumforadd", 56, "yellow to orange, dark outline")]
MUSIC = ["1", "2", "3"]
EFFECTS = (["sfx_button", "sfx_spirit_move", "sfx_spirit_4"] +
           [f"sfx_spirit_3_{k}" for k in range(1, 6)] +
           [f"sfx_spceial_{k}" for k in range(2, 7)] +
           [f"sfx_boss_s{k}" for k in (1, 2, 3, 4, 7)] + [f"sfx_item_{k}" for k in range(1, 11)])


def size_of(content):
    import re
    m = re.search(r'width="([0-9.]+)" height="([0-9.]+)"', content)
    return f"{m.group(1)} x {m.group(2)}"


def write_doc():
    lines = ["# Generated assets", "",
             "Everything below is built by `ninja` into `${CMAKE_BINARY_DIR}/assets` (the game's",
             "first resource root). This page is written by `tools/content/art/gen_svg.py` together",
             "with the SVG sources; rerun it after changing the art. Sizes are in pixels (= units).",
             "", "## Pipeline", "",
             "| source | step | output |", "|---|---|---|",
             "| `assets/src/png/<path>.svg` | `rsvg-convert` | `<path>.png` |",
             "| `assets/src/jpg/<path>.svg` | `rsvg-convert`, `pavix_jpg` (quality 88) | `<path>.jpg` |",
             "| `assets/src/sheet/<sheet>/<frame>.svg` | `rsvg-convert`, `pavix_pack` | `<sheet>.plist` + `<sheet>.png`, frame `<frame>.png` |",
             "| DejaVu Sans Bold (+ WenQuanYi Micro Hei for 元) | `pavix_font` | `image/ui/<name>.fnt` + `<name>_0.png` |",
             "| `tools/content/sound/make_sound.sh` | `sox -R -D`, `lame` | `music/*.mp3`, `music/effect/*.mp3` |",
             "", "Sheets follow docs/formats/sprite-sheet.md (format 2, untrimmed, unrotated, 2 px",
             "padding); fonts follow docs/formats/bitmap-font.md. Frame names are unique across all",
             "sheets (the frame cache is global). The outputs are identical from build to build.",
             "`ninja pavix_contact_sheet` writes `${CMAKE_BINARY_DIR}/contact_sheet.png`.",
             "", "## Level tile set", "",
             "`image/stage/tileset.png`: 8 columns x 8 rows of 68 x 68 tiles, tile number n (first",
             "gid 1) at column (n - 1) % 8, row (n - 1) / 8. In a level file:",
             "", "```xml",
             '<tileset firstgid="1" name="pavix" tilewidth="68" tileheight="68" tilecount="64" columns="8">',
             '  <image source="tileset.png" width="544" height="544"/>',
             "</tileset>", "```", "",
             "Tiles 1-27 and 31-33 show the piece of that id, 37 and 38 are the board's cells, 46",
             "locked, 47 spawner, 49 hole, 57 key exit; the other numbers show their number (editor",
             "only).", "", "## Pictures", "", "| file | size |", "|---|---|"]
    for rel, content in sorted(files.items()):
        if rel.startswith("png/"):
            lines.append(f"| `{rel[4:-4]}.png` | {size_of(content)} |")
        elif rel.startswith("jpg/"):
            lines.append(f"| `{rel[4:-4]}.jpg` | {size_of(content)} |")
    lines += ["", "## Sprite sheets", ""]
    sheets_ = {}
    for rel, content in sorted(files.items()):
        if rel.startswith("sheet/"):
            sheet, name = rel[6:].rsplit("/", 1)
            sheets_.setdefault(sheet, []).append(f"`{name[:-4]}.png` {size_of(content)}")
    for sheet, frames in sorted(sheets_.items()):
        lines.append(f"- `{sheet}.plist`: " + ", ".join(frames))
    lines += ["", "## Bitmap fonts", "",
              "Glyphs: `0123456789+-x/:%.,元X` and space.", "",
              "| font | size | look |", "|---|---|---|"]
    for name, size, look in FONTS:
        lines.append(f"| `image/ui/{name}.fnt` | {size} | {look} |")
    lines += ["", "## Sounds", "",
              "Music (loops of 6-8 s): " + ", ".join(f"`music/{m}.mp3`" for m in MUSIC) + ".",
              "", "Effects: " + ", ".join(f"`music/effect/{e}.mp3`" for e in EFFECTS) +
              ", and `music/effect/sfx_spceial_6` (the gun asks for it without an extension).", "",
              "## Armatures", "",
              "The skeletal animations and their movements are listed in docs/armatures.md.", ""]
    with open(os.path.join(ROOT, "docs", "assets.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def write():
    reset_ids()
    board_art()
    ui_kit()
    sheets()
    reset_ids()  # the loading pictures number their ids from the start, file by file
    loading.loading_art(png)
    for sub in ("png", "jpg", "sheet"):
        shutil.rmtree(os.path.join(SRC, sub), ignore_errors=True)
    for rel, content in sorted(files.items()):
        path = os.path.join(SRC, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(content)
    write_doc()
    print(f"wrote {len(files)} SVG files under {SRC} and docs/assets.md")


if __name__ == "__main__":
    write()
