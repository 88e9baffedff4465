// Checks the content the build generates: every picture, sheet, frame, font and sound that
// the game asks for exists and loads, and every file the pipeline wrote is readable.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/BMFontConfiguration.h"

namespace fs = std::filesystem;

namespace {

// Literal names in the tests are appended to this path. The results of filesWithExtension already
// begin with it and go to the loaders as they are.
const fs::path kRoot = PAVIX_GENERATED_ASSETS;

// Binary mode hands the bytes to the parser unchanged. A file that cannot be opened gives an empty
// string, so a failure shows only in what the caller makes of the text.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `ext` needs its leading dot, because path::extension() returns one, and the match is
// case-sensitive. Results come in directory order, which is unspecified, so callers must not rely
// on it.
std::vector<fs::path> filesWithExtension(const std::string& ext) {
    std::vector<fs::path> out;
    // The recursive iterator throws on a missing directory; an empty list lets the callers' count
    // checks report it instead.
    if (!fs::exists(kRoot)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    return out;
}

// Surfaces must go back to SDL rather than through delete. unique_ptr does not call this for a
// null pointer, so a failed load needs no special case.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Converts whatever the file holds to one layout. On a little-endian machine ABGR8888 lies in
// memory as R, G, B, A, so alpha is byte 3 of each 4-byte pixel, which the pixel checks below
// index directly. Null means that either the load or the conversion failed.
Surface loadRgba(const fs::path& p) {
    Surface raw(IMG_Load(p.c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ABGR8888, 0));
}

// Expects a surface from loadRgba and a rectangle wholly inside it, since nothing is clipped here.
// Any alpha above 0 counts, however faint, and an empty rectangle gives false.
bool anyOpaquePixel(SDL_Surface* s, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy) {
        // Rows are stepped by pitch, which is in bytes and may include padding beyond w * 4.
        const auto* row = static_cast<const Uint8*>(s->pixels) + yy * s->pitch;
        for (int xx = x; xx < x + w; ++xx)
            if (row[xx * 4 + 3] > 0) return true;
    }
    return false;
}

// "{{x,y},{w,h}}" or "{w,h}" -> the numbers in order.
std::vector<int> numbersIn(const std::string& text) {
    // Any character other than a digit or minus ends the current number, so "{{2,4},{68,70}}"
    // gives 2, 4, 68, 70. The comma added to the text flushes a number that stands at its very
    // end. A decimal point also separates, so only whole numbers read back as written.
    std::vector<int> out;
    std::string cur;
    for (char c : text + ",") {
        if ((c >= '0' && c <= '9') || c == '-') {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(std::stoi(cur));
            cur.clear();
        }
    }
    return out;
}

// The contents of one plist. `ok` is set last, so check it first: a read that stopped early may
// leave some frames filled in. It does not vouch for how many numbers a frame or the size holds;
// the tests check that before indexing.
struct Sheet {
    std::map<std::string, std::vector<int>> frames;  // name -> x, y, w, h
    std::string texture;
    std::vector<int> size;
    int format = 0;
    bool ok = false;
};

// Reads the plist the way the sprite-frame cache does: dictionaries of key/value pairs.
Sheet readSheet(const fs::path& plist) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return sheet;
    pugi::xml_node root = doc.child("plist").child("dict");
    // A plist dictionary stores each key and its value as neighbouring elements, so the value is
    // the key's next sibling. An absent key gives a null node, which pugixml reads as an empty
    // name, empty text or 0, so calls can be chained on the result.
    auto valueOf = [](pugi::xml_node dict, const std::string& key) {
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            if (key == k.text().get()) return k.next_sibling();
        return pugi::xml_node();
    };
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || !meta) return sheet;
    // Stepping by name from key to key skips the value elements between them.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node dict = k.next_sibling();
        sheet.frames[k.text().get()] = numbersIn(valueOf(dict, "frame").text().get());
        // A plist boolean is an element, <true/> or <false/>, so its value is the element's name
        // and not its text. A rotated frame, or one without the flag, rejects the whole sheet,
        // because the checks take the third and fourth numbers as width and height as they lie in
        // the texture.
        if (std::string(valueOf(dict, "rotated").name()) != "false") return sheet;
    }
    sheet.format = valueOf(meta, "format").text().as_int();
    sheet.texture = valueOf(meta, "textureFileName").text().get();
    sheet.size = numbersIn(valueOf(meta, "size").text().get());
    sheet.ok = true;
    return sheet;
}

