// The boss: damage, stuns, anger, its attack schedule and projectiles, and the big face.
#include <gtest/gtest.h>

#include <algorithm>

#include "BulletTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mBulletKinds.h"
#include "board/mMapHelp.h"
#include "engine/armature/ArmatureDataManager.h"

namespace {

// Drives a boss on a small board through hits, settles and frames, and checks its life, stun,
// countdown, movements and shots. Hits change life at once, while the turn logic moves on at a
// settle, which the tests mimic with settle() or leave to the board's own tick. Projectiles and
// the big face need running time, so those tests also run frames. Many tests read the boss's
// fields directly and call its movement callback by hand, which saves playing the animations out.
// The order of hit, settle and run matters, because a settle clears the turn's damage and advances
// the countdown.
class BossTest : public BulletBoardTest {
protected:
    // One settle after a player move, as the board runs it.
    void settle() {
        // step() counts nothing unless this flag is set. The face is checked first, so a big face
        // opened at this settle already holds back the stun count in the step that follows.
        board->needItemLogic = true;
        boss->checkBigFace();
        boss->step();
    }
    // Settles until the boss attacks; the number of settles it took, or -1.
    int settlesToAttack(int limit = 12) {
        for (int i = 1; i <= limit; ++i) {
            // No frames run in this loop, so shots stay in the list and an attack shows as growth,
            // even with earlier shots still in flight. An attack that finds no target adds nothing
            // and goes unnoticed here.
            const std::size_t before = boss->bullets.size();
            settle();
            if (boss->bullets.size() > before) return i;
        }
        return -1;
    }
    // Lets the projectiles in flight land.
    void land() {
        // At most 240 frames, four seconds, and fewer when the list empties sooner. Callers that
        // depend on the landing check the board afterwards.
        for (int i = 0; i < 240 && !boss->bullets.empty(); ++i) run(1.0f / 60);
    }
};

TEST_F(BossTest, CreationReadsTheRecord) {
    makeBoss(3, 1.5f, "20,2,19,1");
    EXPECT_EQ(boss->bossId, 3);
    EXPECT_FLOAT_EQ(boss->damageFactor, 1.5f);
    // The attack text is kept as a flat list of numbers. attack() reads it in pairs of carried id
    // and count, so this one means two of 20, then one of 19.
    EXPECT_EQ(boss->attacks, (std::vector<int>{20, 2, 19, 1}));
    EXPECT_FLOAT_EQ(boss->bossLife, 100);
    EXPECT_EQ(boss->attackCountdown, 4);
    EXPECT_EQ(boss->currentMovement, "zhanli");
    EXPECT_EQ(boss->getPlayingMovement(), "zhanli");
    EXPECT_EQ(mMapBoss::armatureFile(3), "image/boss/boss03.ExportJson");
    EXPECT_EQ(mMapBoss::armatureName(12), "boss12");
    EXPECT_TRUE(mMapBoss::usesSharedAtlas(3));
    EXPECT_FALSE(mMapBoss::usesSharedAtlas(7));
    EXPECT_TRUE(mMapBoss::usesSharedAtlas(8));
}

TEST_F(BossTest, ABossLetsGoOfItsExportWhenItGoesEvenIfItNeverEnteredTheScene) {
    auto& manager = engine::ArmatureDataManager::getInstance();
    const std::string file = mMapBoss::armatureFile(2);
    {
        _BossData data;
        data.id = 2;
        data.damageFactor = 1;
        // This boss gets no parent, so no scene exit can release the export. Leaving the block
        // destroys it, and that has to be enough.
        auto idle = mMapBoss::createBoss(data);
        ASSERT_TRUE(idle);
        EXPECT_TRUE(manager.isArmatureFileLoaded(file));
    }
    EXPECT_FALSE(manager.isArmatureFileLoaded(file));
    // One that was in the scene lets go when it leaves, and only once.
    makeBoss(2, 1, "");
    EXPECT_TRUE(manager.isArmatureFileLoaded(file));
    boss->removeFromParent();
    EXPECT_FALSE(manager.isArmatureFileLoaded(file));
    boss.reset();
    EXPECT_FALSE(manager.isArmatureFileLoaded(file));
}

TEST_F(BossTest, DamageStunAndLifeTable) {
    struct Case {
        float factor;
        std::vector<int> hits;  // within one move
        float life;
        bool stunned;
    };
    // The stun depends on the points hit within a move, twelve or more, before the factor is
    // applied. At factor 0.5 a hit of 12 takes 6 life and stuns, while at 1.5 a hit of 4 also
    // takes 6 life and does not.
    const Case cases[] = {
        {1, {11}, 89, false},   {1, {12}, 88, true},    {1, {5, 6}, 89, false},
        {1, {6, 6}, 88, true},  {0.5f, {2}, 99, false}, {0.5f, {12}, 94, true},
        {1.5f, {4}, 94, false}, {1, {12, 5}, 83, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " x" << c.hits.size());
        if (boss) boss->removeFromParent();
        makeBoss(1, c.factor, "20,1");
        for (int n : c.hits) boss->hit(n);
        EXPECT_FLOAT_EQ(boss->bossLife, c.life);
        EXPECT_EQ(boss->bossStunTurns > 0, c.stunned);
        if (c.stunned) {
            // The stun movement plays, not the hurt one.
            EXPECT_EQ(boss->getPlayingMovement(), "yunxuan");
            EXPECT_EQ(boss->bossStunTurns, 3);
        } else {
            EXPECT_EQ(boss->getPlayingMovement(), "shoushang");
        }
    }
    // A hit after the stun counts towards the big face, not the turn's damage.
    EXPECT_EQ(boss->turnDamage, 12);
    // These checks read the boss of the last row, which is still in place after the loop. Its 12
    // filled the turn's damage and the 5 that followed went to the other counter.
    EXPECT_EQ(boss->bigfaceCount, 5);
    EXPECT_TRUE(logged("bigfaceCount 5"));
    EXPECT_TRUE(logged("bossLife 83.000000"));
    // 100 - 12 - 5 leaves 83, and the label shows it with one decimal.
    EXPECT_EQ(boss->lifeLabel->getString(), "83.0");
}

TEST_F(BossTest, DamageSpreadOverTwoMovesDoesNotStun) {
    makeBoss(1, 1, "");
    boss->hit(6);
    settle();
    // The settle sets the sum back to zero, so 6 and 6 never add up to the twelve that stuns.
    EXPECT_EQ(boss->turnDamage, 0);
    boss->hit(6);
    EXPECT_EQ(boss->bossStunTurns, 0);
}

TEST_F(BossTest, StunIsCountedOnceAsAnAchievement) {
    makeBoss(1, 1, "");
    boss->hit(12);
    // A second stun returns early, so the host hears of one achievement and not two.
    boss->setStun(true);  // already stunned: nothing
    EXPECT_EQ(host.achievements, (std::vector<std::pair<int, int>>{{32, 1}}));
    EXPECT_EQ(boss->attackCountdown, 4);
}

TEST_F(BossTest, AttackScheduleWarnsAndSpeedsUpWhenAngry) {
    fill(1);
    makeBoss(1, 1, "20,1");
    // The countdown starts at 4 and drops by one per settle: 3, 2, then 1 with the warning
    // movement, then 0 with the attack.
    settle();
    settle();
    EXPECT_EQ(boss->getPlayingMovement(), "zhanli");
    settle();
    EXPECT_EQ(boss->getPlayingMovement(), "zanqi");  // the warning
    EXPECT_EQ(boss->currentMovement, "zanqi");
    settle();
    EXPECT_EQ(boss->bullets.size(), 1u);
    EXPECT_EQ(boss->getPlayingMovement(), "gongji");
    // An attack sets the countdown to 5, one more than at creation.
    EXPECT_EQ(settlesToAttack(), 5);
    // Anger shortens the wait from the next attack on.
    boss->angry();
    // The countdown was already set to 5 when the anger came, and anger does not cut it short. The
    // attack that ends it sets 3 instead of 5.
    EXPECT_EQ(settlesToAttack(), 5);
    EXPECT_EQ(settlesToAttack(), 3);
    EXPECT_EQ(settlesToAttack(), 3);
    // Settles without a player move count nothing.
    const int countdown = boss->attackCountdown;
    // With the flag down, step() must leave the countdown where it stands.
    board->needItemLogic = false;
    boss->step();
    EXPECT_EQ(boss->attackCountdown, countdown);
}

TEST_F(BossTest, RecoveryBringsTheNextAttackFourStepsLaterOrTwoWhenAngry) {
    for (bool angry : {false, true}) {
        SCOPED_TRACE(angry);
        if (boss) boss->removeFromParent();
        makeBoss(1, 1, "20,1");
        if (angry) boss->angry();
        boss->hit(12);
        // The stun lasts three steps. These two bring it from 3 to 1, and no attack may come
        // meanwhile.
        settle();
        settle();
        EXPECT_EQ(boss->bossStunTurns, 1);
        EXPECT_TRUE(boss->bullets.empty());
        settle();  // the third step ends the stun
        EXPECT_EQ(boss->bossStunTurns, 0);
        EXPECT_EQ(boss->currentMovement, "zhanli");
        // Pieces are needed from here on, because an attack without a target adds no shot for
        // settlesToAttack() to see.
        fill(2);
        EXPECT_EQ(settlesToAttack(), angry ? 2 : 4);
        for (const auto& c : board->itemBox->getChildren()) c->setTag(-5);
    }
}

TEST_F(BossTest, AngerAndDefeatThresholds) {
    makeBoss(1, 1, "");
    // A settle after each hit keeps the turn's damage at 10, below the twelve that stuns. Six hits
    // take the life from 100 to 40.
    for (int i = 0; i < 6; ++i) {
        boss->hit(10);
        settle();
    }
    EXPECT_FLOAT_EQ(boss->bossLife, 40);
    EXPECT_FALSE(boss->isAngry);
    settle();
    // 40 - 5 is 35, so the anger threshold includes its own value.
    boss->hit(5);  // exactly 35
    // The handler is called directly with the name of the movement that ended. The end of the hurt
    // movement leads to the anger movement, and the end of that one doubles the speed and returns
    // to currentMovement.
    EXPECT_TRUE(boss->isAngry);
    // Angry and hurt: the anger movement once, then twice the speed.
    boss->onArmatureActionOver(nullptr, engine::COMPLETE, "shoushang");
    EXPECT_EQ(boss->getPlayingMovement(), "jinu");
    EXPECT_TRUE(logged("shoushang"));
    boss->onArmatureActionOver(nullptr, engine::COMPLETE, "jinu");
    EXPECT_TRUE(boss->jinuShown);
    EXPECT_FLOAT_EQ(boss->getAnimationSpeed(), 2);
    EXPECT_EQ(boss->getPlayingMovement(), boss->currentMovement);
    // Clears the 5 points of the last hit, which would make 15 with the next 10 and stun the boss.
    // Three more hits then go from 35 to 5.
    settle();
    for (int i = 0; i < 3; ++i) {
        boss->hit(10);
        settle();
    }
    boss->hit(5);  // exactly 0
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(boss->getPlayingMovement(), "shibai");
    // Defeat also takes back the doubled speed, so the last movement plays at its normal pace.
    EXPECT_FLOAT_EQ(boss->getAnimationSpeed(), 1);
    // A dead boss only plays the hit sound.
    boss->hit(12);
    EXPECT_FLOAT_EQ(boss->bossLife, 0);
    EXPECT_EQ(boss->bossStunTurns, 0);
    // A settle must not move the countdown of a beaten boss either.
    const int countdown = boss->attackCountdown;
    settle();
    EXPECT_EQ(boss->attackCountdown, countdown);
}

TEST_F(BossTest, BossTwoIsAngryButNeverRages) {
    makeBoss(2, 2.5f, "20,2");
    // 11 points stay under the stun limit but cost 27.5 life at factor 2.5. Two of them leave 45,
    // and the later hit of 4 takes 10 more and lands exactly on 35.
    boss->hit(11);
    settle();
    boss->hit(11);
    EXPECT_FLOAT_EQ(boss->bossLife, 45);
    settle();
    boss->hit(4);
    EXPECT_TRUE(boss->isAngry);
    boss->onArmatureActionOver(nullptr, engine::COMPLETE, "shoushang");
    // Bosses 1 and 2 part here: this one goes from the hurt movement straight back to standing, at
    // normal speed and without the anger movement.
    EXPECT_EQ(boss->getPlayingMovement(), "zhanli");
    EXPECT_FLOAT_EQ(boss->getAnimationSpeed(), 1);
    fill(3);
    // Two settles have already run, so the first countdown has 2 of its 4 left. The next wait is
    // the angry one of 3.
    EXPECT_EQ(settlesToAttack(), 2);
    EXPECT_EQ(settlesToAttack(), 3);
}

TEST_F(BossTest, MovementChain) {
    makeBoss(1, 1, "");
    struct Link {
        const char* ended;
        const char* next;
    };
    const Link links[] = {{"gongji", "deyi"},     {"deyi", "zhanli"},  {"choulianL", "daiji"},
                          {"choulianR", "daiji"}, {"zanqi", "zhanli"}, {"yunxuan", "zhanli"}};
    // The callback is told which movement ended, so the links can be tried in any order whatever
    // is playing.
    for (const Link& l : links) {
        SCOPED_TRACE(l.ended);
        boss->onArmatureActionOver(nullptr, engine::COMPLETE, l.ended);
        EXPECT_EQ(boss->getPlayingMovement(), l.next);
    }
    // Only ends count; the defeat and the waiting face stay.
    boss->onArmatureActionOver(nullptr, engine::LOOP_COMPLETE, "gongji");
    // The last link left zhanli playing, so a reaction to one of these events would show. A
    // LOOP_COMPLETE of gongji taken for an end would start deyi.
    boss->onArmatureActionOver(nullptr, engine::COMPLETE, "shibai");
    boss->onArmatureActionOver(nullptr, engine::COMPLETE, "daiji");
    EXPECT_EQ(boss->getPlayingMovement(), "zhanli");
}

TEST_F(BossTest, AttackAimsEachPieceOnceAndStopsWhenNoneIsLeft) {
    put(1, 0, 0);
    put(2, 4, 4);
    mMapItem* frozen = put(3, 2, 2);
    frozen->setFreeze(true);
    put(23, 1, 1);  // a gun is never aimed at
    // The record asks for three shots of 20 and two of 5, and the last 7 has no count to pair
    // with. Just two pieces can be aimed at, so the first pair uses them up and the second fires
    // nothing.
    makeBoss(1, 1, "20,3,5,2,7");
    boss->attack();
    ASSERT_EQ(boss->bullets.size(), 2u);
    auto* a = dynamic_cast<mBulletForBoss*>(boss->bullets.at(0));
    auto* b = dynamic_cast<mBulletForBoss*>(boss->bullets.at(1));
    ASSERT_TRUE(a && b);
    // The pieces may be picked in either order, so the test asks just that the two targets differ.
    EXPECT_NE(a->getTargetPos(), b->getTargetPos());
    EXPECT_EQ(a->carriedId, 20);
    EXPECT_EQ(b->carriedId, 20);
    EXPECT_EQ(a->getParent(), board->effectBox);
    land();
    EXPECT_TRUE(board->getItemByPos({0, 0})->isFrozen);
    EXPECT_TRUE(board->getItemByPos({4, 4})->isFrozen);
    // Everything frozen now: the next attack fires nothing.
    boss->attack();
    EXPECT_TRUE(boss->bullets.empty());
}

TEST_F(BossTest, AttackPairsInOrder) {
    fill(1);
    // The pairs are two of 20 and one of 19. The 6 at the end has no partner and must not fire.
    makeBoss(3, 1, "20,2,19,1,6");
    boss->attack();
    ASSERT_EQ(boss->bullets.size(), 3u);
    const int ids[] = {20, 20, 19};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<mBulletForBoss*>(boss->bullets.at(i))->carriedId, ids[i]);
    land();
    int frozen = 0, blockers = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            mMapItem* p = board->getItemByPos(engine::Vec2(x, y));
            ASSERT_NE(p, nullptr);
            // The sums count cells: a 20 freezes the piece it meets, and a 19 puts a piece with
            // index 19 in its place.
            frozen += p->isFrozen;
            blockers += p->index == 19;
        }
    EXPECT_EQ(frozen, 2);
    EXPECT_EQ(blockers, 1);
}

