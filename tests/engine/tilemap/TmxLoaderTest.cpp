/*
 * Loads fixture maps through TileMapInfo::createFromFile and compares what comes back: tile ids
 * with their flip flags, tilesets, layers, objects and properties. One test holds five encodings
 * of a map against a single expected array, one goes through a larger saved map, and one feeds
 * broken files that must yield a null map. The tests lean on the log text collected by the shared
 * fixture: it must stay empty while the encodings load, and hold exactly one line, naming file and
 * reason, after a refusal.
 */
#include <gtest/gtest.h>

#include "engine/tilemap/TileMapInfo.h"
#include "tests/engine/tilemap/TileMapTestSupport.h"

using namespace engine;

namespace {

// Short names keep the table below readable. The bits are or-ed onto a tile id, so one number
// carries both the id and its flips.
constexpr std::uint32_t H = kTileFlipHorizontal;
constexpr std::uint32_t V = kTileFlipVertical;
constexpr std::uint32_t D = kTileFlipDiagonal;

using TmxEncodingTest = TileMapFixtureTest;

TEST_F(TmxEncodingTest, EveryDataEncodingGivesTheSameTilesAndFlags) {
    // Four rows of five tiles, stored row by row, so tile (x, y) is at index y * 5 + x. The entry
    // 21 | D | H at index 6 is tile (1, 1), and 38 | H | V | D at index 15 is tile (0, 3).
    const std::vector<std::uint32_t> expected = {
        37,
        38,
        37,
        38,
        37,  //
        38,
        21 | D | H,
        0,
        21 | V,
        38,  //
        37,
        47,
        21 | D,
        0,
        37,  //
        38 | H | V | D,
        37,
        38,
        37,
        64,
    };
    for (const char* name :
         {"encodings/map_csv.tmx", "encodings/map_base64.tmx", "encodings/map_zlib.tmx",
          "encodings/map_gzip.tmx", "encodings/map_xml.tmx"}) {
        SCOPED_TRACE(name);
        auto map = TileMapInfo::createFromFile(name);
        // The assertion returns from the whole test, so a map that fails to load also keeps the
        // encodings after it from running.
        ASSERT_NE(map, nullptr) << logText;
        const TileLayer* board = map->findLayer("board");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->tiles, expected);

        TileFlags flags = 0;
        // The stored number is split here: the id comes back without its flip bits, and the bits
        // go out through the pointer.
        EXPECT_EQ(board->gidAt(1, 1, &flags), 21u);
        EXPECT_EQ(flags, D | H);
        EXPECT_EQ(board->gidAt(3, 1, &flags), 21u);
        EXPECT_EQ(flags, V);
        EXPECT_EQ(board->gidAt(0, 3, &flags), 38u);
        EXPECT_EQ(flags, H | V | D);
        EXPECT_EQ(board->gidAt(4, 3, &flags), 64u);
        // The previous call left H | V | D in the variable, so zero here shows that an unflipped
        // tile overwrites the flags and does not just leave them alone.
        EXPECT_EQ(flags, 0u);
        // Outside the layer reads as an empty tile without flags.
        EXPECT_EQ(board->gidAt(5, 0, &flags), 0u);
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(board->gidAt(0, -1), 0u);

        // The external tileset resolves against the map's folder, its image against the
        // tileset's.
        ASSERT_EQ(map->tilesets.size(), 1u);
        EXPECT_EQ(map->tilesets[0].source, "tiles.tsx");
        EXPECT_EQ(map->tilesets[0].imageSource, "tiles.png");
        // A raw tile value with its flip bits still set must find its tileset too, so callers need
        // not strip the bits first.
        EXPECT_EQ(map->tilesetForGid(21 | D | H), &map->tilesets[0]);
        // The log is not cleared between rounds, so a line written for one encoding fails the
        // rounds after it as well.
        EXPECT_TRUE(logText.empty()) << logText;
    }
}

using TmxTiledFileTest = TileMapFixtureTest;