class GeneratedContent : public ::testing::Test {
protected:
    // Runs once, before the first test of this fixture, so every test can load PNG and JPG files
    // whichever order or filter is used.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

}  // namespace

// The names the game's screens, board and sounds load. A missing one is a hole in the game.
TEST_F(GeneratedContent, EveryFileTheGameAsksForExists) {
    // Paths are relative to kRoot and spelt exactly as requested, including the one sound without
    // an extension. Families of numbered files are added by the loops below.
    std::vector<std::string> names = {"image/stage/tileset.png",
                                      "image/particle.png",
                                      "image/Net_Wait.png",
                                      "image/dialog_bg.png",
                                      "image/dialog_bg2.png",
                                      "image/help_bg.png",
                                      "image/btn_bg.png",
                                      "image/ingame_ui/map_box.png",
                                      "image/finger.png",
                                      "image/rocket.png",
                                      "image/win_h.png",
                                      "image/logo1.png",
                                      "image/logo2.png",
                                      "image/bg.png",
                                      "image/bg_1.png",
                                      "image/bg_2.png",
                                      "image/Continue.png",
                                      "image/item/bullet.png",
                                      "image/item/bullettail.png",
                                      "image/item/crosstail.png",
                                      "image/prop/lock.png",
                                      "image/boss/zhurengong.png",
                                      "image/ui/bear.png",
                                      "image/ui/darkstar.png",
                                      "image/ui/star.png",
                                      "image/ui/jewel.png",
                                      "image/ui/dialog_bg.png",
                                      "image/ui/exit_normal.png",
                                      "image/ui/getbox.png",
                                      "image/ui/help/help.png",
                                      "image/ui/cgame_bg.png",
                                      "image/ui/cover_title.png",
                                      "image/ui/nobrainover.png",
                                      "image/ui/vorlex_bg2.png",
                                      "image/ui/bossbar/bossbar_bg.png",
                                      "image/ui/bossbar/boss_bluebar.png",
                                      "image/ui/button/btnbg_red.png",
                                      "image/ui/button/btnbg_yellow.png",
                                      "image/ui/button/get.png",
                                      "image/ui/button/goon.png",
                                      "image/ui/cover/cover_bg1.png",
                                      "image/ui/cover/cover_bg2.png",
                                      "image/ui/number.fnt",
                                      "image/ui/white_number.fnt",
                                      "image/ui/yellow_number.fnt",
                                      "image/ui/blue_number.fnt",
                                      "image/ui/bignumforadd.fnt",
                                      "music/1.mp3",
                                      "music/2.mp3",
                                      "music/3.mp3",
                                      "music/effect/sfx_button.mp3",
                                      "music/effect/sfx_spirit_4.mp3",
                                      "music/effect/sfx_spirit_move.mp3",
                                      "music/effect/sfx_spceial_6"};
    for (int id = 1; id <= 27; ++id)
        names.push_back("image/item/item" + std::to_string(id) + ".png");
    // Ids 28 to 30 are not asked for, hence two ranges.
    for (int id = 31; id <= 33; ++id)
        names.push_back("image/item/item" + std::to_string(id) + ".png");
    for (int k = 1; k <= 10; ++k) names.push_back("image/prop/prop" + std::to_string(k) + ".png");
    // Faces count from 0, so this adds eight names, face_0 to face_7.
    for (int k = 0; k <= 7; ++k) names.push_back("image/face/face_" + std::to_string(k) + ".png");
    for (int k = 1; k <= 5; ++k)
        names.push_back("image/gamebg/gamebg_" + std::to_string(k) + ".jpg");
    // The 0 belongs to the name: k = 1 gives map_10.png and k = 16 gives map_160.png.
    for (int k = 1; k <= 16; ++k)
        names.push_back("image/bigmap/map_" + std::to_string(k) + "0.png");
    for (int k = 1; k <= 5; ++k)
        names.push_back("music/effect/sfx_spirit_3_" + std::to_string(k) + ".mp3");
    for (int k = 1; k <= 10; ++k)
        names.push_back("music/effect/sfx_item_" + std::to_string(k) + ".mp3");
    // These are written out because the boss numbers skip from 4 to 7.
    for (const char* s : {"sfx_boss_s1", "sfx_boss_s2", "sfx_boss_s3", "sfx_boss_s4", "sfx_boss_s7",
                          "sfx_spceial_2", "sfx_spceial_3", "sfx_spceial_4", "sfx_spceial_5"})
        names.push_back(std::string("music/effect/") + s + ".mp3");

    // EXPECT keeps going after a failure, so one run lists every missing file.
    for (const auto& n : names) EXPECT_TRUE(fs::is_regular_file(kRoot / n)) << n;
}

