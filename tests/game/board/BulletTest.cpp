// Projectiles on a board: decoration, arrival effects, the owner's list and the rocket.
#include <gtest/gtest.h>

#include "BulletTestSupport.h"
#include "board/mBulletArray.h"
#include "board/mBulletKinds.h"
#include "board/mMapBuff.h"

namespace {

using BulletTest = BulletBoardTest;

// Launches a cell-bound projectile from the board's corner into the effect box.
template <class T>
engine::RefPtr<T> launch(mMapBase* board, engine::Vec2 cell, mBulletArray& owner) {
    // The projectile goes to two places: the effect box, so that its flight runs, and the owner's
    // list, which takes it away when it is done. It starts at (0, 0), the point from which the
    // tests work out flight times.
    auto bullet = T::create();
    bullet->setMap(board);
    bullet->setPosition(0, 0);
    bullet->setTargetPos(cell);
    owner.add(bullet.get());
    board->effectBox->addChild(bullet.get());
    return bullet;
}

// Ticks the owner's list with the frames until it is empty (or the time is up).
void flyOut(BulletBoardTest& t, mBulletArray& owner, float limit = 3) {
    // Frames come first and the list's tick second, so a projectile that finishes in a frame is
    // dropped in that same round. Running out of time is not reported; callers check the list or
    // the board.
    for (float s = 0; s < limit && !owner.empty(); s += 1.0f / 60) {
        t.run(1.0f / 60);
        owner.tick(1.0f / 60);
    }
}

TEST_F(BulletTest, DecorationIsMadeAtTheFirstTickAndGoesWithTheProjectile) {
    mBulletArray owner;
    auto bullet = launch<mBulletForAddNum>(board.get(), {2, 2}, owner);
    // Creating and adding a projectile makes no body. The first tick does, which leaves time to
    // give it another picture or none.
    EXPECT_EQ(bullet->body, nullptr);
    bullet->tick(1.0f / 60);
    ASSERT_NE(bullet->body, nullptr);
    ASSERT_TRUE(bullet->tail);
    // The tail hangs in the effect box next to the projectile and not under it, so removing the
    // projectile does not take it along by itself. At order -1 it is drawn below siblings of order
    // 0.
    EXPECT_EQ(bullet->tail->getParent(), board->effectBox);
    EXPECT_EQ(bullet->tail->getLocalZOrder(), -1);
    EXPECT_TRUE(bullet->smoke);
    // Removed before it arrives (the level ends): the tail goes too, nothing is applied.
    bullet->removeFromParent();
    EXPECT_EQ(bullet->tail->getParent(), nullptr);
}

TEST_F(BulletTest, HiddenBodyRefusesANodeAndMakesNoDefault) {
    auto bullet = mBulletForCross::create();
    // Hiding has to come before the picture is offered and before the first tick, because those
    // are the two points where a body could appear.
    bullet->setBodyVistable(false);
    auto picture = engine::Node::create();
    bullet->setBodySprite(picture.get());
    board->effectBox->addChild(bullet.get());
    bullet->tick(1.0f / 60);
    EXPECT_EQ(bullet->body, nullptr);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_TRUE(bullet->tail);  // the beams still draw their streak
}

TEST_F(BulletTest, CurvedFlightArrivesPausesAndIsDone) {
    mBulletArray owner;
    mMapItem* piece = put(1, 4, 0);
    piece->isTargetPiece = true;
    auto bullet = launch<mBulletForAddNum>(board.get(), {4, 0}, owner);
    const mBullet::Flight f = mBullet::planCurvedFlight({0, 0}, board->cellCentre({4, 0}), 1.0f);
    // The planner gives the length of this very flight, and 0.05 s more makes sure it has arrived.
    // The effect is applied at once, but the projectile stays in the list, hidden, until the pause
    // is over.
    run(f.duration + 0.05f);
    EXPECT_FALSE(bullet->isVisible());
    EXPECT_EQ(piece->getAddNum(), 2);
    EXPECT_FALSE(bullet->isDone);
    run(mBullet::kPauseAfterArrival);
    EXPECT_TRUE(bullet->isDone);
    // A tick of zero seconds still drops what is done, and it returns the number of projectiles
    // left.
    EXPECT_EQ(owner.tick(0), 0u);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_TRUE(logged("dead"));
}

TEST_F(BulletTest, SecondUseAddsToTheFlyingOnes) {
    mBulletArray owner;
    put(2, 1, 1);
    put(2, 3, 3);
    auto first = launch<mBulletForAddNum>(board.get(), {1, 1}, owner);
    // The shortest curved flight takes half a second, so the first projectile is still on its way
    // when the second joins the list.
    run(0.2f);
    auto second = launch<mBulletForAddNum>(board.get(), {3, 3}, owner);
    EXPECT_EQ(owner.size(), 2u);
    EXPECT_EQ(owner.at(0), first.get());
    flyOut(*this, owner);
    EXPECT_TRUE(owner.empty());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(BulletTest, ArrivalActsOnWhateverPieceIsInTheCellNow) {
    mBulletArray owner;
    mMapItem* aimed = put(3, 2, 2);
    auto bullet = launch<mBulletForBoss>(board.get(), {2, 2}, owner);
    // The piece aimed at is replaced during the flight; the newcomer is frozen.
    auto newcomer = mMapItem::createByID(4);
    // The projectile was given a cell and not a piece, so it looks up who is there when it lands.
    board->replaceItemByItem(aimed, newcomer.get());
    flyOut(*this, owner);
    EXPECT_TRUE(newcomer->isFrozen);
    EXPECT_FALSE(aimed->isFrozen);
    // Freezing is recorded twice, on the piece and as a lock bit on its cell.
    EXPECT_TRUE(board->getCell(2, 2) & CELL_LOCKED);
}

TEST_F(BulletTest, BossProjectileTurnsPiecesIntoItsCarriedId) {
    struct Case {
        int carried;
        int expectedId;
        bool selectable;
    };
    // Each row gives the carried id, the id found afterwards and whether the player may select the
    // new piece. A carried 14 makes a ghost, the one kind here that can't be selected.
    const Case cases[] = {{5, 5, true}, {9, 9, true}, {19, 19, true}, {14, 14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        mMapItem* old = put(1, 0, 0);
        mBulletArray owner;
        auto bullet = mBulletForBoss::create();
        // The default 20 freezes a piece instead of replacing it, so the id has to be set before
        // the landing.
        EXPECT_EQ(bullet->carriedId, 20);
        bullet->setMap(board.get());
        bullet->carriedId = c.carried;
        bullet->setTargetPos({0, 0});
        owner.add(bullet.get());
        board->effectBox->addChild(bullet.get());
        flyOut(*this, owner);
        mMapItem* now = board->getItemByPos({0, 0});
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, old);
        EXPECT_TRUE(old->isCollected);
        EXPECT_EQ(now->index, c.expectedId);
        EXPECT_EQ(now->canSelect, c.selectable);
        if (c.carried == 14) {
            EXPECT_NE(dynamic_cast<mMapItem_Ghost*>(now), nullptr);
        }
        // Both pieces go and the cell is set back to plain playable, so that the next row starts
        // on an empty cell.
        now->removeFromParent();
        old->removeFromParent();
        board->setCell(0, 0, CELL_PLAYABLE);
    }
    EXPECT_TRUE(logged("生成小鬼"));
}

TEST_F(BulletTest, EmptyCellOnlyHides) {
    mBulletArray owner;
    auto addNum = launch<mBulletForAddNum>(board.get(), {1, 1}, owner);
    auto boss = launch<mBulletForBoss>(board.get(), {2, 1}, owner);
    // The bit is set by hand, as if the cell had been picked as a target. The landing has to clear
    // it even with no piece there, or the cell would stay marked.
    board->addCellBits(3, 1, CELL_COLOR_TARGETED);
    auto colour = launch<mBulletForColorDestory>(board.get(), {3, 1}, owner);
    // Counted before the flight, to show that a landing on an empty cell creates no piece.
    const std::size_t pieces = board->itemBox->getChildren().size();
    flyOut(*this, owner);
    EXPECT_TRUE(owner.empty());
    EXPECT_FALSE(addNum->isVisible());
    EXPECT_FALSE(boss->isVisible());
    EXPECT_FALSE(colour->isVisible());
    EXPECT_EQ(board->itemBox->getChildren().size(), pieces);
    EXPECT_EQ(board->getCell(3, 1), CELL_PLAYABLE);  // the targeted bit is cleared
    EXPECT_EQ(board->getCell(2, 1), CELL_PLAYABLE);
}

TEST_F(BulletTest, ColorDestoryRemovesItsPieceAndLingersASecond) {
    mBulletArray owner;
    mMapItem* piece = put(2, 1, 3);
    board->addCellBits(1, 3, CELL_COLOR_TARGETED);
    auto bullet = launch<mBulletForColorDestory>(board.get(), {1, 3}, owner);
    const float flight = mBullet::planCurvedFlight({0, 0}, board->cellCentre({1, 3}), 1).duration;
    run(flight + 0.05f);
    EXPECT_TRUE(piece->isCollected);
    // The landing clears two bits together: the mark that the cell was targeted and the one that a
    // piece stands in it.
    EXPECT_EQ(board->getCell(1, 3) & (CELL_COLOR_TARGETED | CELL_OCCUPIED), 0u);
    // This is about 0.75 s after the arrival, past the usual pause of 0.6. The next 0.35 s bring
    // it to about 1.1, past the full second.
    run(0.7f);
    EXPECT_FALSE(bullet->isDone);  // 1.0 s, not 0.6 s
    run(0.35f);
    EXPECT_TRUE(bullet->isDone);
}

TEST_F(BulletTest, WinProjectileLeavesThePowerUpOfItsDraw) {
    const int kinds[] = {TileGID_BUFF_Cross, TileGID_BUFF_AddNum, TileGID_BUFF_ColorDestory};
    bool seen[3] = {};
    for (std::uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        mMapItem* piece = put(1, 2, 4);
        // Seeding twice with the same value lets the test see the draw in advance. It holds as
        // long as the projectile's choice of power-up is the first number taken after the second
        // seeding. The loop tries new seeds until all three kinds have come up.
        mMath::seed(seed);
        const int draw = mMath::random(3);
        mMath::seed(seed);
        auto bullet = mBulletForWin::create();
        bullet->setMap(board.get());
        bullet->setPosition(590, 800);
        bullet->setTargetPos({2, 4});
        mBulletArray owner;
        owner.add(bullet.get());
        flyLayer->addChild(bullet.get());
        flyOut(*this, owner);
        mMapBuff* buff = board->getBuffByPos({2, 4});
        ASSERT_NE(buff, nullptr);
        EXPECT_EQ(buff->buffId, kinds[draw]);
        seen[draw] = true;
        buff->removeFromParent();
        piece->removeFromParent();
        // The cell is used again for the next seed, so it must not keep the bits of the piece or
        // the power-up.
        board->setCell(2, 4, CELL_PLAYABLE);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(BulletTest, AddStepAddsOneMove) {
    hud->setStep(0);
    auto bullet = mBulletForAddStep::create();
    bullet->setMap(board.get());
    bullet->setPosition(100, 60);
    flyLayer->addChild(bullet.get());
    // The action is started by hand. The move is added between 1.0 and 1.55 s, and the projectile
    // is done by 2.2 s without adding a second one.
    bullet->doAction();
    run(1.0f);
    EXPECT_EQ(hud->getStep(), 0);
    run(0.55f);
    EXPECT_EQ(hud->getStep(), 1);
    run(0.65f);
    EXPECT_TRUE(bullet->isDone);
    EXPECT_EQ(hud->getStep(), 1);
}

TEST_F(BulletTest, RocketWithoutBossGoesNowhere) {
    auto rocket = mBulletForRocket::create();
    ASSERT_NE(rocket->body, nullptr);  // its own picture
    rocket->setMap(board.get());
    flyLayer->addChild(rocket.get());
    EXPECT_EQ(mBulletForRocket::targetBoss(board.get()), nullptr);
    // Without a target the rocket refuses and marks itself done at once. It starts no action, so
    // nothing would finish it later.
    EXPECT_FALSE(rocket->doAction());
    EXPECT_TRUE(rocket->isDone);
    EXPECT_EQ(rocket->getNumberOfRunningActions(), 0);
    rocket->onGetTarget();  // arriving anyway does nothing either
    EXPECT_TRUE(host.achievements.empty());
}

TEST_F(BulletTest, RocketStunsTheBossForFiveSteps) {
    mMapBoss* target = makeBoss(1, 1, "20,1");
    auto rocket = mBulletForRocket::create();
    rocket->setMap(board.get());
    rocket->setPosition(100, 60);
    flyLayer->addChild(rocket.get());
    ASSERT_TRUE(rocket->doAction());
    run(1.05f);
    // The rocket takes 25 life and stuns for 5 steps, against 3 for an ordinary stun. Its damage
    // stays out of the turn's sum.
    EXPECT_FLOAT_EQ(target->bossLife, 75);
    EXPECT_EQ(target->bossStunTurns, 5);
    EXPECT_EQ(target->turnDamage, 0);
    // The rocket and the boss have different parents, so their positions can be compared in world
    // space and not directly.
    const engine::Vec2 at = rocket->convertToWorldSpace({0, 0});
    const engine::Vec2 bossAt = target->convertToWorldSpace({0, 0});
    EXPECT_NEAR(at.x, bossAt.x, 0.01);
    EXPECT_NEAR(at.y, bossAt.y, 0.01);
    // A beaten boss is not a target any more.
    target->bossLife = 0;
    // A hit of 0 takes no life but passes the empty life through the normal damage path, where the
    // boss is found beaten.
    target->hit(0);
    EXPECT_EQ(mBulletForRocket::targetBoss(board.get()), nullptr);
}

}  // namespace
