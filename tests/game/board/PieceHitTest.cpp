// What a piece does when it is hit, frozen, counted up or sent flying, on a small board
// built by hand.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapBuff.h"
#include "board/mMapHelp.h"
#include "board/mMapItemFly.h"
#include "board/mMapItemKinds.h"

namespace {

// A 5 by 5 board, every cell playable, with a story display of the given targets.
class PieceTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = makeBlankBoard(5, 5);
        setTargets({{1, 10}, {19, 3}});
        scene->addChild(board.get(), 1);
    }
    void TearDown() override {
        board.reset();
        BoardTest::TearDown();
    }
    void setTargets(const std::vector<_SingelTarget>& t) {
        mData::m_CurMode = Game_Type_Story;
        board->targets = t;
        board->gameUI = BoardHudHeadless::create(Game_Type_Story);
        board->gameUI->setData(t, 20, _BossData());
        scene->addChild(board->gameUI.get(), 2);
    }
    mMapItem* put(int id, int x, int y) {
        engine::RefPtr<mMapItem> item;
        if (isGhostId(id))
            item = mMapItem_Ghost::createByID(id);
        else if (isLittleId(id))
            item = mMapitem_Little::createByID(id);
        else if (id == TileGID_ITEM_Gun)
            item = mMapitem_Gun::createByID(id);
        else
            item = mMapItem::createByID(id);
        board->addItemToBox(engine::Vec2(x, y), item.get());
        return item.get();
    }
    CellBits cell(int x, int y) const { return board->getCell(x, y); }
    BoardTargetCounter* counter(std::size_t i) const { return board->gameUI->getTargetNodes()[i]; }

    engine::RefPtr<mMapBase> board;
};

}  // namespace