TEST_F(TmxTiledFileTest, MapSavedByTiled18Loads) {
    auto map = TileMapInfo::createFromFile("tiled18_level.tmx");
    ASSERT_NE(map, nullptr) << logText;
    EXPECT_EQ(map->version, "1.8");
    EXPECT_EQ(map->tiledVersion, "1.8.2");
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->width, 6);
    EXPECT_EQ(map->height, 5);
    EXPECT_EQ(map->tileWidth, 68);
    EXPECT_EQ(map->tileHeight, 68);
    EXPECT_EQ(map->properties.getString("author"), "level tool");
    EXPECT_EQ(map->properties.getInt("revision"), 3);

    ASSERT_EQ(map->tilesets.size(), 2u);
    const Tileset& tiles = map->tilesets[0];
    EXPECT_EQ(tiles.firstGid, 1u);
    EXPECT_EQ(tiles.tileCount, 64);
    ASSERT_NE(tiles.findTile(36), nullptr);
    EXPECT_EQ(tiles.findTile(36)->properties.getString("kind"), "board");
    const Tileset& extras = map->tilesets[1];
    EXPECT_EQ(extras.name, "extras");
    EXPECT_TRUE(extras.source.empty());
    EXPECT_EQ(extras.imageSource, "extras.png");
    // Tilesets are compared by address, which is why `tiles` and `extras` are references into the
    // map; copies would never match. The first one starts at 1 and has 64 tiles, so 64 is its last
    // id.
    EXPECT_EQ(map->tilesetForGid(66), &extras);
    EXPECT_EQ(map->tilesetForGid(64), &tiles);
    EXPECT_EQ(map->tilesetForGid(69), nullptr);  // past the last tile of "extras"
    // Margin 1, spacing 2, two columns: local tile 3 is the second of the second row.
    Rect r = extras.tileRect(3);
    // Local tile 3 with two columns is column 1, row 1. Its corner is margin + 1 * (size +
    // spacing) = 1 + 1 * (68 + 2) = 71 on both axes.
    EXPECT_EQ(r.origin.x, 71);
    EXPECT_EQ(r.origin.y, 71);
    EXPECT_EQ(r.size.width, 68);

    // The four are the tile layers looked up below; "dataLayer" holds objects and is reached
    // through findObjectGroup instead.
    ASSERT_EQ(map->layers.size(), 4u);
    const TileLayer* bg = map->findLayer("bgLayer");
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->visible);
    EXPECT_EQ(bg->properties.getString("filter"), "nearest");
    EXPECT_EQ(bg->gidAt(0, 0), 0u);
    EXPECT_EQ(bg->gidAt(1, 0), 37u);
    const TileLayer* collision = map->findLayer("collisionLayer");
    ASSERT_NE(collision, nullptr);
    // A hidden layer is still loaded in full, so its tiles can be read as data.
    EXPECT_FALSE(collision->visible);
    EXPECT_EQ(collision->gidAt(4, 4), 57u);
    TileFlags flags = 0;
    EXPECT_EQ(map->findLayer("itemLayer")->gidAt(4, 1, &flags), 23u);
    EXPECT_EQ(flags, H);
    const TileLayer* special = map->findLayer("specialLayer");
    EXPECT_FLOAT_EQ(special->opacity, 0.5f);
    EXPECT_EQ(special->gidAt(3, 2, &flags), 21u);
    EXPECT_EQ(flags, D | H);
    EXPECT_EQ(map->findLayer("specialLayer2"), nullptr);

    const ObjectGroup* group = map->findObjectGroup("dataLayer");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->id, 5);
    ASSERT_EQ(group->objects.size(), 2u);
    const MapObject* data = group->findObject("data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, 68);
    const Properties& p = data->properties;
    // Lists packed into a property stay plain text, separators included; splitting them is left to
    // whoever reads the property.
    EXPECT_EQ(p.getString("target"), "25;2;1,30,19,10");
    EXPECT_EQ(p.getString("items"), "4;1,0.3,2,0.3,3,0.2,4,0.2");
    EXPECT_EQ(p.getString("bossID"), "0");
    EXPECT_EQ(p.getString("dialog1"), "1;0;Welcome to the grove!");
    EXPECT_EQ(p.getString("help1"), "1;2,3;\nswap these two");  // element text, kept whole
    EXPECT_EQ(p.getString("dialog2"), "");
    EXPECT_EQ(p.getInt("waves"), 7);
    EXPECT_EQ(p.find("waves")->type, PropertyType::Int);
    EXPECT_FLOAT_EQ(p.getFloat("speed"), 1.5f);
    EXPECT_TRUE(p.getBool("shuffle"));
    const MapObject* exit = group->findObject("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->type, "marker");
    EXPECT_EQ(exit->x, 272);
    EXPECT_EQ(exit->height, 34);
    EXPECT_TRUE(exit->properties.empty());
    EXPECT_EQ(map->findObjectGroup("nothing"), nullptr);
}

using TmxMalformedTest = TileMapFixtureTest;

TEST_F(TmxMalformedTest, BrokenMapsAreRefusedWithOneLogLine) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // `reason` is only a fragment of the expected message, so the wording around it may change
    // without touching this table.
    const Case cases[] = {
        {"malformed/bad_xml.tmx", "XML error"},
        {"malformed/wrong_count.tmx", "has 19 tiles, expected 20"},
        {"malformed/unknown_encoding.tmx", "unknown encoding \"base32\""},
        {"malformed/unknown_compression.tmx", "unknown compression \"zstd\""},
        {"malformed/corrupt_zlib.tmx", "corrupt zlib data"},
        {"malformed/missing_tileset.tmx", "missing tileset \"no_such_tiles.tsx\""},
        {"malformed/escaping_tileset.tmx", "outside the resource root"},
        {"malformed/isometric.tmx", "orientation \"isometric\" is not supported"},
        {"malformed/no_such_map.tmx", "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The log collects across loads. Without clearing it, the second case would already find
        // two lines and fail the count below.
        logText.clear();
        EXPECT_EQ(TileMapInfo::createFromFile(c.file), nullptr);
        auto lines = logLines();
        // This has to stop the test on failure, because the next lines index the first entry.
        ASSERT_EQ(lines.size(), 1u) << logText;
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

}  // namespace
