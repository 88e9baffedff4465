#include "engine/tilemap/TileMap.h"

#include <gtest/gtest.h>

#include "tests/engine/tilemap/TileMapTestSupport.h"

using namespace engine;

namespace {

using TileMapNodeTest = TileMapFixtureTest;

TEST_F(TileMapNodeTest, LayersBecomeNodesWithOneSpritePerTile) {
    RefPtr<TileMap> map = TileMap::create("tiled18_level.tmx");
    ASSERT_NE(map, nullptr) << logText;
    EXPECT_EQ(map->getContentSize().width, 6 * 68);
    EXPECT_EQ(map->getContentSize().height, 5 * 68);
    EXPECT_EQ(map->getMapSize().width, 6);
    EXPECT_EQ(map->getTileSize().height, 68);
    EXPECT_EQ(map->getProperty("author"), "level tool");
    ASSERT_NE(map->getObjectGroup("dataLayer"), nullptr);

    TileMapLayer* bg = map->getLayer("bgLayer");
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isVisible());
    EXPECT_FALSE(map->getLayer("collisionLayer")->isVisible());
    EXPECT_EQ(map->getLayer("specialLayer2"), nullptr);
    ASSERT_NE(bg->getTexture(), nullptr);
    bg->getTexture()->setAliasTexParameters();
    EXPECT_FALSE(bg->getTexture()->isAntiAliased());

    // Tile 37 is local tile 36 of an 8-column sheet: column 4, row 4. Row 0 of the file is
    // the top of the map.
    EXPECT_EQ(bg->getTileAt(0, 0), nullptr);
    Sprite* tile = bg->getTileAt(1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getTextureRect().origin.x, 4 * 68);
    EXPECT_EQ(tile->getTextureRect().origin.y, 4 * 68);
    EXPECT_EQ(tile->getPosition().x, 68 + 34);
    EXPECT_EQ(tile->getPosition().y, 4 * 68 + 34);
    EXPECT_EQ(bg->getChildrenCount(), 26);  // 30 cells, 4 empty corners

    // A tile of the inline tileset (gid 66 -> local 1, margin 1, spacing 2).
    Sprite* extra = map->getLayer("specialLayer")->getTileAt(5, 4);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getTextureRect().origin.x, 71);
    EXPECT_EQ(extra->getTextureRect().origin.y, 1);
    EXPECT_EQ(map->getLayer("specialLayer")->getDisplayedOpacity(), 127);

    // Flip flags turn the sprite; the data keeps number and flags apart.
    TileMapLayer* special = map->getLayer("specialLayer");
    TileFlags flags = 0;
    EXPECT_EQ(special->getTileGIDAt(3, 2, &flags), 21u);
    EXPECT_EQ(flags, kTileFlipDiagonal | kTileFlipHorizontal);
    EXPECT_EQ(special->getTileAt(3, 2)->getRotation(), 90);
    EXPECT_TRUE(special->getTileAt(1, 3)->isFlippedY());

    bg->removeTileAt(1, 0);
    EXPECT_EQ(bg->getTileAt(1, 0), nullptr);
    EXPECT_EQ(bg->getTileGIDAt(1, 0), 0u);
    EXPECT_EQ(bg->getChildrenCount(), 25);
    EXPECT_TRUE(logText.empty()) << logText;
}

TEST_F(TileMapNodeTest, MissingOrBrokenMapGivesNoNode) {
    EXPECT_EQ(TileMap::create("malformed/wrong_count.tmx"), nullptr);
    EXPECT_EQ(TileMap::create("nope.tmx"), nullptr);
    EXPECT_EQ(logLines().size(), 2u) << logText;
}

// Applying the sprite's mirror and then its turn must move the tile's corners where
// Tiled's swap-then-mirror rule puts them, for every combination of flags.
TEST(TileMapLayerOrientation, MatchesTiledFlipRule) {
    auto tiled = [](TileFlags f, Vec2 p) {  // y down, centred tile
        if (f & kTileFlipDiagonal) std::swap(p.x, p.y);
        if (f & kTileFlipHorizontal) p.x = -p.x;
        if (f & kTileFlipVertical) p.y = -p.y;
        return p;
    };
    auto ours = [](TileMapLayer::Orientation o, Vec2 p) {  // same y-down space
        if (o.flipX) p.x = -p.x;
        if (o.flipY) p.y = -p.y;
        // Clockwise on screen with y down: (x, y) -> (-y, x).
        int quarter = static_cast<int>(o.rotation / 90) % 4;
        if (quarter < 0) quarter += 4;
        for (int i = 0; i < quarter; ++i) p = Vec2(-p.y, p.x);
        return p;
    };
    for (TileFlags f = 0; f < 8; ++f) {
        TileFlags flags = (f & 1 ? kTileFlipHorizontal : 0) | (f & 2 ? kTileFlipVertical : 0) |
                          (f & 4 ? kTileFlipDiagonal : 0);
        SCOPED_TRACE(f);
        TileMapLayer::Orientation o = TileMapLayer::orientationForFlags(flags);
        for (Vec2 corner : {Vec2(1, 2), Vec2(-3, 5)}) {
            Vec2 a = tiled(flags, corner), b = ours(o, corner);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
        }
    }
}

}  // namespace
