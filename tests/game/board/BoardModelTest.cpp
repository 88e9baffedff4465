// The board model: cell words, the tag rule, cells and positions, the put functions, run
// extents, effects and the banner, and the pieces' own animations.
#include <gtest/gtest.h>

#include <limits>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapEffect.h"
#include "board/mMapItemKinds.h"
#include "board/mMapSpecial.h"
#include "board/mTipNumNode.h"
#include "engine/actions/Actions.h"

namespace {

// Drives a board of 6 columns and 5 rows directly and reads back its cell words, tags, child lists
// and flags. Pieces enter through put, which writes the grid word and hands the piece to the
// board, so later checks can compare both records. Rows count downward from the top while
// positions count upward from the bottom, which is why the expected heights have the form (5 - y)
// * 68. Tests about timing advance the shared scene with step or tick a piece by hand.
class ModelTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = makeBlankBoard(6, 5, false);
        board->gameUI = BoardHudHeadless::create(Game_Type_Story);
        scene->addChild(board.get(), 1);
    }
    void TearDown() override {
        board.reset();
        BoardTest::TearDown();
    }
    // The local reference ends on return, so the pointer handed back is borrowed from the board.
    // It must not be used once the piece has been removed from its box.
    mMapItem* put(int id, int x, int y) {
        auto item = mMapItem::createByID(id);
        board->addItemToBox(engine::Vec2(x, y), item.get());
        return item.get();
    }
    engine::RefPtr<mMapBase> board;
};

}  // namespace

TEST_F(ModelTest, PuttingAPieceReplacesOnlyTheItemPart) {
    const CellBits fixed = CELL_WALL_BELOW | CELL_WALL_RIGHT | CELL_VOID | CELL_STICK |
                           CELL_KEY_EXIT | CELL_PLAYABLE | CELL_LOCKED;
    // The cell starts with the colour-targeted bit and piece 5. Both belong to the part a new
    // piece overwrites, so they vanish below, while walls, void, stick, exit, playable and lock
    // bits survive.
    board->setCell(2, 3, fixed | CELL_COLOR_TARGETED | 5);
    mMapItem* item = put(3, 2, 3);
    EXPECT_EQ(board->getCell(2, 3), fixed | CELL_OCCUPIED | 3);
    EXPECT_EQ(item->getTag(), 2 + 3 * 6);
    EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // The anchor is the middle of the bottom edge, so the height is the cell's centre less half a
    // tile: 1.5 * 68 - 34 = 68, the floor of row 3.
    EXPECT_EQ(item->getPosition(), engine::Vec2(2.5f * 68, (5 - 3.5f) * 68 - 34));
    EXPECT_EQ(item->getMap(), board.get());
    // A plain piece leaves the lock as the cell had it; blockers always lock.
    put(4, 1, 1);
    EXPECT_FALSE(board->getCell(1, 1) & CELL_LOCKED);
    for (int id : {19, 25, 26}) {
        put(id, 0, 0);
        EXPECT_TRUE(board->getCell(0, 0) & CELL_LOCKED) << id;
    }
}

// Flooring each coordinate decides only whether the cell is on the map. The tag itself is the
// unrounded sum x + y * width, truncated once: (2.5, 1.5) gives 2.5 + 9 = 11.5, so 11, whereas
// flooring first would give 8. Callers that want a cell's own tag must pass whole coordinates.
TEST_F(ModelTest, CellTagsFollowTheFloorOfEachCoordinate) {
    // Converting NaN, infinity or a value beyond int's range to int is undefined in C++, so the
    // range check has to reject these before any conversion.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        engine::Vec2 cell;
        int tag;
    } cases[] = {
        {{0, 0}, 0},     {{5, 4}, 29},      {{2.5f, 1.5f}, 11}, {{5.99f, 4.99f}, 35},
        {{-0.0f, 0}, 0}, {{-0.01f, 0}, -1}, {{0, -0.01f}, -1},  {{6, 0}, -1},
        {{0, 5}, -1},    {{nan, 0}, -1},    {{0, nan}, -1},     {{inf, 0}, -1},
        {{-inf, 0}, -1}, {{-1e10f, 0}, -1}, {{1e10f, 1}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board->tagOf(c.cell), c.tag) << c.cell.x << "," << c.cell.y;
    // The map never reaches past the grid's 11 cells, whatever its size says.
    board->mapSize = engine::Size(14, 14);
    // The row stride is still the stated width of 14 although the range stops at 11: 10.5 + 147 =
    // 157.5, which truncates to 157.
    EXPECT_EQ(board->tagOf({10.5f, 10.5f}), static_cast<int>(10.5f + 10.5f * 14));
    EXPECT_EQ(board->tagOf({11, 0}), -1);
    EXPECT_EQ(board->tagOf({0, 11}), -1);
}