// Sheets by name with the frames that code looks up by name (the rest is for layouts).
TEST_F(GeneratedContent, SheetsHoldTheFramesTheGameLooksUp) {
    // An empty frame list still demands something: the sheet must exist, parse and hold at least
    // one frame.
    std::map<std::string, std::vector<std::string>> wanted = {
        {"image/ui/gameui.plist", {"cgame_bar.png", "vorlex_bar.png", "guang.png"}},
        {"image/ui/buyjewel.plist", {"heart.png", "bigmap_bar2.png"}},
        {"image/ui/bigmap.plist",
         {"xiaolaba.png", "bigmap_light.png", "bigmap_box.png", "wuqiong.png"}},
        {"image/ui/backpack.plist", {"backpack_bg2.png", "item_bg.png", "iten_bgspecial.png"}},
        {"image/ui/buyprop.plist", {"buyprop_cloud.png", "propName1.png", "propDes10.png"}},
        {"image/ui/login.plist", {"LonIn_Item.png", "LonIn_Item1.png", "LonIn_Item2.png"}},
        {"image/ui/modeselect.plist", {"chamode_disable.png", "chamode_disableselect.png"}},
        {"image/ui/rank.plist", {"rank_bluebg.png", "rank_robot1.png", "rank_robot5.png"}},
        {"image/ui/shop.plist", {"shop_activity.png", "shop_unactivity.png"}},
        {"image/ui/cover/cover.plist",
         {"cover_about.png", "cover_exit.png", "cover_help.png", "cover_nobrain.png",
          "cover_option.png", "cover_start.png", "cover_bar.png"}},
        {"image/ui/achieve_getbox.plist", {"agetbox_unknow.png"}},
        {"image/menu/menu_screen.plist", {"screenb.png", "screenup.png", "screendown.png"}},
        {"image/ui/comment.plist", {"uidialog_btn_normal.png", "uidialog_btn_down.png"}},
        {"image/bigmap/bigmap_name.plist", {"bigmap_name_bg.png", "bigmap_name_16.png"}},
        {"image/ui/pause.plist", {}},
        {"image/ui/option.plist", {}},
        {"image/ui/challengeinfo.plist", {}},
        {"image/ui/share.plist", {}},
        {"image/ui/libappage.plist", {}},
        {"image/ui/buytili.plist", {}},
        {"image/ui/item.plist", {}},
        {"image/item/texiao0.plist", {}},
        {"image/item/yuansudonghua0.plist", {}},
        {"image/guoguanwenzi0.plist", {}},
        {"image/ui/lihekaiqi/lihekaiqi0.plist", {}},
        {"image/ui/openBoxAnim/baoxiangkaiqi0.plist", {}},
        {"image/ui/cover/fengmianAnimation0.plist", {}},
        {"image/ui/fenjing0.plist", {}},
        {"image/boss/boss30.plist", {}}};
    // Indexing creates the entry, and the reference stays valid because map nodes do not move. Two
    // kinds by three looks give six names, from route_normal.png to route_boss_lock.png; ten
    // digits and two stars bring the list to 18.
    auto& route = wanted["image/bigmap/bigmap_route.plist"];
    for (const char* kind : {"normal", "boss"})
        for (const char* look : {"", "_sel", "_lock"})
            route.push_back(std::string("route_") + kind + look + ".png");
    for (int d = 0; d <= 9; ++d) route.push_back("route_" + std::to_string(d) + ".png");
    route.push_back("route_star1.png");
    route.push_back("route_star2.png");

    for (const auto& [plist, frames] : wanted) {
        Sheet sheet = readSheet(kRoot / plist);
        // Stops the test here, since the frames of a sheet that failed to read may be incomplete.
        ASSERT_TRUE(sheet.ok) << plist;
        EXPECT_FALSE(sheet.frames.empty()) << plist;
        for (const auto& f : frames) EXPECT_TRUE(sheet.frames.count(f)) << plist << " " << f;
    }
}

