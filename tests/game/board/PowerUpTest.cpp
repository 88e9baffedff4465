// Power-ups on a board drawn as a picture: what each kind marks and shoots at, the cross
// removal's table, and how long a fired power-up keeps the power-up phase open. The turn
// cycle is off; the tests tick the fired power-ups as its power-up phase would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardPicture.h"
#include "board/mBulletKinds.h"
#include "board/mMapBuff.h"
#include "board/mMapSpecial.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class PowerUpTest : public BoardTest {
protected:
    void TearDown() override {
        if (board) board->removeFromParent();
        board.reset();
        BoardTest::TearDown();
    }
    mMapBase& make(const Picture& p, std::vector<_SingelTarget> targets = {}) {
        board = makePictureBoard(p, 10, Game_Type_Story, std::move(targets));
        board->unschedule("tick");
        scene->addChild(board.get(), 1);
        return *board;
    }
    mMapBuff* lay(engine::RefPtr<mMapBuff> buff, int x, int y) {
        board->addBuffToBox(engine::Vec2(x, y), buff.get());
        return buff.get();
    }
    mMapItem* at(int x, int y) const { return board->getItemByPos(engine::Vec2(x, y)); }
    // Frames with the power-up phase's tick; the seconds until nothing fired still ran.
    float runBuffs(float limit = 5) {
        float t = 0;
        for (; t < limit; t += kFrame) {
            engine::Director::getInstance().step(kFrame);
            if (!board->checkBuffRunning(kFrame)) break;
        }
        return t;
    }
    std::set<std::pair<int, int>> targetsOf(const mMapBuff& buff) const {
        std::set<std::pair<int, int>> out;
        for (const auto& b : buff.bullets)
            out.emplace(static_cast<int>(b->getTargetPos().x),
                        static_cast<int>(b->getTargetPos().y));
        return out;
    }

    engine::RefPtr<mMapBase> board;
};

// Colour 2 on a checkerboard; no runs.
const Picture kChecker = {"2121", "1212", "2121"};

TEST_F(PowerUpTest, ColourDestroyNeverAimsTwiceAtOnePiece) {
    make(kChecker);
    at(2, 2)->setFreeze(true);  // frozen: not aimed at, stays
    mMapBuff* first = lay(mMapBuff_ColorDestory::createByID(33), 0, 0);
    mMapBuff* second = lay(mMapBuff_ColorDestory::createByID(33), 3, 1);
    first->start(2);
    second->start(8);  // a little piece of colour 2 stands for colour 2
    board->runBuff();

    // Five free pieces of colour 2, each aimed at once, all by the first.
    const std::set<std::pair<int, int>> free2 = {{0, 0}, {2, 0}, {1, 1}, {3, 1}, {0, 2}};
    EXPECT_EQ(first->bullets.size(), 5u);
    EXPECT_EQ(targetsOf(*first), free2);
    EXPECT_TRUE(second->bullets.empty());
    for (const auto& [x, y] : free2) EXPECT_TRUE(board->getCell(x, y) & CELL_COLOR_TARGETED);

    // A third fired while the first ones fly skips them too.
    mMapBuff* third = lay(mMapBuff_ColorDestory::createByID(33), 1, 0);
    third->start(2);
    board->runBuff();
    EXPECT_TRUE(third->bullets.empty());

    runBuffs();
    for (const auto& [x, y] : free2) {
        EXPECT_EQ(at(x, y), nullptr) << x << "," << y;
        EXPECT_FALSE(board->getCell(x, y) & CELL_COLOR_TARGETED) << x << "," << y;
    }
    ASSERT_NE(at(2, 2), nullptr);
    EXPECT_EQ(at(2, 2)->index, 2);
    EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
}