TEST_F(ModelTest, PointsFindCellsByFloorAndNothingOutsideTheMap) {
    // These two pieces sit where a missing column check would show. Cell (6, 2) would compute 6 +
    // 12 = 18, the tag of (0, 3), and cell (-1, 3) would compute -1 + 18 = 17, the tag of (5, 2).
    mMapItem* rightmost = put(1, 5, 2);
    mMapItem* nextRowFirst = put(2, 0, 3);
    const struct {
        engine::Vec2 point;
        engine::Vec2 cell;
        mMapItem* found;
    } cases[] = {
        {{10, 330}, {0, 0}, nullptr},
        {{5 * 68 + 1, 2 * 68 + 1}, {5, 2}, rightmost},
        {{6 * 68 + 5, 2 * 68 + 1}, {6, 2}, nullptr},  // right of the board: not the next row
        {{-5, 1 * 68 + 1}, {-1, 3}, nullptr},         // left of the board
        {{1, 1 * 68 + 1}, {0, 3}, nextRowFirst},
        {{1, -1}, {0, 5}, nullptr},  // below the board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // The column must be floored, not truncated: x = -5 is -0.07 tiles, which truncation would
        // turn into column 0 and so find the piece there.
        const engine::Vec2 cell = board->getPosByPosition(c.point);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(board->getItemByPos(cell), c.found);
    }
    EXPECT_EQ(board->getCell(6, 2), 0u);
    board->addCellBits(-1, 0, CELL_LOCKED);  // dropped, not written into another cell
    board->addCellBits(0, 11, CELL_LOCKED);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_FALSE(board->getCell(x, y) & CELL_LOCKED);
}

// Two pieces under one tag happen while a wave runs: the one taken off keeps its tag until
// it is scored. The lookup answers the first in child order not collected, as a walk does.
TEST_F(ModelTest, CellLookupAnswersAsAWalkThroughRetagsReordersAndCollections) {
    // The plain walk is the reference answer. Comparing it on each cell of the map, not just the
    // one touched, also catches a stale answer left elsewhere by a change.
    const auto expectAsWalk = [this](const char* step) {
        for (int x = 0; x < board->columns(); ++x)
            for (int y = 0; y < board->rows(); ++y) {
                const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
                EXPECT_EQ(board->getItemByPos(cell), board->findItemByWalk(cell))
                    << step << " at " << x << "," << y;
            }
    };
    const engine::Vec2 shared(2, 2), beside(3, 2);
    mMapItem* older = put(1, 2, 2);
    mMapItem* newer = put(2, 2, 2);
    mMapItem* there = put(3, 3, 2);
    EXPECT_EQ(board->getItemByPos(shared), older);
    expectAsWalk("two under one tag");
    // The flag is a bare field, so writing it notifies nobody. The lookup has to read it at the
    // time of the question, and clearing it again must bring the piece back.
    older->isCollected = true;
    EXPECT_EQ(board->getItemByPos(shared), newer);
    expectAsWalk("the first collected");
    older->isCollected = false;
    // Raising the drawing order moves the older piece behind the newer one in child order, so
    // which piece answers depends on that order and not on which was put first.
    board->itemBox->reorderChild(older, 2);
    EXPECT_EQ(board->getItemByPos(shared), newer);
    expectAsWalk("the first drawn on top");
    newer->setLocalZOrder(3);
    EXPECT_EQ(board->getItemByPos(shared), older);
    expectAsWalk("the other drawn higher");
    newer->setTag(board->tagOf(beside));
    EXPECT_EQ(board->getItemByPos(shared), older);
    EXPECT_EQ(board->getItemByPos(beside), there);  // drawn below the newcomer
    expectAsWalk("moved beside");
    // A replaced piece stays in the box but answers for no cell. The newer piece has already moved
    // to the neighbouring cell, so the shared cell is now empty.
    older->setTag(mMapBase::kReplacedTag);
    EXPECT_EQ(board->getItemByPos(shared), nullptr);
    expectAsWalk("replaced");
    there->removeFromParent();
    EXPECT_EQ(board->getItemByPos(beside), newer);
    expectAsWalk("removed");
    board->itemBox->removeAllChildren();
    EXPECT_EQ(board->getItemByPos(beside), nullptr);
    expectAsWalk("emptied");
    put(4, 2, 2);
    EXPECT_EQ(board->getItemByPos(shared)->index, 4);
    expectAsWalk("filled again");
}