TEST_F(BossTest, TutorialAttacksAimAtTheirOneCell) {
    struct Case {
        int level;
        engine::Vec2 cell;
        std::size_t shots;
    };
    // Board 5 by 5: level 5's cell (6, 7) lies outside, and level 3 has no chosen cell.
    const Case cases[] = {{0, {2, 2}, 1}, {5, {6, 7}, 0}, {3, {0, 0}, 0}};
    fill(1);
    auto help = mMapHelp::create();
    board->addChild(help.get());
    board->help = help.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (boss) boss->removeFromParent();
        // The level has to be set before makeBoss(), because the boss takes its starting values
        // from it when it is created.
        board->level = c.level;
        makeBoss(1, 1, "20,3");
        boss->attack();
        ASSERT_EQ(boss->bullets.size(), c.shots);
        if (c.shots) {
            EXPECT_EQ(boss->bullets.at(0)->getTargetPos(), c.cell);
        }
    }
    board->help = nullptr;
}

TEST_F(BossTest, TutorialLevelsAttackAtTheFirstMove) {
    fill(1);
    for (int level : {0, 5}) {
        if (boss) boss->removeFromParent();
        board->level = level;
        makeBoss(1, 1, "20,1");
        // A countdown of 0 makes the first counted settle attack, without a warning turn before
        // it.
        EXPECT_EQ(boss->attackCountdown, 0);
        // Level 0 alone holds the big face's clock; level 5 shares the early attack but not this.
        EXPECT_EQ(boss->holdBigFaceTime, level == 0);
        EXPECT_EQ(settlesToAttack(), 1);
    }
}