TEST_F(PowerUpTest, ColourDestroyActsOnTheColourItWasStartedWith) {
    const struct {
        int startColour;
        int removed;  // the colour that goes, 0 for nothing
    } cases[] = {{1, 1}, {7, 1}, {2, 2}, {13, 0}, {24, 0}, {19, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startColour);
        make(kChecker);
        mMapBuff* buff = lay(mMapBuff_ColorDestory::createByID(33), 1, 0);
        buff->start(c.startColour);
        int marked = 0;
        for (const auto& node : board->itemBox->getChildren())
            marked += static_cast<mMapItem*>(node.get())->isBuffMarked ? 1 : 0;
        EXPECT_EQ(marked, c.removed ? 6 : 0);
        board->runBuff();
        EXPECT_EQ(buff->bullets.size(), c.removed ? 6u : 0u);
        EXPECT_FALSE(buff->isVisible());
        runBuffs();
        int left = 0;
        for (const auto& node : board->itemBox->getChildren())
            left += static_cast<mMapItem*>(node.get())->isCollected ? 0 : 1;
        EXPECT_EQ(left, c.removed ? 6 : 12);
        // Fired with nothing to do, it is gone at the next check.
        EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
        board->removeFromParent();
    }
}

TEST_F(PowerUpTest, AddNumMarksEveryPieceOfItsTargetButShootsOnlyFreeOnes) {
    // Colour 3 and colour 5 pieces; (0, 0) is frozen, (2, 1) is already collected.
    const Picture kThreesAndFives = {"353", "535", "353"};
    const struct {
        int startColour;
        std::vector<_SingelTarget> targets;
        int actsOn;  // 0: nothing
    } cases[] = {
        {9, {{3, 20}}, 3},           // little 3 stands for 3, a target
        {3, {{3, 20}, {5, 20}}, 3},  // a target itself
        {9, {{5, 20}}, 5},           // 3 is no target: the only target on the board
        {1, {{6, 20}}, 0},           // no target on the board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startColour);
        make(kThreesAndFives, c.targets);
        at(0, 0)->setFreeze(true);
        mMapItem* gone = at(2, 1);
        gone->isCollected = true;
        mMapBuff* buff = lay(mMapBuff_AddNum::createByID(31), 1, 1);
        buff->start(c.startColour);
        EXPECT_EQ(buff->buffColor, c.actsOn ? c.actsOn : -1);
        std::size_t free = 0;
        for (const auto& node : board->itemBox->getChildren()) {
            auto* item = static_cast<mMapItem*>(node.get());
            EXPECT_EQ(item->isBuffMarked, item->index == c.actsOn);
            if (item->index == c.actsOn && mMapBuff::isFree(item)) ++free;
        }
        board->runBuff();
        EXPECT_EQ(buff->bullets.size(), free);
        runBuffs();
        for (const auto& node : board->itemBox->getChildren()) {
            auto* item = static_cast<mMapItem*>(node.get());
            const bool shot = item->index == c.actsOn && mMapBuff::isFree(item);
            EXPECT_EQ(item->getAddNum(), shot ? 2 : 1)
                << item->getPos().x << "," << item->getPos().y;
        }
        EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
        board->removeFromParent();
    }
}

TEST_F(PowerUpTest, AStartedPowerUpKeepsItsFirstColour) {
    make(kChecker);
    mMapBuff* buff = lay(mMapBuff_ColorDestory::createByID(33), 1, 0);
    ASSERT_TRUE(buff->glow);
    buff->start(2);
    EXPECT_FALSE(buff->glow);  // the glow goes at start
    buff->start(1);
    EXPECT_EQ(buff->buffColor, 2);
    board->runBuff();
    EXPECT_FALSE(buff->isPending);
    EXPECT_FALSE(buff->isWait());
    EXPECT_EQ(buff->getTag(), -999);
    buff->start(1);  // after firing as well
    EXPECT_FALSE(buff->isPending);
    EXPECT_EQ(buff->buffColor, 2);
}

// The cross at (2, 2). Column 2: diamond, little piece, the cross's own piece, ghost,
// frozen little piece. Row 2: blocker, frozen colour piece, the cross's piece, key, colour.
const Picture kCross = {"66D66", "66a66", "B41k5", "66g66", "66b66"};

