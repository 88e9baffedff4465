#pragma once
// The boss of a story boss level: a node in the display's top panel showing the boss's
// armature. Pieces that reach it and the rocket hurt it; every few moves it charges and
// fires projectiles that freeze pieces or turn them into other pieces; 12 damage in one
// move stuns it, and damage taken while stunned opens the big-face phase, in which the
// player slaps its face with swipes. The level is won when its life reaches 0.
//
// The display makes it (createBoss, setMap, setStartPos) and ticks it every frame; the
// board calls checkBigFace and then step at every settle; the touch control counts the
// swipes of the big-face phase (bigFaceHit) and reads the swipe fields.
#include <string>
#include <vector>

#include "board/BoardArmature.h"
#include "board/BoardHost.h"
#include "board/BoardTypes.h"
#include "board/mBulletArray.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/render/MotionStreak.h"
#include "engine/text/LabelTTF.h"

class mMapBase;
class mMapItem;

class mMapBoss : public BoardBoss {
public:
    static constexpr float kFullLife = 100;
    static constexpr float kAngryLife = 35;
    // More damage than this in one move stuns the boss.
    static constexpr int kStunDamage = 11;
    static constexpr int kStunSteps = 3;
    // Damage taken while stunned that opens the big-face phase at the next settle.
    static constexpr int kBigFaceDamage = 12;
    static constexpr float kBigFaceSeconds = 10;
    static constexpr float kSwipeSeconds = 5;
    static constexpr float kLifePerSwipe = 0.3f;
    static constexpr int kStunAchievement = 32;

    static engine::RefPtr<mMapBoss> createBoss(const _BossData& data);
    bool init(const _BossData& data);
    void onExit() override;
    ~mMapBoss() override;

    // The armature of a boss id: "boss03" for 3, "boss12" for 12.
    static std::string armatureName(int id);
    static std::string armatureFile(int id);
    // Boss 3 and the bosses above 7 also need the shared atlas boss30.
    static bool usesSharedAtlas(int id);

    // --- BoardBoss ---------------------------------------------------------------------
    float getBossLife() const override { return bossLife; }
    bool isBigFace() const override { return bigFace; }
    engine::Vec2 getStartPos() const override { return startPos; }
    // n points of damage (a piece's addNum; 0 from the rocket and the big-face ending).
    void hit(int n) override;

    void setMap(mMapBase* board);
    mMapBase* getMap() const { return map; }
    void setStartPos(engine::Vec2 p) { startPos = p; }

    void tick(float dt);
    // At a settle, before step: 12 or more damage taken while stunned opens the big face
    // (isBigFace() tells the board); a beaten boss opens none.
    void checkBigFace() override;
    void step() override;
    void attack();
    void setStun(bool on);
    void angry() { isAngry = true; }
    void setBigFace(bool on);
    // One counted swipe of the big-face phase; true for a swipe to the right.
    void bigFaceHit(bool toRight) override;
    // While the attack's projectiles fly the board takes no touches; swipes count from the
    // end of the face's entry to the end of the phase.
    bool hasBulletsInFlight() const override { return !bullets.empty(); }
    bool isSwipeOpen() const override { return swipeOpen; }
    // The rocket of booster 9 landing: 25 life, stunned for 5 steps. A beaten boss is left
    // as it is.
    void hitByRocket();
    void onArmatureActionOver(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& movement);

    // The movement on screen now.
    const std::string& getPlayingMovement() const;
    float getAnimationSpeed() const { return animationSpeed; }

    // --- fields --------------------------------------------------------------------------
    int bossId = 1;
    bool isDead = false;
    float bossLife = kFullLife;
    float damageFactor = 1.0f;
    int turnDamage = 0;
    float bigFaceTime = 0;
    int bigfaceCount = 0;
    int bossStunTurns = 0;
    int attackCountdown = 4;
    bool isAngry = false;
    bool jinuShown = false;
    bool bigFace = false;  // big-face mode is on (isBigFace() reads it)
    int faceHits = 0;
    bool swipeOpen = false;
    bool holdBigFaceTime = false;
    BoardArmature* armature = nullptr;  // child
    std::vector<int> attacks;           // pairs (piece id, projectile count)
    mMapBase* map = nullptr;            // not owned
    mBulletArray bullets;
    std::string currentMovement = "zhanli";
    engine::LabelTTF* lifeLabel = nullptr;  // child, hidden
    engine::Vec2 startPos;
    // The swipe being drawn; the touch control owns what is in them.
    std::vector<engine::Vec2> swipePoints;
    int lastSwipeDir = -1;
    engine::RefPtr<engine::MotionStreak> swipeStreak;
    engine::RefPtr<engine::Node> fingerHint;  // on the running scene while shown

    // Tag of the armature's big-face moves.
    static constexpr int kFaceMoveTag = 7401;

private:
    void play(const std::string& movement);
    void setAnimationSpeed(float speed);
    void showFingerHint();
    void removeFingerHint();
    void endBigFace();
    void showLife();
    // The pieces an attack may aim at.
    std::vector<mMapItem*> attackCandidates() const;
    // The picture a projectile carrying id shows, or null for the default body.
    static engine::RefPtr<engine::Node> carriedBody(int id);
    // The armature's origin on the screen.
    engine::Vec2 faceOnScreen() const;

    // Lets go of the armature export and the shared atlas (once; also for a boss that never
    // entered a scene).
    void releaseArt();

    float animationSpeed = 1;
    std::string m_file;  // the armature export registered at creation, until released
};