// Every sheet the pipeline wrote: its texture loads, matches the stated size, and every frame
// lies inside it and shows something.
TEST_F(GeneratedContent, EverySheetAndFrameIsReadable) {
    auto plists = filesWithExtension(".plist");
    // Without a minimum, an empty output directory would pass, as the loop would have nothing to
    // check.
    ASSERT_GE(plists.size(), 29u);
    // Collects frame names across all the sheets, so it must live outside the loop.
    std::set<std::string> names;
    for (const auto& p : plists) {
        Sheet sheet = readSheet(p);
        ASSERT_TRUE(sheet.ok) << p;
        EXPECT_EQ(sheet.format, 2) << p;
        // The texture carries the plist's own stem and is loaded from the same directory:
        // cover.plist needs cover.png beside it.
        EXPECT_EQ(sheet.texture, p.stem().string() + ".png") << p;
        Surface tex = loadRgba(p.parent_path() / sheet.texture);
        ASSERT_TRUE(tex) << p << ": " << IMG_GetError();
        ASSERT_EQ(sheet.size.size(), 2u) << p;
        EXPECT_EQ(sheet.size[0], tex->w) << p;
        EXPECT_EQ(sheet.size[1], tex->h) << p;
        for (const auto& [name, r] : sheet.frames) {
            ASSERT_EQ(r.size(), 4u) << p << " " << name;
            // The far edges are exclusive: a frame 68 wide at x = 444 just fits a texture 512
            // wide. The assertion that follows must stop the test, because anyOpaquePixel would
            // read outside the pixels for a frame that does not fit.
            const bool inside = r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 &&
                                r[0] + r[2] <= tex->w && r[1] + r[3] <= tex->h;
            ASSERT_TRUE(inside) << p << " " << name;
            EXPECT_TRUE(anyOpaquePixel(tex.get(), r[0], r[1], r[2], r[3])) << p << " " << name;
            // Frame names are global in the frame cache: two sheets must not share one.
            EXPECT_TRUE(names.insert(name).second) << "frame " << name << " in two sheets";
        }
    }
}

// Covers the sheet textures and font pages too, as they are also PNG files under the root. A JPG
// has no alpha and becomes fully opaque on conversion, so in practice the blank check concerns
// PNGs.
TEST_F(GeneratedContent, EveryPictureLoads) {
    auto pictures = filesWithExtension(".png");
    auto jpgs = filesWithExtension(".jpg");
    pictures.insert(pictures.end(), jpgs.begin(), jpgs.end());
    ASSERT_GE(pictures.size(), 100u);
    for (const auto& p : pictures) {
        Surface s = loadRgba(p);
        ASSERT_TRUE(s) << p << ": " << IMG_GetError();
        EXPECT_TRUE(anyOpaquePixel(s.get(), 0, 0, s->w, s->h)) << p << " is blank";
    }
}

