// The level loader against hand-written level files: the golden level with every tile kind
// checked cell word by cell word, the flip flags, the modes, the story scripts and a set
// of broken files that must be refused.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapBuff.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "board/mMapItemKinds.h"
#include "board/mMapSpecial.h"
#include "core/mSave.h"
#include "engine/tilemap/TileGid.h"

namespace {

constexpr CellBits P = CELL_PLAYABLE, O = CELL_OCCUPIED, L = CELL_LOCKED;

struct CellCase {
    int x, y;
    CellBits fixed;  // the cell's fixed part
    int id;          // the piece id, or -1 for "some colour from the pool"
};

// The golden level 7: what every interesting cell holds after loading in the story mode.
const CellCase kGolden[] = {
    {0, 0, 0, 0},          // outer ring
    {1, 0, 0, 0},          // a spawner's cell is no board cell
    {8, 8, 0, 0},          // a piece on the ring is never read
    {4, 4, CELL_VOID, 0},  // a hole, ice over it does nothing
    {1, 1, P | O | L, 1},  // frozen by ice in both special layers
    {2, 1, P | O, 2},
    {6, 1, P | O, 6},
    {7, 1, P | O, -1},
    {1, 2, P | O, 7},       // little piece
    {2, 2, P | O, 13},      // ghost
    {3, 2, P | O | L, 19},  // blockers lock their cells
    {4, 2, P | O | L, 25},
    {5, 2, P | O | L, 26},
    {6, 2, P | O, 24},      // diamond
    {7, 2, P | O, 27},      // the key, still to be found
    {1, 3, P | O | L, 23},  // guns lock their cells
    {3, 3, P | O | L, 23},
    {2, 4, P | O | CELL_WALL_BELOW, -1},  // the wall of the stick below, turned 0
    {2, 5, P | O | CELL_STICK, -1},
    {3, 5, P | O | CELL_STICK | CELL_WALL_RIGHT, -1},  // cracked stick turned 90
    {2, 6, P | O | CELL_STICK | CELL_WALL_BELOW, -1},  // stick turned 180
    {4, 6, P | O | CELL_STICK, -1},                    // cracked stick turned 270 ...
    {3, 6, P | O | CELL_WALL_RIGHT, -1},               // ... walls its left neighbour's right edge
    {1, 7, P | O | L, -1},                             // a locked board cell is still filled
    {7, 7, P | O | CELL_KEY_EXIT, -1},
    {5, 5, P | O, -1},  // power-ups lie under pool pieces
};

}  // namespace

TEST_F(BoardTest, GoldenLevelSetsEveryCellWordBitByBit) {
    auto board = load(7);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->mapSize.width, 9);
    EXPECT_EQ(board->mapSize.height, 9);
    EXPECT_EQ(board->tileSize.width, 68);
    EXPECT_EQ(board->getContentSize().width, 9 * 68);
    // Columns 1-7 and rows 1-7 are playable; y counts from the bottom.
    EXPECT_EQ(board->playRect.origin.x, 1);
    EXPECT_EQ(board->playRect.origin.y, 2);
    EXPECT_EQ(board->playRect.size.width, 6);
    EXPECT_EQ(board->playRect.size.height, 6);

    for (const CellCase& c : kGolden) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ")");
        const CellBits word = board->getCell(c.x, c.y);
        EXPECT_EQ(word & CELL_FIXED_MASK, c.fixed);
        const int id = static_cast<int>(word & CELL_ITEM_MASK);
        if (c.id >= 0) {
            EXPECT_EQ(id, c.id);
        } else {
            EXPECT_TRUE(id >= 1 && id <= 6) << id;
        }
        mMapItem* item = board->getItemByPos(engine::Vec2(c.x, c.y));
        if (id == 0) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->index, id);
        }
    }
    // Every other board cell holds a pool piece and nothing else.
    int pieces = 0;
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            if (board->getItemByPos(engine::Vec2(x, y))) ++pieces;
    EXPECT_EQ(pieces, 48);
    EXPECT_EQ(board->itemBox->getChildrenCount(), 48);
    EXPECT_FALSE(hasRunOfThree(*board));
}