TEST_F(BossTest, DamageWhileStunnedOpensTheBigFace) {
    makeBoss(1, 1, "20,1");
    boss->hit(12);
    // The first 12 points cause the stun and do not count here. These 7 are too few to open the
    // face, but unlike the turn's damage they outlast the settle, so 5 more make 12.
    boss->hit(7);
    settle();
    EXPECT_FALSE(boss->isBigFace());
    boss->hit(5);
    EXPECT_EQ(boss->bigfaceCount, 12);
    const int stun = boss->bossStunTurns;
    settle();
    EXPECT_TRUE(boss->isBigFace());
    // Opening the face uses up the count, so the next face has to be earned from zero.
    EXPECT_EQ(boss->bigfaceCount, 0);
    EXPECT_FLOAT_EQ(boss->bigFaceTime, 10);
    EXPECT_EQ(boss->getPlayingMovement(), "yichu");
    EXPECT_EQ(boss->bossStunTurns, stun);  // the stun count waits
    // Hits during the big face do not play the hurt movement.
    boss->hit(1);
    EXPECT_EQ(boss->getPlayingMovement(), "yichu");
}

TEST_F(BossTest, TheBlowThatBeatsAStunnedBossOpensNoBigFace) {
    // At factor 5 a hit of 12 takes 60 life. The first leaves 40 and stuns, and the second goes
    // below zero while also reaching the 12 points that would open the face.
    makeBoss(1, 5, "20,1");
    boss->hit(12);
    settle();
    ASSERT_GT(boss->bossStunTurns, 0);
    boss->hit(12);  // enough to open the face, and to beat the boss
    ASSERT_TRUE(boss->isDead);
    settle();
    EXPECT_FALSE(boss->isBigFace());
    EXPECT_EQ(boss->getPlayingMovement(), "shibai");
}