TEST_F(PowerUpTest, CrossRemovesHitsAndFreesByItsTable) {
    make(kCross);
    at(1, 2)->setFreeze(true);
    at(2, 4)->setFreeze(true);
    // Sticks: across the column (hit), along it (left alone), across the row (hit), along
    // it (left alone); a whole stick cracks, a cracked one breaks.
    const auto stick = [this](int id, int x, int y, float rotation) {
        auto s = mMapSpecial::createByID(id);
        s->setRotation(rotation);
        EXPECT_TRUE(board->addSpecialToBox(engine::Vec2(x, y), s.get()));
    };
    stick(TileGID_SPECIAL_Stick, 2, 3, 0);           // wall below (2, 2)
    stick(TileGID_SPECIAL_StickCracked, 2, 1, 180);  // wall below (2, 1)
    stick(TileGID_SPECIAL_Stick, 2, 4, 90);          // wall right of (2, 4): untouched
    stick(TileGID_SPECIAL_StickCracked, 3, 2, 90);   // wall right of (3, 2)
    stick(TileGID_SPECIAL_Stick, 0, 2, 0);           // wall below (0, 1): untouched

    board->removeCross(engine::Vec2(2, 2));
    EXPECT_TRUE(logged("删除十字"));

    EXPECT_EQ(at(2, 0), nullptr);  // the diamond goes (it flies to its counter)
    EXPECT_EQ(at(2, 2), nullptr);
    EXPECT_EQ(at(4, 2), nullptr);
    ASSERT_NE(at(2, 1), nullptr);  // a little piece stands
    EXPECT_EQ(at(2, 1)->index, 7);
    ASSERT_NE(at(2, 4), nullptr);  // a frozen little piece is freed and stands
    EXPECT_FALSE(at(2, 4)->isFrozen);
    ASSERT_NE(at(1, 2), nullptr);  // a frozen colour piece is freed and stands
    EXPECT_FALSE(at(1, 2)->isFrozen);
    EXPECT_FALSE(board->getCell(1, 2) & CELL_LOCKED);
    ASSERT_NE(at(0, 2), nullptr);  // the blocker loses a layer
    EXPECT_EQ(at(0, 2)->index, TileGID_ITEM_Layer2);
    ASSERT_NE(at(3, 2), nullptr);  // the key shrugs it off
    EXPECT_EQ(at(3, 2)->index, TileGID_ITEM_Key);
    ASSERT_NE(at(2, 3), nullptr);  // the ghost is hit, not removed
    EXPECT_TRUE(logged("打到小鬼了"));

    mMapSpecial* s23 = board->getStickByPos(engine::Vec2(2, 3));
    ASSERT_NE(s23, nullptr);
    EXPECT_EQ(s23->specialId, TileGID_SPECIAL_StickCracked);
    EXPECT_TRUE(board->getCell(2, 2) & CELL_WALL_BELOW);
    EXPECT_EQ(board->getStickByPos(engine::Vec2(2, 1)), nullptr);
    EXPECT_FALSE(board->getCell(2, 1) & (CELL_WALL_BELOW | CELL_STICK));
    EXPECT_EQ(board->getStickByPos(engine::Vec2(2, 4))->specialId, TileGID_SPECIAL_Stick);
    EXPECT_EQ(board->getStickByPos(engine::Vec2(3, 2)), nullptr);
    EXPECT_FALSE(board->getCell(3, 2) & (CELL_WALL_RIGHT | CELL_STICK));
    EXPECT_EQ(board->getStickByPos(engine::Vec2(0, 2))->specialId, TileGID_SPECIAL_Stick);

    // Nothing outside the row and column is touched, and nobody took a hit.
    for (const auto& node : board->itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        EXPECT_EQ(item->hitCount, 0);
        if (item->index == 6) {
            EXPECT_FALSE(item->isCollected);
        }
    }
    for (const auto& [type, value] : host.achievements) EXPECT_NE(type, 15);
}

TEST_F(PowerUpTest, CrossBeamsRunInFromTheEdgesAndHoldThePhaseForAboutASecond) {
    make(kChecker);
    mMapBuff* cross = lay(mMapBuff_Cross::createByID(32), 1, 1);
    cross->start(1);
    for (const auto& node : board->itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        EXPECT_EQ(item->isBuffMarked, item->getPos().x == 1 || item->getPos().y == 1);
    }
    board->runBuff();
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(at(3, 1), nullptr);
    ASSERT_NE(at(2, 2), nullptr);
    ASSERT_EQ(cross->bullets.size(), 4u);
    const engine::Vec2 p = board->cellCentre(engine::Vec2(1, 1));
    const engine::Vec2 starts[] = {{p.x, 3 * 68.0f}, {4 * 68.0f, p.y}, {p.x, 0}, {0, p.y}};
    for (int i = 0; i < 4; ++i) {
        mBullet* beam = cross->bullets[static_cast<std::size_t>(i)].get();
        EXPECT_NE(dynamic_cast<mBulletForCross*>(beam), nullptr);
        EXPECT_EQ(beam->getPosition(), starts[i]);
        EXPECT_FALSE(beam->bodyVisible);
        EXPECT_EQ(beam->getParent(), board->effectBox);
    }
    const float ran = runBuffs();
    EXPECT_NEAR(ran, mMapBuff::kBeamMove + mMapBuff::kBeamPause, 0.05f);
    EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
}