TEST_F(BoardTest, GoldenLevelBuildsEachKindAndItsState) {
    auto board = load(7);
    ASSERT_TRUE(board);
    auto at = [&](int x, int y) { return board->getItemByPos(engine::Vec2(x, y)); };
    EXPECT_NE(dynamic_cast<mMapitem_Little*>(at(1, 2)), nullptr);
    ASSERT_NE(dynamic_cast<mMapItem_Ghost*>(at(2, 2)), nullptr);
    EXPECT_FALSE(at(2, 2)->canSelect);
    EXPECT_FALSE(at(6, 2)->canSelect);  // diamond
    EXPECT_TRUE(at(2, 1)->canSelect);
    ASSERT_NE(dynamic_cast<mMapitem_Gun*>(at(1, 3)), nullptr);
    EXPECT_EQ(at(1, 3)->body->getRotation(), 90);
    EXPECT_EQ(at(3, 3)->body->getRotation(), 180);
    // One ice sprite although both special layers freeze the piece.
    EXPECT_TRUE(at(1, 1)->isFrozen);
    int ice = 0;
    for (const auto& child : at(1, 1)->getChildren())
        if (child.get() == at(1, 1)->iceSprite) ++ice;
    EXPECT_EQ(ice, 1);
    // Targets are pieces 1 and 19; a last-layer blocker counts for 19.
    EXPECT_TRUE(at(1, 1)->isTargetPiece);
    EXPECT_TRUE(at(3, 2)->isTargetPiece);
    EXPECT_TRUE(at(5, 2)->isTargetPiece);
    EXPECT_FALSE(at(4, 2)->isTargetPiece);
    EXPECT_FALSE(at(2, 1)->isTargetPiece);

    // Sticks with their rotations; ice and the numbers above 27 leave no special behind.
    EXPECT_EQ(board->specialBox->getChildrenCount(), 4);
    struct Stick {
        int x, y, id;
        float rotation;
    } sticks[] = {{2, 5, 21, 0}, {3, 5, 22, 90}, {2, 6, 21, 180}, {4, 6, 22, 270}};
    for (const Stick& s : sticks) {
        mMapSpecial* stick = board->getStickByPos(engine::Vec2(s.x, s.y));
        ASSERT_NE(stick, nullptr) << s.x << "," << s.y;
        EXPECT_EQ(stick->specialId, s.id);
        EXPECT_EQ(stick->getRotation(), s.rotation);
    }
    // Power-ups of the three kinds, each with its glow and its sparkle.
    EXPECT_EQ(board->buffBox->getChildrenCount(), 3);
    EXPECT_NE(dynamic_cast<mMapBuff_AddNum*>(board->getBuffByPos(engine::Vec2(5, 5))), nullptr);
    EXPECT_NE(dynamic_cast<mMapBuff_Cross*>(board->getBuffByPos(engine::Vec2(6, 5))), nullptr);
    EXPECT_NE(dynamic_cast<mMapBuff_ColorDestory*>(board->getBuffByPos(engine::Vec2(5, 6))),
              nullptr);
    EXPECT_EQ(board->getBuffByPos(engine::Vec2(6, 6)), nullptr);
    EXPECT_EQ(board->glowBox->getChildrenCount(), 6);
    // Seven spawners, the pool and the display.
    EXPECT_EQ(board->makerBox->getChildrenCount(), 7);
    EXPECT_EQ(board->itemPool.ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(board->itemPool.weights.size(), 6u);
    EXPECT_FLOAT_EQ(board->itemPool.weights[2], 0.6f);
    EXPECT_FLOAT_EQ(board->itemPool.weights[5], 1.0f);
    auto* hud = dynamic_cast<BoardHudHeadless*>(board->gameUI.get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getBoard(), board.get());
    EXPECT_EQ(hud->getMakeCalls(), 1);
    EXPECT_EQ(hud->getStep(), 20);
    ASSERT_EQ(hud->getTargetNodes().size(), 2u);
    EXPECT_EQ(hud->getTargetNodes()[1]->getTargetId(), 19);
    EXPECT_EQ(hud->getTargetNodes()[1]->getRequired(), 3);
    EXPECT_EQ(mData::m_CurSelLevel, 7);
    EXPECT_EQ(mData::m_lastPlayedLevel, 7);
    // The layers the player never sees are hidden; the banner waits hidden over the centre.
    EXPECT_TRUE(board->getTiledMap()->getLayer("bgLayer")->isVisible());
    EXPECT_FALSE(board->getTiledMap()->getLayer("itemLayer")->isVisible());
    EXPECT_FALSE(board->getTiledMap()->getLayer("specialLayer2")->isVisible());
    ASSERT_NE(board->banner, nullptr);
    EXPECT_FALSE(board->banner->isVisible());
    EXPECT_EQ(board->banner->getPosition(), engine::Vec2(9 * 68 / 2.0f, 9 * 68 / 2.0f));
}

TEST(LevelRotation, FlipFlagsGiveTheFourRotations) {
    using engine::kTileFlipDiagonal;
    using engine::kTileFlipHorizontal;
    using engine::kTileFlipVertical;
    const struct {
        engine::TileFlags flags;
        float rotation;
    } cases[] = {
        {0, 0},
        {kTileFlipHorizontal, 0},
        {kTileFlipVertical, 180},
        {kTileFlipHorizontal | kTileFlipVertical, 180},  // Tiled's half turn
        {kTileFlipDiagonal | kTileFlipHorizontal, 90},   // Tiled's clockwise quarter turn
        {kTileFlipDiagonal | kTileFlipHorizontal | kTileFlipVertical, 90},
        {kTileFlipDiagonal, 270},
        {kTileFlipDiagonal | kTileFlipVertical, 270},  // Tiled's anticlockwise quarter turn
    };
    for (const auto& c : cases)
        EXPECT_EQ(mMapBase::getRotationByFlag(c.flags), c.rotation) << std::hex << c.flags;
}

TEST_F(BoardTest, ModesDecideDisplayKeyTargetsAndScripts) {
    struct ModeCase {
        int mode;
        int keyAt72;  // what stands where the file put the key
        bool targetPieces;
        std::size_t counters;
    } cases[] = {
        {Game_Type_Story, 27, true, 2},
        {Game_Type_Challenge, -1, false, 0},
        {Game_Type_Time, 27, true, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        auto board = load(7, c.mode);
        ASSERT_TRUE(board);
        auto* hud = dynamic_cast<BoardHudHeadless*>(board->gameUI.get());
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->getGameType(), c.mode);
        EXPECT_EQ(hud->getTargetNodes().size(), c.counters);
        const int id = board->getItemByPos(engine::Vec2(7, 2))->index;
        if (c.keyAt72 > 0) {
            EXPECT_EQ(id, c.keyAt72);
        } else {
            EXPECT_TRUE(id >= 1 && id <= 6) << id;
        }
        EXPECT_EQ(board->getItemByPos(engine::Vec2(1, 1))->isTargetPiece, c.targetPieces);
        EXPECT_EQ(board->isTarget(1), c.targetPieces);
        EXPECT_FALSE(hasRunOfThree(*board));
    }
}

TEST_F(BoardTest, KeyTileIsPlacedOnlyWhileTheStoryLevelsKeyIsMissing) {
    mData::setKeyCollected(7);
    auto board = load(7);
    ASSERT_TRUE(board);
    const int id = board->getItemByPos(engine::Vec2(7, 2))->index;
    EXPECT_TRUE(id >= 1 && id <= 6) << id;
    // Level 0 and the timed boards have no key to find: their key tiles are pool cells.
    for (int level : {0, 400}) {
        SCOPED_TRACE(level);
        auto other = load(level, level == 400 ? Game_Type_Time : Game_Type_Story);
        ASSERT_TRUE(other);
        const int there = other->getItemByPos(engine::Vec2(2, 2))->index;
        EXPECT_TRUE(there >= 1 && there <= 4) << there;
    }
}

TEST_F(BoardTest, StoryScriptsFollowTheMarkerAndLevelEightsKey) {
    struct ScriptCase {
        int mode;
        int marker;
        bool keyFound;
        bool dialogue, tutorial;
    } cases[] = {
        {Game_Type_Story, 0, false, true, false},  // the dialogue first, the tutorial after it
        {Game_Type_Story, 7, false, true, false},
        {Game_Type_Story, 8, false, false, true},  // dialogue seen: the tutorial at once
        {Game_Type_Story, 8, true, false, false},  // level 8's lesson ends with its key
        {Game_Type_Challenge, 0, false, false, false},
        {Game_Type_Time, 0, false, false, false},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " marker " << c.marker);
        mData::restoreInitialValues();
        mSave::setIntForKey("USERDATA_StageDialog", c.marker);
        if (c.keyFound) mData::setKeyCollected(8);
        logText.clear();
        auto board = load(8, c.mode);
        ASSERT_TRUE(board);
        EXPECT_EQ(board->dialog != nullptr, c.dialogue);
        EXPECT_EQ(board->help != nullptr, c.tutorial);
        EXPECT_EQ(logged("mMapDialog::isHaveDialog(this)"), c.dialogue);
        EXPECT_EQ(logged("mMapHelp::isHaveHelp(this)"), c.tutorial);
        if (c.tutorial) {
            EXPECT_EQ(board->help->getLocalZOrder(), 9999);
        }
    }
}