// Enters the big face and runs until the swipes open; the seconds it took.
float openSwipes(BossTest* t, mMapBoss* boss) {
    boss->setBigFace(true);
    float waited = 0;
    // Gives up after 11 seconds and returns the time all the same, so the callers that rely on the
    // swipes check swipeOpen themselves.
    while (!boss->swipeOpen && waited < 11) {
        t->run(1.0f / 60);
        waited += 1.0f / 60;
    }
    return waited;
}

TEST_F(BossTest, SwipesCountWhenTheBigFaceEnds) {
    makeBoss(1, 1, "");
    hud->setStep(3);
    boss->hit(12);  // stunned, 88 life
    const float waited = openSwipes(this, boss.get());
    ASSERT_TRUE(boss->swipeOpen);
    // Entry sets the clock to 10, and it reads about 5 once the swipes open.
    EXPECT_NEAR(boss->bigFaceTime, 5, 0.05);
    ASSERT_NE(boss->fingerHint, nullptr);
    EXPECT_EQ(boss->fingerHint->getParent(), scene.get());
    for (int i = 0; i < 10; ++i) boss->bigFaceHit(i % 2 == 0);
    // One second after entry the face stands at the middle of the lower screen.
    run(1.05f - waited);
    const engine::Vec2 face = boss->convertToWorldSpace(boss->armature->getPosition());
    EXPECT_NEAR(face.x, 320, 0.5);
    EXPECT_NEAR(face.y, 240, 0.5);
    EXPECT_EQ(boss->faceHits, 10);
    EXPECT_FLOAT_EQ(boss->bossLife, 88);  // nothing before the end
    float more = 0;
    while (boss->isBigFace() && more < 8) {
        run(1.0f / 60);
        more += 1.0f / 60;
    }
    // The clock runs 5 s from the end of the entry movement.
    EXPECT_FALSE(boss->isBigFace());
    // The left side is the time since entry. If the swipes opened after 0.9 s, the run above adds
    // 0.15 and the loop about 4.85, which gives 5.9, or 0.9 + 5.
    EXPECT_NEAR(std::max(waited, 1.05f) + more, waited + 5, 0.05);
    EXPECT_FLOAT_EQ(boss->bossLife, 88);
    EXPECT_EQ(boss->getPlayingMovement(), "suohui");
    run(1);  // the face goes home; the swipes count now
    // Ten swipes cost 3 life together, 0.3 each, and are taken off in one go from 88.
    EXPECT_NEAR(boss->bossLife, 85, 1e-4);
    // The end of the face also ends the stun, whatever steps were left of it.
    EXPECT_EQ(boss->bossStunTurns, 0);
    EXPECT_FALSE(boss->swipeOpen);
    EXPECT_EQ(boss->fingerHint, nullptr);
    EXPECT_FALSE(board->win);
    EXPECT_FALSE(hud->getStepOver());
}