TEST_F(PieceTest, BlockerChainLosesOneLayerPerHit) {
    mMapItem* first = put(19, 2, 2);
    EXPECT_EQ(cell(2, 2) & (CELL_LOCKED | CELL_ID_MASK), CELL_LOCKED | 19);
    first->hitBy(nullptr);
    // 19 is replaced by a new 25 in the same cell; the old one waits to be scored.
    EXPECT_TRUE(first->isCollected);
    EXPECT_EQ(first->getTag(), mMapBase::kReplacedTag);
    mMapItem* second = board->getItemByPos(engine::Vec2(2, 2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 25);
    EXPECT_EQ(second->scoreValue, 150);
    EXPECT_EQ(cell(2, 2) & (CELL_LOCKED | CELL_OCCUPIED | CELL_ID_MASK),
              CELL_LOCKED | CELL_OCCUPIED | 25);
    second->hitBy(nullptr);
    // Held: the board lets a collected piece go once it has been scored.
    engine::RefPtr<mMapItem> last(board->getItemByPos(engine::Vec2(2, 2)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->index, 26);
    EXPECT_TRUE(last->isTargetPiece);  // the last layer counts for a target of 19
    // The last layer frees the cell and flies to the counter of 19.
    last->hitBy(nullptr);
    EXPECT_EQ(cell(2, 2), CELL_PLAYABLE);
    EXPECT_TRUE(last->isFlying);
    EXPECT_EQ(last->scoreValue, 300);
    EXPECT_EQ(last->targetNode.get(), counter(1));
    EXPECT_EQ(last->getPos(), engine::Vec2(-1, -1));
    EXPECT_EQ(board->getItemByPos(engine::Vec2(2, 2)), nullptr);
    ASSERT_EQ(flyLayer->getChildrenCount(), 1);
    step(2.0f);
    EXPECT_EQ(flyLayer->getChildrenCount(), 0);
    EXPECT_TRUE(last->isCollected);
    EXPECT_EQ(counter(1)->getCollected(), 1);
}

TEST_F(PieceTest, LastLayerThatIsNoTargetIsCollectedAndTellsTheTutorial) {
    setTargets({{1, 10}});
    auto help = mMapHelp::create();
    board->addChild(help.get(), 9999);
    board->help = help.get();
    mMapItem* blocker = put(26, 3, 1);
    blocker->hitBy(nullptr);
    EXPECT_TRUE(blocker->isCollected);
    EXPECT_FALSE(blocker->isFlying);
    ASSERT_FALSE(help->getEvents().empty());
    EXPECT_EQ(help->getEvents().back().kind, 0);
    EXPECT_EQ(help->getEvents().back().cell, engine::Vec2(3, 1));
}

TEST_F(PieceTest, HitTableByKind) {
    const struct {
        int id;
        int hitter;   // 0: no hitter
        int becomes;  // the id in the cell afterwards
        int hitCount;
    } cases[] = {
        {3, 0, 3, 1},                    // colours count the hit for the next wave
        {3, 5, 3, 1},    {24, 2, 2, 0},  // a diamond takes the hitter's colour
        {24, 9, 3, 0},                   // ... a little piece's colour
        {24, 0, 24, 0},                  // no hitter: stays
        {24, 19, 24, 0},                 // any other hitter: stays
        {8, 1, 8, 0},                    // little pieces, guns and the key shrug hits off
        {23, 1, 23, 0},  {27, 1, 27, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " hit by " << c.hitter);
        board->itemBox->removeAllChildren();
        board->grid.fill(0);
        mMapItem* hitter = c.hitter ? put(c.hitter, 0, 0) : nullptr;
        mMapItem* item = put(c.id, 2, 2);
        item->hitBy(hitter);
        EXPECT_EQ(static_cast<int>(cell(2, 2) & CELL_ID_MASK), c.becomes);
        EXPECT_EQ(board->getItemByPos(engine::Vec2(2, 2))->index, c.becomes);
        EXPECT_EQ(item->hitCount, c.hitCount);
        EXPECT_EQ(item->isCollected, c.becomes != c.id);
    }
}

TEST_F(PieceTest, GhostIsStunnedByOneHitAndKilledByTheNext) {
    auto* ghost = static_cast<mMapItem_Ghost*>(put(14, 1, 1));
    EXPECT_EQ(ghost->scoreValue, 50);
    EXPECT_EQ(ghost->addNumLabel, nullptr);
    ghost->hitBy(nullptr);
    EXPECT_TRUE(ghost->isStun());
    EXPECT_EQ(board->score, 50);
    EXPECT_TRUE(logged("打到小鬼了 打晕"));
    EXPECT_EQ(cell(1, 1) & CELL_ID_MASK, 14u);
    ghost->hitBy(nullptr);
    EXPECT_TRUE(logged("打到小鬼了 打死"));
    EXPECT_EQ(cell(1, 1) & (CELL_ID_MASK | CELL_OCCUPIED | CELL_LOCKED), 0u);
    EXPECT_TRUE(ghost->isCollected);
}

TEST_F(PieceTest, GhostHitActsOnTheGhostThatWasHit) {
    // A ghost that has left its cell: another piece now carries the tag of that cell.
    auto* ghost = static_cast<mMapItem_Ghost*>(put(13, 1, 1));
    ghost->setTag(-5);
    mMapItem* other = put(2, 1, 1);
    ghost->hitBy(nullptr);
    EXPECT_TRUE(ghost->isStun());
    EXPECT_FALSE(other->isCollected);
    EXPECT_EQ(other->hitCount, 0);
}

TEST_F(PieceTest, FreezingLocksOnceAndFreeingScoresAndUnlocks) {
    mMapItem* item = put(2, 1, 2);
    item->setFreeze(false);  // never frozen: nothing happens
    EXPECT_EQ(board->score, 0);
    EXPECT_TRUE(host.achievements.empty());
    item->setFreeze(true);
    item->setFreeze(true);
    EXPECT_TRUE(item->isFrozen);
    EXPECT_TRUE(cell(1, 2) & CELL_LOCKED);
    ASSERT_NE(item->iceSprite, nullptr);
    int ice = 0;
    for (const auto& child : item->getChildren()) ice += child.get() == item->iceSprite;
    EXPECT_EQ(ice, 1);
    item->setFreeze(false);
    EXPECT_FALSE(item->isFrozen);
    EXPECT_FALSE(cell(1, 2) & CELL_LOCKED);
    EXPECT_EQ(item->iceSprite, nullptr);
    EXPECT_EQ(board->score, 100);
    EXPECT_EQ(host.achievements, (std::vector<std::pair<int, int>>{{12, 1}}));
    EXPECT_EQ(board->effectBox->getChildrenCount(), 1);  // the thaw effect
}

TEST_F(PieceTest, AddNumTable) {
    const struct {
        int mode;
        int id;
        bool target, frozen, swapRun, marked;
        int ask;
        int addNum;  // afterwards
        bool labelShown;
        bool reported;
    } cases[] = {
        {Game_Type_Story, 1, true, false, false, false, 3, 3, true, true},
        {Game_Type_Story, 1, false, false, false, false, 3, 1, false, false},  // no target
        {Game_Type_Challenge, 1, false, false, false, false, 3, 3, true, true},
        {Game_Type_Story, 1, true, true, false, false, 3, 1, false, false},   // frozen
        {Game_Type_Story, 1, true, false, true, false, 3, 1, false, false},   // of the swap's runs
        {Game_Type_Story, 7, true, false, false, false, 3, 1, false, false},  // only colours
        {Game_Type_Story, 1, true, false, false, false, 1, 1, false, false},  // unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " id " << c.id << " ask " << c.ask);
        board->itemBox->removeAllChildren();
        host.achievements.clear();
        setTargets({{c.id, 10}});
        mData::m_CurMode = c.mode;
        mMapItem* item = put(c.id, 2, 2);
        item->isTargetPiece = c.target;
        if (c.frozen) item->setFreeze(true);
        item->isInSwapRun = c.swapRun;
        item->isBuffMarked = c.marked;
        host.achievements.clear();
        item->setAddNum(c.ask);
        EXPECT_EQ(item->getAddNum(), c.addNum);
        if (item->addNumLabel) {
            EXPECT_EQ(item->addNumLabel->isVisible(), c.labelShown);
        }
        EXPECT_EQ(!host.achievements.empty(), c.reported);
        if (c.reported) {
            EXPECT_EQ(host.achievements.back(), std::make_pair(33, c.addNum));
        }
    }
}

TEST_F(PieceTest, AddNumOfOneOnAMarkedPieceOnlyClearsTheMark) {
    mMapItem* item = put(1, 2, 2);
    item->setAddNum(4);
    item->isBuffMarked = true;
    item->setAddNum(1);
    EXPECT_EQ(item->getAddNum(), 4);
    EXPECT_FALSE(item->isBuffMarked);
    item->setAddNum(1);
    EXPECT_EQ(item->getAddNum(), 1);
    EXPECT_FALSE(item->addNumLabel->isVisible());
}

TEST_F(PieceTest, TargetPieceWithoutCounterIsCollectedAtOnceWithDoubleScore) {
    mMapItem* item = put(5, 2, 2);
    item->isTargetPiece = true;
    item->fly();
    EXPECT_TRUE(item->isCollected);
    EXPECT_EQ(item->scoreValue, 100);
    EXPECT_EQ(flyLayer->getChildrenCount(), 0);
}

namespace {

// A piece taken off the grid for its flight: flying, hidden, drawn over the others and
// tagged as flying.
void expectOffTheGridForItsFlight(const mMapItem& item) {
    EXPECT_TRUE(item.isFlying);
    EXPECT_FALSE(item.isVisible());
    EXPECT_EQ(item.getLocalZOrder(), 99);
    EXPECT_EQ(item.getTag(), mMapItem::kFlyingTag);
}

}  // namespace

TEST_F(PieceTest, FlightAddsThePiecesCountToItsCounter) {
    engine::RefPtr<mMapItem> item(put(1, 2, 2));  // held past its scoring
    item->setAddNum(3);
    board->removeItem_pre(item.get(), false);
    EXPECT_EQ(cell(2, 2), CELL_PLAYABLE);
    expectOffTheGridForItsFlight(*item);
    step(2.0f);
    EXPECT_TRUE(item->isCollected);
    EXPECT_EQ(counter(0)->getCollected(), 3);
}

TEST_F(PieceTest, UnseenFlightLeavesTheGridAsASeenOneAndCountsAtOnce) {
    // Headless logic-only play: no scene to fly over, so the count lands with the take-off.
    host.flyLayer = nullptr;
    board->setLogicOnly(true);
    engine::RefPtr<mMapItem> item(put(1, 2, 2));  // held past its scoring
    item->setAddNum(3);
    board->removeItem_pre(item.get(), false);
    EXPECT_EQ(cell(2, 2), CELL_PLAYABLE);
    expectOffTheGridForItsFlight(*item);
    EXPECT_EQ(item->targetNode.get(), counter(0));
    EXPECT_TRUE(item->isCollected);
    EXPECT_EQ(counter(0)->getCollected(), 3);
    EXPECT_EQ(flyLayer->getChildrenCount(), 0);
}

TEST_F(PieceTest, KeyFliesToTheScreenCentreAndCountsNothing) {
    engine::RefPtr<mMapItem> key(put(27, 2, 2));  // held past its scoring
    board->removeItem_pre(key.get(), false);
    ASSERT_EQ(flyLayer->getChildrenCount(), 1);
    auto* copy = static_cast<mMapItemFly*>(flyLayer->getChildren()[0].get());
    step(1.5f);
    EXPECT_EQ(copy->getPosition(),
              engine::Vec2(static_cast<float>(mData::m_WIDTH / 2 - 10), mData::m_HEIGHT / 2.0f));
    step(2.0f);
    EXPECT_TRUE(key->isCollected);
    EXPECT_EQ(flyLayer->getChildrenCount(), 0);
    EXPECT_EQ(counter(0)->getCollected(), 0);
}

namespace {

class FakeBoss : public BoardBoss {
public:
    float getBossLife() const override { return life; }
    bool isBigFace() const override { return false; }
    engine::Vec2 getStartPos() const override { return {300, 100}; }
    void hit(int n) override { hits += n; }
    float life = 100;
    int hits = 0;
};

class BossHud : public BoardHudHeadless {
public:
    BoardBoss* getBoss() const override { return boss.get(); }
    engine::RefPtr<FakeBoss> boss;
};

}  // namespace

TEST_F(PieceTest, WhileTheBossLivesTargetPiecesFlyToTheBoss) {
    auto hud = engine::makeRef<BossHud>(Game_Type_Story);
    hud->boss = engine::makeRef<FakeBoss>();
    hud->setData({{1, 10}}, 20, _BossData());
    hud->getTop()->addChild(hud->boss.get());
    scene->addChild(hud.get(), 2);
    board->gameUI = hud;
    mMapItem* item = put(1, 2, 2);
    item->isTargetPiece = true;
    item->setAddNum(2);
    item->fly();
    EXPECT_EQ(item->targetNode.get(), hud->boss.get());
    step(2.0f);
    EXPECT_EQ(hud->boss->hits, 2);
    EXPECT_EQ(hud->getTargetNodes()[0]->getCollected(), 0);
    EXPECT_EQ(hud->boss->getPosition(), engine::Vec2(300, 100));
    EXPECT_TRUE(logged("Move X=300.000000,Y=120.000000"));
    // A defeated boss sends pieces to their counters again.
    hud->boss->life = 0;
    mMapItem* next = put(1, 3, 3);
    next->isTargetPiece = true;
    next->fly();
    EXPECT_EQ(next->targetNode.get(), hud->getTargetNodes()[0]);
}

TEST_F(PieceTest, RemovalHitsFreeNeighboursAndStartsThePowerUpBeneath) {
    mMapItem* removed = put(2, 2, 2);
    mMapItem* above = put(3, 2, 1);
    mMapItem* below = put(19, 2, 3);
    mMapItem* left = put(4, 1, 2);
    mMapItem* right = put(5, 3, 2);
    right->setFreeze(true);
    auto buff = mMapBuff_ColorDestory::createByID(33);
    board->addBuffToBox(engine::Vec2(2, 2), buff.get());
    board->isStable = true;
    board->removeItem_pre(removed, true);
    EXPECT_EQ(above->hitCount, 1);
    EXPECT_EQ(left->hitCount, 1);
    EXPECT_EQ(right->hitCount, 0);  // frozen neighbours are skipped
    EXPECT_TRUE(logged("冻着"));
    EXPECT_EQ(board->getItemByPos(engine::Vec2(2, 3))->index, 25);  // the blocker lost a layer
    EXPECT_TRUE(below->isCollected);
    EXPECT_TRUE(removed->isCollected);
    EXPECT_EQ(cell(2, 2), CELL_PLAYABLE);
    EXPECT_TRUE(buff->isPending);
    EXPECT_EQ(buff->buffColor, 2);
    EXPECT_TRUE(board->isBuffRunning);
    EXPECT_FALSE(board->isStable);
    // A frozen piece is only freed by its removal.
    board->removeItem_pre(right, true);
    EXPECT_FALSE(right->isFrozen);
    EXPECT_FALSE(right->isCollected);
    EXPECT_EQ(cell(3, 2) & CELL_ID_MASK, 5u);
}

TEST_F(PieceTest, AWaveCountsItsHitsAndCollectsTheKeysStandingOnAnExit) {
    // A run of 2s in row 2 with a target 1 above its left end and a key above and below
    // its middle; only the upper key stands on an exit.
    for (int x = 1; x <= 3; ++x) put(2, x, 2);
    mMapItem* one = put(1, 1, 1);
    engine::RefPtr<mMapItem> exitKey(put(TileGID_ITEM_Key, 2, 1));
    engine::RefPtr<mMapItem> keptKey(put(TileGID_ITEM_Key, 2, 3));
    board->addCellBits(2, 1, CELL_KEY_EXIT);
    const int keysBefore = mData::m_Key;
    board->needCheckDelete = true;
    ASSERT_TRUE(board->checkDelete());
    EXPECT_EQ(one->getAddNum(), 2);
    EXPECT_EQ(one->hitCount, 0);
    EXPECT_TRUE(exitKey->isFlying);
    EXPECT_FALSE(keptKey->isFlying || keptKey->isCollected);
    EXPECT_EQ(mData::m_Key, keysBefore + 1);
}