TEST_F(PowerUpTest, CrossesStartedTogetherFireOnceEach) {
    // Both lie in row 0; the first one's row passes over the second one's piece.
    make(kChecker);
    mMapBuff* a = lay(mMapBuff_Cross::createByID(32), 0, 0);
    mMapBuff* b = lay(mMapBuff_Cross::createByID(32), 3, 0);
    a->start(2);
    b->start(1);
    board->runBuff();
    EXPECT_EQ(countLogged("删除十字"), 2);
    EXPECT_EQ(a->bullets.size(), 4u);
    EXPECT_EQ(b->bullets.size(), 4u);
}

TEST_F(PowerUpTest, TheDummyRunsHiddenForOneSecondAndTouchesNothing) {
    make(kChecker);
    mMapBuff* dummy = lay(mMapBuff_NoUse::createByID(), 1, 1);
    EXPECT_EQ(dummy->buffId, 31);
    dummy->start(2);
    for (const auto& node : board->itemBox->getChildren())
        EXPECT_FALSE(static_cast<mMapItem*>(node.get())->isBuffMarked);
    dummy->doBuff();
    EXPECT_FALSE(dummy->isVisible());
    ASSERT_EQ(dummy->bullets.size(), 1u);
    EXPECT_FALSE(dummy->bullets[0]->isVisible());
    EXPECT_NEAR(runBuffs(), mMapBuff::kNoUseTime, 0.05f);
    int left = 0;
    for (const auto& node : board->itemBox->getChildren())
        left += static_cast<mMapItem*>(node.get())->isCollected ? 0 : 1;
    EXPECT_EQ(left, 12);
}

TEST_F(PowerUpTest, OnALogicOnlyBoardEveryKindIsDoneWithinItsFiring) {
    make(kChecker, {{1, 20}});
    board->setLogicOnly(true);
    mMapItem* one = at(1, 0);
    mMapBuff* add = lay(mMapBuff_AddNum::createByID(31), 1, 0);
    mMapBuff* colour = lay(mMapBuff_ColorDestory::createByID(33), 0, 0);
    mMapBuff* cross = lay(mMapBuff_Cross::createByID(32), 3, 2);
    mMapBuff* dummy = lay(mMapBuff_NoUse::createByID(), 2, 1);
    add->start(1);
    colour->start(2);
    cross->start(1);
    dummy->start(1);
    board->runBuff();
    EXPECT_EQ(one->getAddNum(), 2);                            // the 31's shot landed
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, 2), nullptr);  // the 32's row
    int twos = 0;
    for (const auto& node : board->itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (item->index == 2 && !item->isCollected) ++twos;
    }
    EXPECT_EQ(twos, 0);  // the 33's shots landed
    // Every shot landed with no projectile built, and each kind still runs until the next
    // tick, as it would while its landed projectiles wait to be dropped.
    EXPECT_EQ(board->effectBox->getChildrenCount(), 0);
    for (mMapBuff* buff : {add, colour, cross, dummy}) {
        EXPECT_TRUE(buff->bullets.empty());
        EXPECT_TRUE(buff->isRunning());
    }
    EXPECT_EQ(add->landedShots, 6);  // one at every free 1
    EXPECT_EQ(colour->landedShots, 6);
    EXPECT_EQ(cross->landedShots, 4);
    EXPECT_EQ(dummy->landedShots, 1);
    EXPECT_FALSE(board->checkBuffRunning(0));
    EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
}