// Pieces are 68 by 68 and the tile set has one 68-unit tile per tile number 1-64.
TEST_F(GeneratedContent, BoardPicturesHaveTheCellSize) {
    // Only the listed ids are held to the cell size; the other item pictures are not measured
    // here.
    for (int id : {1, 6, 7, 13, 19, 20, 21, 23, 24, 25, 26, 27, 31, 32, 33}) {
        Surface s = loadRgba(kRoot / ("image/item/item" + std::to_string(id) + ".png"));
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(s->w, 68) << id;
        EXPECT_EQ(s->h, 68) << id;
    }
    Surface tiles = loadRgba(kRoot / "image/stage/tileset.png");
    ASSERT_TRUE(tiles);
    // Eight columns by eight rows hold the 64 tiles, which makes the picture 544 by 544.
    EXPECT_EQ(tiles->w, 8 * 68);
    EXPECT_EQ(tiles->h, 8 * 68);
    // Tiles 37 and 38 are the board's cells: they cover the whole tile (no seams).
    for (int n : {37, 38}) {
        // Tiles are numbered from 1, row by row. Tile 37 has index 36, so column 4 and row 4, and
        // starts at (272, 272); tile 38 starts at (340, 272).
        int x = (n - 1) % 8 * 68, y = (n - 1) / 8 * 68;
        const auto* px = static_cast<const Uint8*>(tiles->pixels);
        // Samples the four corner pixels and the middle; 67 is the last pixel of a 68-wide tile.
        // The alpha must exceed 128, a stricter demand than anyOpaquePixel makes.
        for (auto [dx, dy] : {std::pair{0, 0}, {67, 0}, {0, 67}, {67, 67}, {34, 34}})
            EXPECT_GT(px[(y + dy) * tiles->pitch + (x + dx) * 4 + 3], 128) << n;
    }
}

// Fonts parse with the engine's reader, have every glyph the game writes, and every glyph
// lies inside its page.
TEST_F(GeneratedContent, EveryBitmapFontIsComplete) {
    // An exact count, matching the five .fnt names in EveryFileTheGameAsksForExists. Adding or
    // dropping a font means changing both.
    auto fonts = filesWithExtension(".fnt");
    ASSERT_EQ(fonts.size(), 5u);
    // A char32_t string holds one code point per element, so 元 is looked up as one character and
    // not as separate UTF-8 bytes.
    const std::u32string needed = U"0123456789+-x/:%.元 ";
    for (const auto& p : fonts) {
        const std::string name = "image/ui/" + p.filename().string();
        auto font = engine::BMFontConfiguration::parse(readFile(p), name);
        ASSERT_TRUE(font) << p;
        EXPECT_GT(font->lineHeight, 0) << p;
        // One page per font is a precondition for the rest: every glyph below is measured against
        // page 0.
        ASSERT_EQ(font->pages.size(), 1u) << p;
        // For number.fnt the page must be image/ui/number_0.png, a path relative to kRoot, which
        // is how it is loaded next.
        EXPECT_EQ(font->pages.at(0), "image/ui/" + p.stem().string() + "_0.png") << p;
        Surface page = loadRgba(kRoot / font->pages.at(0));
        ASSERT_TRUE(page) << p;
        for (char32_t c : needed) {
            const engine::BMFontGlyph* g = font->getGlyph(c);
            ASSERT_TRUE(g) << p << " lacks U+" << std::hex << unsigned(c);
            EXPECT_GT(g->xadvance, 0) << p;
            // A space needs an advance, checked just above, but may have an empty rectangle.
            if (c == U' ') continue;
            EXPECT_TRUE(g->width > 0 && g->height > 0 && g->x + g->width <= page->w &&
                        g->y + g->height <= page->h)
                << p << " U+" << std::hex << unsigned(c);
            // A glyph may hang up to 4 units below the line: with a line height of 40, an offset
            // of 10 and a height of 34 still pass.
            EXPECT_LE(g->yoffset + g->height, font->lineHeight + 4) << p;
        }
    }
}