TEST_F(BossTest, BigFaceWithMovesSpentDeclaresThemAtItsEnd) {
    makeBoss(1, 1, "");
    // No moves are left, but the end of the moves may not be declared while the face is open or on
    // its way home. It comes within the second that follows.
    hud->setStep(0);
    boss->setBigFace(true);
    boss->setBigFace(false);  // before the finger hint: nothing to remove
    EXPECT_FALSE(hud->getStepOver());
    run(1);
    EXPECT_TRUE(hud->getStepOver());
    EXPECT_FALSE(board->win);
}

TEST_F(BossTest, TutorialBigFaceWaitsForTheFirstSwipeAndWins) {
    board->level = 0;
    makeBoss(1, 1, "");
    openSwipes(this, boss.get());
    ASSERT_TRUE(boss->swipeOpen);
    run(8);
    EXPECT_TRUE(boss->isBigFace());  // the clock stands still
    // The clock starts at this swipe and then runs its 5 seconds, so the face is still there after
    // 4.9.
    boss->bigFaceHit(true);
    run(4.9f);
    EXPECT_TRUE(boss->isBigFace());
    for (int i = 0; i < 120 && boss->isBigFace(); ++i) run(1.0f / 60);
    EXPECT_FALSE(boss->isBigFace());
    run(1);
    // One swipe beats a boss with its full 100 life here, where ten took just 3 in an ordinary
    // level.
    EXPECT_LE(boss->bossLife, 0);
    EXPECT_TRUE(boss->isDead);
    EXPECT_TRUE(board->win);
}