TEST_F(PowerUpTest, TurningLogicOnlyDropsTheGlowsOfPowerUpsAlreadyLaid) {
    make(kChecker, {{1, 20}});
    mMapBuff* cross = lay(mMapBuff_Cross::createByID(32), 3, 2);
    ASSERT_GT(board->glowBox->getChildrenCount(), 0);  // a glow, and a sparkle if it loaded
    board->setLogicOnly(true);
    EXPECT_EQ(board->glowBox->getChildrenCount(), 0);
    EXPECT_EQ(board->getActionManager().getNumberOfRunningActionsInTarget(cross->glow.get()), 0);
    // The power-up itself stays and still fires.
    cross->start(1);
    board->runBuff();
    EXPECT_EQ(at(0, 2), nullptr);
    EXPECT_EQ(cross->glow, nullptr);
}

TEST_F(PowerUpTest, ALogicOnlyFiringEndsAsTheAnimatedOneDoesOnceItsShotsLanded) {
    // Colours 1 and 2 around a frozen 2 and a blocker, so that every kind meets a piece it
    // must leave alone.
    const Picture kBoard = {"21212", "12B21", "21212", "12121"};
    const struct {
        const char* kind;
        engine::RefPtr<mMapBuff> (*make)();
        int x, y, colour;
        bool touchesPieces;
    } kinds[] = {
        {"31", [] { return mMapBuff_AddNum::createByID(31); }, 1, 0, 1, true},
        {"32", [] { return mMapBuff_Cross::createByID(32); }, 2, 2, 1, true},
        {"33", [] { return mMapBuff_ColorDestory::createByID(33); }, 0, 0, 2, true},
        {"dummy", [] { return mMapBuff_NoUse::createByID(); }, 3, 1, 1, false},
    };
    struct Outcome {
        std::size_t shots = 0;
        bool running = false;  // right after the firing
        Picture picture;
        std::vector<int> counts;  // by cell, row by row; 0 where no piece stands
        int frozen = 0;
    };
    const auto fire = [&](const auto& k, bool logicOnly) {
        make(kBoard, {{1, 20}});
        board->setLogicOnly(logicOnly);
        at(4, 3)->setFreeze(true);
        mMapBuff* buff = lay(k.make(), k.x, k.y);
        buff->start(k.colour);
        board->runBuff();
        Outcome o;
        // A logic-only board builds no projectile: its shots are only counted, and what
        // they aimed at shows in what they changed.
        o.shots = buff->bullets.size() + static_cast<std::size_t>(buff->landedShots);
        o.running = buff->isRunning();
        runBuffs();
        EXPECT_FALSE(board->checkBuffRunning(0));
        o.picture = drawBoard(*board);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                mMapItem* item = at(x, y);
                o.counts.push_back(item ? item->getAddNum() : 0);
                o.frozen += item && item->isFrozen ? 1 : 0;
            }
        }
        board->removeFromParent();
        return o;
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const Outcome animated = fire(k, false);
        const Outcome logicOnly = fire(k, true);
        EXPECT_EQ(logicOnly.shots, animated.shots);
        EXPECT_EQ(logicOnly.running, animated.running);
        EXPECT_EQ(logicOnly.picture, animated.picture);
        EXPECT_EQ(logicOnly.counts, animated.counts);
        EXPECT_EQ(logicOnly.frozen, animated.frozen);
        const bool counted = std::any_of(animated.counts.begin(), animated.counts.end(),
                                         [](int n) { return n > 1; });
        EXPECT_EQ(animated.picture != kBoard || counted, k.touchesPieces);
    }
}

TEST_F(PowerUpTest, APowerUpUnderARemovedPieceStartsAndFiresInTheSameWave) {
    // Row 2 holds a run of three 4s; a 33 lies under the middle one, a 31 under a piece
    // that stays. (Runs are looked for inside the board's border.)
    make({"######", "#2323#", "#4441#", "#3232#", "######"}, {{3, 20}});
    mMapBuff* colour = lay(mMapBuff_ColorDestory::createByID(33), 2, 2);
    mMapBuff* add = lay(mMapBuff_AddNum::createByID(31), 4, 2);
    board->needCheckDelete = true;
    EXPECT_TRUE(board->checkDelete());
    EXPECT_TRUE(board->isBuffRunning);
    EXPECT_FALSE(colour->isWait());
    EXPECT_EQ(colour->buffColor, 4);
    EXPECT_TRUE(colour->bullets.empty());  // its colour left the board in the same wave
    EXPECT_TRUE(add->isWait());
    EXPECT_TRUE(add->glow);
}

}  // namespace