TEST_F(BoardTest, BrokenLevelFilesAreRefusedWithOneReason) {
    const struct {
        int level;
        const char* reason;
    } cases[] = {
        {901, "cannot be read"},  // not well-formed XML
        {902, "no layer \"itemLayer\""},
        {903, "the map is 12x12"},
        {904, "no object \"data\""},
        {905, "\"target\" list has 2 entries, 4 needed"},
        {906, "\"items\" needs n;list"},
        {907, "\"items\" has no colour or little piece"},
        {908, "\"target\" moves"},
        {909, "\"bossID\" needs"},
        {910, "points out of the map"},  // a stick turned 0 on row 0
        {911, "points out of the map"},  // a stick turned 270 in column 0
        {912, "walls an edge that already has one"},
        {913, "a second stick"},
        {914, "layer \"collisionLayer\" is 6x5"},
        {999, "cannot be read"},  // no such file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        logText.clear();
        EXPECT_FALSE(load(c.level));
        EXPECT_TRUE(logged("level " + std::to_string(c.level) + " refused: ")) << logText;
        EXPECT_TRUE(logged(c.reason)) << logText;
    }
}

TEST_F(BoardTest, OneColourPoolStillFillsWithoutRuns) {
    // The pool can give only piece 1; after its bounded draws the fill takes a colour
    // that fits instead of drawing for ever.
    auto board = load(60);
    ASSERT_TRUE(board);
    EXPECT_FALSE(hasRunOfThree(*board));
    EXPECT_EQ(board->itemBox->getChildrenCount(), 25);
}