TEST_F(ModelTest, SelectionMovesToTheNewPieceAndCanBeCleared) {
    mMapItem* a = put(1, 0, 0);
    mMapItem* b = put(2, 1, 0);
    // The enlargement is read from the body node. Selecting another piece deselects the previous
    // one, so callers need not clear the selection in between.
    board->setSelItem(a);
    EXPECT_TRUE(a->isSelect());
    EXPECT_EQ(a->body->getScale(), 1.5f);
    board->setSelItem(b);
    EXPECT_FALSE(a->isSelect());
    EXPECT_TRUE(b->isSelect());
    board->setSelItem(nullptr);
    EXPECT_FALSE(b->isSelect());
    EXPECT_EQ(board->getSelItem(), nullptr);
    // Deselected pieces stay drawn above their unselected neighbours.
    EXPECT_EQ(a->getLocalZOrder(), 2);
    EXPECT_EQ(b->body->getScale(), 1.0f);
}

// A wall is stored only as the lower or right edge of a cell, so an upper or left edge goes to the
// neighbour. Rotation 0 at (2, 2) sets the lower wall of (2, 1), and 270 sets the right wall of
// (1, 2). Where that neighbour is off the map, the stick is refused.
TEST_F(ModelTest, SticksWallTheEdgeTheirRotationNames) {
    const struct {
        int id;
        float rotation;
        int x, y;
        int wallX, wallY;
        CellBits wall;  // 0: refused
    } cases[] = {
        {21, 0, 2, 2, 2, 1, CELL_WALL_BELOW},
        {21, 90, 2, 2, 2, 2, CELL_WALL_RIGHT},
        {22, 180, 2, 2, 2, 2, CELL_WALL_BELOW},
        {22, 270, 2, 2, 1, 2, CELL_WALL_RIGHT},
        {21, 0, 2, 0, 0, 0, 0},    // would wall an edge above the map
        {21, 270, 0, 2, 0, 0, 0},  // left of the map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " at " << c.x << "," << c.y);
        // The cases share one board, so walls and sticks from the previous case have to go before
        // the next is checked.
        board->grid.fill(0);
        board->specialBox->removeAllChildren();
        auto stick = mMapSpecial::createByID(c.id);
        stick->setRotation(c.rotation);
        const bool placed = board->addSpecialToBox(engine::Vec2(c.x, c.y), stick.get());
        EXPECT_EQ(placed, c.wall != 0);
        if (!placed) {
            // A refusal must leave the whole grid untouched, including the stick's own cell, so no
            // half-placed stick remains.
            for (const CellBits word : board->grid) EXPECT_EQ(word, 0u);
            EXPECT_EQ(board->getStickByPos(engine::Vec2(c.x, c.y)), nullptr);
            continue;
        }
        EXPECT_TRUE(board->getCell(c.x, c.y) & CELL_STICK);
        EXPECT_EQ(board->getCell(c.wallX, c.wallY) & (CELL_WALL_BELOW | CELL_WALL_RIGHT), c.wall);
        EXPECT_EQ(board->getStickByPos(engine::Vec2(c.x, c.y)), stick.get());
        EXPECT_EQ(stick->getPosition(), engine::Vec2(2.5f * 68, (5 - (c.y + 0.5f)) * 68));
    }
    // Ice freezes the piece under it and stays nowhere; other specials are not placed.
    mMapItem* item = put(2, 4, 4);
    auto ice = mMapSpecial::createByID(20);
    // True here means the special took effect, not that it was added as a child: the ice has no
    // parent afterwards.
    EXPECT_TRUE(board->addSpecialToBox(engine::Vec2(4, 4), ice.get()));
    EXPECT_TRUE(item->isFrozen);
    EXPECT_EQ(ice->getParent(), nullptr);
    auto nothing = mMapSpecial::createByID(28);
    EXPECT_FALSE(board->addSpecialToBox(engine::Vec2(3, 3), nothing.get()));
    EXPECT_EQ(board->getCell(3, 3), 0u);
}