// Glyphs stand apart in their page: no two rectangles come within two pixels of each
// other, and the two pixels around every glyph are clear, so a filtered sample at a
// glyph's edge never reaches a neighbour's outline.
TEST_F(GeneratedContent, GlyphsHaveClearSpaceAroundThemInTheirPage) {
    // Used both for the gap between rectangles and for the width of the ring that must be clear.
    constexpr int kClear = 2;
    for (const auto& p : filesWithExtension(".fnt")) {
        auto font =
            engine::BMFontConfiguration::parse(readFile(p), "image/ui/" + p.filename().string());
        ASSERT_TRUE(font) << p;
        Surface page = loadRgba(kRoot / font->pages.at(0));
        ASSERT_TRUE(page) << p;
        // Glyphs without an area, as a space may be, draw nothing and are left out. The vector
        // gives the rest an index, so that each pair is compared once.
        std::vector<std::pair<char32_t, engine::BMFontGlyph>> inked;
        for (const auto& [code, g] : font->glyphs)
            if (g.width > 0 && g.height > 0) inked.emplace_back(code, g);
        for (std::size_t i = 0; i < inked.size(); ++i) {
            const engine::BMFontGlyph& a = inked[i].second;
            for (std::size_t k = i + 1; k < inked.size(); ++k) {
                const engine::BMFontGlyph& b = inked[k].second;
                // A gap along one axis is enough. If a starts at x = 10 and is 8 wide, b must
                // start at 20 or later, leaving columns 18 and 19 free.
                const bool apart = a.x + a.width + kClear <= b.x || b.x + b.width + kClear <= a.x ||
                                   a.y + a.height + kClear <= b.y || b.y + b.height + kClear <= a.y;
                EXPECT_TRUE(apart) << p << " U+" << std::hex << unsigned(inked[i].first)
                                   << " and U+" << unsigned(inked[k].first);
            }
            // The ring around the glyph, clipped to the page.
            int ink = 0;
            // Walks the glyph's box grown by two pixels on each side. For an 8 by 10 glyph that is
            // 12 by 14, or 168 pixels, of which 88 form the ring.
            for (int y = a.y - kClear; y < a.y + a.height + kClear; ++y) {
                for (int x = a.x - kClear; x < a.x + a.width + kClear; ++x) {
                    const bool ring =
                        x < a.x || x >= a.x + a.width || y < a.y || y >= a.y + a.height;
                    // The glyph's own box is skipped because ink belongs there. Positions off the
                    // page must be skipped too, as anyOpaquePixel does not clip; a glyph may
                    // therefore sit right at the page's border.
                    if (!ring || x < 0 || y < 0 || x >= page->w || y >= page->h) continue;
                    if (anyOpaquePixel(page.get(), x, y, 1, 1)) ++ink;
                }
            }
            // This adds to the rectangle test: it also finds ink that lies outside every glyph's
            // rectangle, such as an outline spilling over its own box.
            EXPECT_EQ(ink, 0) << p << " U+" << std::hex << unsigned(inked[i].first);
        }
    }
}

// Sounds load through SDL2_mixer as effects, and the three tracks also as music.
TEST_F(GeneratedContent, EverySoundPlaysThroughTheMixer) {
    // The order matters: the audio subsystem comes up first, then the mixer's device, and only
    // then can sounds load. Without a usable audio device, a dummy one included, the test fails
    // here or at Mix_OpenAudio.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    std::vector<fs::path> sounds = filesWithExtension(".mp3");
    // This sound has no extension, so the search for .mp3 files misses it.
    sounds.push_back(kRoot / "music/effect/sfx_spceial_6");
    // 31 is the number of sounds that EveryFileTheGameAsksForExists names, counting the one just
    // added.
    EXPECT_GE(sounds.size(), 31u);
    for (const auto& p : sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV(p.c_str());
        EXPECT_TRUE(chunk) << p << ": " << Mix_GetError();
        if (chunk) {
            // alen counts decoded bytes in the device's format. With 16-bit stereo at 44100 Hz,
            // 1000 bytes are 250 sample frames, about 6 ms, so this catches files that decode to
            // next to nothing.
            EXPECT_GT(chunk->alen, 1000u) << p;
            Mix_FreeChunk(chunk);
        }
    }
    // The loop above has already loaded these tracks as effects. Mix_LoadMUS is a separate loading
    // path, so success there does not prove success here.
    for (const char* track : {"music/1.mp3", "music/2.mp3", "music/3.mp3"}) {
        Mix_Music* music = Mix_LoadMUS((kRoot / track).c_str());
        EXPECT_TRUE(music) << track << ": " << Mix_GetError();
        if (music) Mix_FreeMusic(music);
    }
    // Shuts down in the reverse order of the start. Every chunk and track has been freed by now,
    // which must happen while the mixer is still open.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