TEST_F(BossTest, TickDropsLandedProjectilesAndExitReleasesTheRest) {
    fill(1);
    makeBoss(1, 1, "20,2");
    boss->attack();
    ASSERT_EQ(boss->bullets.size(), 2u);
    // The extra reference keeps the projectile alive after the list drops it, so its parent can
    // still be read.
    engine::RefPtr<mBullet> first(boss->bullets.at(0));
    land();
    EXPECT_TRUE(boss->bullets.empty());
    EXPECT_EQ(first->getParent(), nullptr);
    boss->attack();
    engine::RefPtr<mBullet> flying(boss->bullets.at(0));
    // Leaving the scene must empty the list and also take the shots out of the effect box, since
    // they are not children of the boss.
    boss->removeFromParent();
    EXPECT_TRUE(boss->bullets.empty());
    EXPECT_EQ(flying->getParent(), nullptr);
}

TEST_F(BossTest, AnEmptyTutorialCellMeansNoShot) {
    fill(1);
    board->getItemByPos({2, 2})->isCollected = true;  // the chosen piece has gone
    auto help = mMapHelp::create();
    board->addChild(help.get());
    board->help = help.get();
    board->level = 0;
    // Both pairs aim at the same chosen cell, so neither finds a piece. The attack movement plays
    // all the same.
    makeBoss(1, 1, "20,2,13,1");
    boss->attack();
    EXPECT_TRUE(boss->bullets.empty());
    EXPECT_EQ(boss->getPlayingMovement(), "gongji");
    board->help = nullptr;
}

