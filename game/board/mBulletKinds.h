#pragma once
// The kinds of projectile. Cell-bound kinds (AddNum, ColorDestory, Boss) live in the
// board's effectBox and fly in board space; Win, AddStep and Rocket live on the level
// scene's fly layer and fly in screen space. Cross is moved by its owner (the cross
// power-up's beams, the dummy power-up's timer).
#include "board/BoardTypes.h"
#include "board/mBullet.h"

class mMapBoss;

// Power-up 31: raises the count of the piece it lands on.
class mBulletForAddNum : public mBullet {
public:
    static engine::RefPtr<mBulletForAddNum> create();
    // What a landing does to the piece in a cell: one more on its count. False when the
    // cell holds no piece.
    static bool raiseCountAt(mMapBase& board, engine::Vec2 cell);
    void onGetTarget() override;
    void addTail() override;
    void addTailSmoke() override;
};

// Power-up 32's beams and the dummy power-up's timer: only a tail; the owner moves it.
class mBulletForCross : public mBullet {
public:
    static constexpr float kPauseAfterArrival = 1.0f;
    static engine::RefPtr<mBulletForCross> create();
    void addTail() override;
};

// Power-up 33: removes the piece it lands on.
class mBulletForColorDestory : public mBullet {
public:
    static constexpr float kPauseAfterArrival = 1.0f;
    static engine::RefPtr<mBulletForColorDestory> create();
    // What a landing does to a cell: it is no longer aimed at, and its piece is removed.
    static void removeAt(mMapBase& board, engine::Vec2 cell);
    void setTargetPos(engine::Vec2 cell) override;
    void onGetTarget() override;
    void addTail() override;
    void addTailSmoke() override;
};

// The boss's attack: freezes the piece it lands on (carriedId 20) or turns it into a piece
// of carriedId (a ghost that cannot be selected for 13-18).
class mBulletForBoss : public mBullet {
public:
    static engine::RefPtr<mBulletForBoss> create();
    bool init() override;
    void onGetTarget() override;
    void addTailSmoke() override;

    int carriedId = TileGID_SPECIAL_Ice;
};

// The end-of-level bonus: flies from the move counter to a cell and leaves a random
// power-up there.
class mBulletForWin : public mBullet {
public:
    static engine::RefPtr<mBulletForWin> create();
    bool init() override;
    // The flight in screen space to the cell's centre, with a tenth of the usual bulge.
    void setTargetPos(engine::Vec2 cell) override;
    void onGetTarget() override;

    int carriedId = TileGID_SPECIAL_Ice;  // carried, never read
};

// Booster 10: flies to the move counter and adds one move.
class mBulletForAddStep : public mBullet {
public:
    static engine::RefPtr<mBulletForAddStep> create();
    // Starts the flight; the projectile is already on the fly layer.
    void doAction();
    void onGetTarget() override;
    void addTail() override;
    void addTailSmoke() override;
};

// Booster 9: flies to the boss, which loses 25 life and is stunned for 5 steps.
class mBulletForRocket : public mBullet {
public:
    static constexpr const char* kBody = "image/rocket.png";
    static constexpr float kLifeTaken = 25;
    static constexpr int kStunSteps = 5;
    static engine::RefPtr<mBulletForRocket> create();
    bool init() override;
    // The living boss a rocket would fly to, or null (no board, no boss, a beaten boss).
    // The booster asks this before it spends anything.
    static mMapBoss* targetBoss(mMapBase* board);
    // Starts the 1 s flight to the boss. With nowhere to go the rocket flies nowhere, is done
    // at once and the result is false: the caller consumes nothing.
    bool doAction();
    void onGetTarget() override;
};

// A kind nothing builds.
class mBulletForNoUse : public mBullet {};