// The probed cell (2, 1) is empty and is not itself compared; only its neighbours are. With piece
// 2 at columns 0, 1 and 3 the inclusive extents are 0 to 3, the run that placing a 2 there would
// make.
TEST_F(ModelTest, RunExtentsCompareTheWholeItemPart) {
    for (int x : {0, 1, 3}) put(2, x, 1);
    put(8, 4, 1);  // a little piece never runs with its colour piece
    int s = -1, e = -1;
    board->getSameTiles_horizontal(2, engine::Vec2(2, 1), s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    board->getSameTiles_horizontal(0, engine::Vec2(2, 1), s, e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 2);
    // The targeted bit counts as part of the item, so column 3 no longer equals a plain 2 and the
    // run now ends at the probed column.
    board->addCellBits(3, 1, CELL_COLOR_TARGETED);
    board->getSameTiles_horizontal(2, engine::Vec2(2, 1), s, e);
    EXPECT_EQ(e, 2);
    put(5, 2, 0);
    put(5, 2, 2);
    put(5, 2, 3);
    board->getSameTiles_vertical(5, engine::Vec2(2, 1), s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
}

// Entries are cumulative totals, not the shares passed in: 0.5, then 0.5 + 0.3 = 0.8, then 0.8 +
// 0.2 = 1.0. The order of the calls therefore shapes the stored values.
TEST_F(ModelTest, PoolKeepsRunningWeights) {
    board->addItemPool(1, 0.5f);
    board->addItemPool(2, 0.3f);
    board->addItemPool(3, 0.2f);
    ASSERT_EQ(board->itemPool.weights.size(), 3u);
    EXPECT_FLOAT_EQ(board->itemPool.weights[0], 0.5f);
    EXPECT_FLOAT_EQ(board->itemPool.weights[1], 0.8f);
    EXPECT_FLOAT_EQ(board->itemPool.weights[2], 1.0f);
}

TEST_F(ModelTest, CentreOfAGroup) {
    auto group = [&](std::vector<std::pair<int, int>> cells) {
        // The second list holds bare pointers and these pieces belong to no board, so this one
        // keeps them alive until the centre is computed.
        std::vector<engine::RefPtr<mMapItem>> keep;
        std::vector<mMapItem*> items;
        for (auto [x, y] : cells) {
            keep.push_back(mMapItem::createByID(1));
            keep.back()->setPos(engine::Vec2(x, y));
            items.push_back(keep.back().get());
        }
        engine::Vec2 out;
        board->getCenterPos(items, out);
        return out;
    };
    EXPECT_EQ(group({{4, 2}, {4, 3}, {4, 4}}), engine::Vec2(4, 3));
    // The centre is a cell of the group, not the average. This corner shape averages (2.4, 5.6)
    // yet yields its corner (3, 5), and the diagonal below averages (1.5, 1.5) yet yields (1, 1).
    EXPECT_EQ(group({{1, 5}, {2, 5}, {3, 5}, {3, 6}, {3, 7}}), engine::Vec2(3, 5));
    EXPECT_EQ(group({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), engine::Vec2(1, 1));
}

TEST_F(ModelTest, TipRisesFiftyUnitsAndGoes) {
    auto tip = mTipNumNode::create();
    tip->make(12);
    EXPECT_EQ(tip->getLabel()->getString(), "+12");
    tip->setPosition(100, 100);
    flyLayer->addChild(tip.get());
    tip->startMove();
    step(0.4f);
    EXPECT_GT(tip->getPositionY(), 100);
    EXPECT_LT(tip->getPositionY(), 150);
    // After 0.85 seconds in total the tip has removed itself from the layer. The test's own
    // reference keeps it alive so that its final height can still be read.
    step(0.45f);
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_FLOAT_EQ(tip->getPositionY(), 150);
}

TEST_F(ModelTest, EffectsAtOneCellBothPlayAndBothGo) {
    board->addEffectToPos("qipao", engine::Vec2(1, 1));
    board->addEffectToPos("qipao", engine::Vec2(1, 1));
    ASSERT_EQ(board->effectBox->getChildrenCount(), 2);
    EXPECT_EQ(board->effectBox->getChildren()[0]->getPosition(),
              engine::Vec2(1.5f * 68, 3.5f * 68));
    step(3.0f);
    EXPECT_EQ(board->effectBox->getChildrenCount(), 0);
    // This variant takes a point rather than a cell and puts the effect on the shared flying
    // layer, not in the board's effect box.
    board->addEffectToPosition("chouliantexiao", engine::Vec2(320, 480));
    EXPECT_EQ(flyLayer->getChildrenCount(), 1);
}

// With moves left, the first title leads to another and the win step stays put; with none left it
// advances the win step and hides the banner. When nothing follows, the banner still reports the
// movement that ended, so visibility is what tells the two apart.
TEST_F(ModelTest, BannerTitlesMoveTheFinaleOn) {
    auto loaded = load(7);
    ASSERT_TRUE(loaded);
    scene->addChild(loaded.get());
    const struct {
        const char* movement;
        int moves;
        const char* next;  // what the banner plays next, "" for nothing
        int winStep;
        bool visible;
    } cases[] = {
        {"gupguan", 3, "jinglingmofa", 0, true},
        {"gupguan", 0, "gupguan", 1, false},
        {"jinglingmofa", 0, "jinglingmofa", 1, false},
        {"guankawancheng", 0, "guankawancheng", 1, false},
        {"shijiandao", 0, "shijiandao", 1, false},
        {"jinglingxipai", 2, "jinglingxipai", 0,
         false},  // the shuffle title leaves the finale alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movement);
        // One loaded board serves all the cases, so the step reached by the previous one must be
        // cleared.
        loaded->winStep = 0;
        loaded->gameUI->setStep(c.moves);
        loaded->playBanner(c.movement);
        EXPECT_TRUE(loaded->banner->isVisible());
        loaded->onArmatureActionOver(c.movement);
        EXPECT_EQ(loaded->banner->getCurrentMovement(), c.next);
        EXPECT_EQ(loaded->winStep, c.winStep);
        EXPECT_EQ(loaded->banner->isVisible(), c.visible);
    }
}

TEST_F(ModelTest, PiecesOfEachKindScoreAndCountAsBuilt) {
    const struct {
        int id;
        int score;
        bool label;
    } cases[] = {{1, 50, true},   {19, 150, true}, {25, 150, true}, {26, 150, true},
                 {13, 300, true}, {24, 50, true},  {27, 50, true}};
    for (const auto& c : cases) {
        auto item = mMapItem::createByID(c.id);
        EXPECT_EQ(item->scoreValue, c.score) << c.id;
        EXPECT_EQ(item->addNumLabel != nullptr, c.label) << c.id;
        EXPECT_EQ(item->getContentSize(), engine::Size(68, 68));
        EXPECT_EQ(item->body->getPosition(), engine::Vec2(34, 34));
    }
    // The class used to create a piece matters as well as its id: 13 is worth 300 through the
    // general factory above but 50 through the ghost's own.
    EXPECT_EQ(mMapItem_Ghost::createByID(13)->scoreValue, 50);
    EXPECT_EQ(mMapitem_Gun::createByID(23)->addNumLabel, nullptr);
    EXPECT_EQ(mMapitem_Little::createByID(9)->scoreValue, 50);
}

TEST_F(ModelTest, MovesAccelerateFromRestAndKeepTheirRate) {
    mMapItem* item = put(1, 0, 0);
    const engine::Vec2 start = item->getPosition();
    item->startMoveAction(engine::MoveBy::create(0.5f, engine::Vec2(0, -68)).get(),
                          mMapItem::MOVE_KIND_DOWN);
    EXPECT_TRUE(item->inMove && item->isDropAnim && item->needDropAnim);
    // The board, in the scene, ticks its pieces every frame.
    float t = 0;
    // The limit of three seconds ends the loop if the move never finishes, so the check after it
    // fails instead of hanging.
    while (item->inMove && t < 3) {
        engine::Director::getInstance().step(1.0f / 60);
        t += 1.0f / 60;
    }
    EXPECT_FALSE(item->inMove);
    EXPECT_EQ(item->getPosition(), start + engine::Vec2(0, -68));
    // A nominal half second, accelerating at 9.8 per second: sqrt(2 * 0.5 / 9.8) = 0.32 s.
    EXPECT_NEAR(t, 0.32f, 0.05f);
    EXPECT_EQ(item->moveSpeed, 0);
    EXPECT_EQ(item->fallSpeed, 200);
    // A move replaced while it runs hands its rate on.
    item->startMoveAction(engine::MoveBy::create(5.0f, engine::Vec2(0, 68)).get(),
                          mMapItem::MOVE_KIND_UP);
    // Ten ticks from rest reach about 10 * 9.8 / 60 = 1.63, far too little to finish a five-second
    // move, so the next call really does replace a running one. Had the rate been reset, the tick
    // after it would give 0.16 rather than about 1.80.
    for (int i = 0; i < 10; ++i) item->tick(1.0f / 60);
    const float reached = item->moveSpeed;
    item->startMoveAction(engine::MoveBy::create(5.0f, engine::Vec2(0, 68)).get(),
                          mMapItem::MOVE_KIND_UP);
    item->tick(1.0f / 60);
    EXPECT_FLOAT_EQ(item->moveSpeed, reached + 9.8f / 60);
}

TEST_F(ModelTest, LandingSquashEndsAtRest) {
    const struct {
        int kind;
        engine::Vec2 scale, skew;
    } cases[] = {
        {0, {1, 1}, {0, 0}}, {1, {1, 1}, {0, 0}}, {2, {1, 1}, {0, 0}}, {3, {1, 1}, {0, 0}}};
    for (const auto& c : cases) {
        mMapItem* item = put(1, c.kind, 4);
        // The kind is set by hand because no move has run. Kinds 0 and 1 change the scale and
        // kinds 2 and 3 the skew.
        item->moveKind = c.kind;
        item->playDropAnim();
        EXPECT_TRUE(item->isDropAnim);
        // Starting a move raises both flags. Playing the landing clears this one at once, while
        // isDropAnim holds until the animation ends.
        EXPECT_FALSE(item->needDropAnim);
        step(0.2f);
        // Halfway the piece is squashed or skewed the way it moved.
        if (c.kind <= 1) {
            EXPECT_NE(item->getScaleX(), 1.0f);
        } else {
            EXPECT_NE(item->getSkewX(), 0.0f);
        }
        step(0.5f);
        EXPECT_FALSE(item->isDropAnim);
        // The comparison is exact, so the animation has to finish on the rest values themselves
        // and leave no rounding residue to build up over later landings.
        EXPECT_EQ(engine::Vec2(item->getScaleX(), item->getScaleY()), c.scale);
        EXPECT_EQ(engine::Vec2(item->getSkewX(), item->getSkewY()), c.skew);
    }
}

TEST_F(ModelTest, ShineOverlaysColoursOnlyAndPulses) {
    mMapItem* colour = put(3, 0, 0);
    mMapItem* key = put(27, 1, 0);
    // The overlay exists only for the colour piece and is dropped when the shine ends. The key has
    // none, so its pulse is checked through its own scale.
    colour->shine();
    key->shine();
    ASSERT_NE(colour->shineSprite, nullptr);
    EXPECT_EQ(colour->shineSprite->getOpacity(), 128);
    EXPECT_EQ(key->shineSprite, nullptr);
    step(0.2f);
    EXPECT_GT(key->getScale(), 1.1f);
    step(0.7f);
    EXPECT_EQ(colour->shineSprite, nullptr);
    EXPECT_FLOAT_EQ(key->getScale(), 1.0f);
}

TEST_F(ModelTest, EffectArmatureGoesWhenItsMovementCompletes) {
    // tests/fixtures/levels holds a small "texiao" export: "qipao" lasts 30 frames.
    board->addEffectToPos("qipao", engine::Vec2(2, 2));
    ASSERT_EQ(board->effectBox->getChildrenCount(), 1);
    auto* effect = static_cast<mMapEffect*>(board->effectBox->getChildren()[0].get());
    ASSERT_FALSE(effect->getArmature()->isStandIn());
    // The two steps bracket the end of the movement: the effect is still there at 0.4 seconds and
    // gone by 0.6, so removal follows the movement's length.
    step(0.4f);
    EXPECT_EQ(board->effectBox->getChildrenCount(), 1);
    step(0.2f);
    EXPECT_EQ(board->effectBox->getChildrenCount(), 0);
}