TEST_F(BossTest, AHitTellsTheTutorialUntilTheBossIsBeaten) {
    auto help = mMapHelp::create();
    board->addChild(help.get());
    board->help = help.get();
    makeBoss(1, 4, "");
    const auto hurts = [&help] {
        int n = 0;
        for (const auto& e : help->getEvents()) n += e.kind == 4;
        return n;
    };
    boss->hit(3);
    EXPECT_EQ(hurts(), 1);
    // Each hit takes 3 x 4 = 12 life. The first and seven of these leave 4, and the eighth brings
    // the boss down. That last blow is still reported, the one after it is not.
    for (int i = 0; i < 8; ++i) boss->hit(3);  // 100 life at 4 a point: beaten at the ninth
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(hurts(), 9);
    boss->hit(3);
    EXPECT_EQ(hurts(), 9);
    board->help = nullptr;
}

TEST(HeadlessBossTest, AHitLowersItsLifeAndTellsTheTutorial) {
    auto board = mMapBase::create();
    auto hud = BoardHudHeadless::create(Game_Type_Story);
    _BossData record;
    record.id = 1;
    hud->setData({}, 20, record);
    hud->setMap(board.get());
    auto help = mMapHelp::create();
    board->addChild(help.get());
    board->help = help.get();
    // The boss is reached through the interface here, as the hud hands it out. The record leaves
    // damageFactor at its default, under which 30 points take 30 life.
    BoardBoss* boss = hud->getBoss();
    ASSERT_NE(boss, nullptr);
    boss->hit(30);
    EXPECT_FLOAT_EQ(boss->getBossLife(), 70);
    ASSERT_EQ(help->getEvents().size(), 1u);
    EXPECT_EQ(help->getEvents()[0].kind, 4);
    board->help = nullptr;
}

TEST_F(BossTest, TheBoardSeesTheAttackInFlightAndTheSwipeWindow) {
    fill(2);
    makeBoss(1, 1, "20,1");
    // The board knows the boss through this interface, so the test acts on the boss itself and
    // reads the results here.
    BoardBoss* face = hud->getBoss();
    EXPECT_FALSE(face->hasBulletsInFlight());
    boss->attack();
    EXPECT_TRUE(face->hasBulletsInFlight());
    land();
    EXPECT_FALSE(face->hasBulletsInFlight());

    EXPECT_FALSE(face->isSwipeOpen());
    openSwipes(this, boss.get());
    EXPECT_TRUE(face->isSwipeOpen());
    face->bigFaceHit(false);
    EXPECT_EQ(boss->faceHits, 1);
    EXPECT_EQ(boss->getPlayingMovement(), "choulianR");
    // The window shuts as soon as the face is told to end, before it has travelled home.
    boss->setBigFace(false);
    EXPECT_FALSE(face->isSwipeOpen());
}

// The boss played by the board's own turn cycle: it counts the settles that follow a
// player move, attacks at the fourth, and the board settles again once the shots land.
TEST_F(BossTest, TheTurnCycleStepsTheBossAtEachSettleAfterAMove) {
    // No run stands, and one swap makes one: the settle neither removes nor shuffles.
    const char* rows[] = {"23424", "11213", "34131", "42342", "13413"};
    // The digit in row y, column x becomes the id of the piece at (x, y), so rows[0][1], a '3', is
    // a 3 at (1, 0).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) put(rows[y][x] - '0', x, y);
    makeBoss(1, 1, "20,2");
    mMapBase* b = board.get();
    b->schedule([b](float dt) { b->tick(dt); }, "tick");
    b->isFirstTick = false;
    const auto settleAfterAMove = [&] {
        // Stands in for a finished move: the board is unsettled and the flag says a player caused
        // it. The tick that settles the board steps the boss and takes the flag down, so the same
        // move is not counted twice.
        b->isStable = false;
        b->needItemLogic = true;
        for (int i = 0; i < 10 && !b->isStable; ++i) run(1.0f / 60);
        ASSERT_TRUE(b->isStable);
        EXPECT_FALSE(b->needItemLogic);
    };
    for (int move = 1; move <= 3; ++move) {
        SCOPED_TRACE(move);
        settleAfterAMove();
        EXPECT_EQ(boss->attackCountdown, 4 - move);
        EXPECT_TRUE(boss->bullets.empty());
    }
    EXPECT_EQ(boss->getPlayingMovement(), "zanqi");
    settleAfterAMove();
    ASSERT_EQ(boss->bullets.size(), 2u);
    land();
    int frozen = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) frozen += board->getItemByPos(engine::Vec2(x, y))->isFrozen;
    EXPECT_EQ(frozen, 2);
    // Settles without a move (a shot landing, a shuffle) count nothing.
    b->isStable = false;
    // The attack set the countdown to 5. Neither the landing shots nor this settle carries the
    // flag, so it must still be 5.
    run(0.2f);
    EXPECT_TRUE(b->isStable);
    EXPECT_EQ(boss->attackCountdown, 5);
}

}  // namespace
