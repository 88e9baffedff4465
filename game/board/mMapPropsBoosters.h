#pragma once
// The ten boosters of the booster bar. 1, 2, 4, 5 and 6 act on a piece the player picks
// (their doLogic opens the bar's picker and the picker spends one once a piece is
// accepted); 3, 7, 8, 9 and 10 act at once and spend one themselves.
#include "board/mBulletArray.h"
#include "board/mBulletKinds.h"
#include "board/mMapProps.h"

class mMapBuff;

enum PropId {
    PROP_SINGLE = 1,
    PROP_ADDNUM = 2,
    PROP_WASH = 3,
    PROP_BLOCK3 = 4,
    PROP_CROSS = 5,
    PROP_COLOR = 6,
    PROP_LITTLE = 7,
    PROP_GHOST = 8,
    PROP_ROCKET = 9,
    PROP_ADDSTEP = 10,
};

// The booster of an id (1-10), or null for any other id.
engine::RefPtr<mPropNode> createBooster(int id);

// Makes a booster of kind T and runs its init; null when init refuses.
template <class T>
engine::RefPtr<T> makeBooster() {
    auto node = engine::RefPtr<T>(new T());
    if (!node->init()) return nullptr;
    return node;
}

// Shared by the target boosters: opens the picker.
class mPropNodeTarget : public mPropNode {
public:
    void doLogic() override;

protected:
    // Fires a made power-up at a piece as a started power-up is fired: it runs now and the
    // board's power-up phase ticks it. `start` arms it with the piece's colour first.
    void fireBuffAt(mMapBuff* buff, mMapItem* piece, bool start);
};

// One hit of the picked piece: a blocker loses a layer, a ghost is stunned or killed, a
// diamond or a colour or little piece is removed.
class mPropNode_01 : public mPropNode {
public:
    static engine::RefPtr<mPropNode_01> create();
    bool init() override;
    void doLogic() override;
    bool canDoLogicOnItem(mMapItem* item) override;
    static bool accepts(int pieceId);
};

// A power-up 31 at the picked colour or little piece: its colour's counts go up.
class mPropNode_02 : public mPropNodeTarget {
public:
    static engine::RefPtr<mPropNode_02> create();
    bool init() override;
    bool canDoLogicOnItem(mMapItem* item) override;
    static bool accepts(int pieceId);
};

// Shuffles the board.
class mPropNode_03 : public mPropNode {
public:
    static engine::RefPtr<mPropNode_03> create();
    bool init() override;
    void doLogic() override;
};

// Strikes the 3 by 3 block around the picked piece: pieces, blockers, ghosts and the sticks
// inside the block.
class mPropNode_04 : public mPropNodeTarget {
public:
    static engine::RefPtr<mPropNode_04> create();
    bool init() override;
    bool canDoLogicOnItem(mMapItem* item) override;
    static bool accepts(int pieceId);

private:
    void strikePiece(int x, int y);
    void strikeStick(int x, int y, int cx, int cy);
};

// A power-up 32 at the picked piece: its row and its column.
class mPropNode_05 : public mPropNodeTarget {
public:
    static engine::RefPtr<mPropNode_05> create();
    bool init() override;
    bool canDoLogicOnItem(mMapItem* item) override;
    static bool accepts(int pieceId);
};

// A power-up 33 at the picked piece: every piece of its colour.
class mPropNode_06 : public mPropNodeTarget {
public:
    static engine::RefPtr<mPropNode_06> create();
    bool init() override;
    bool canDoLogicOnItem(mMapItem* item) override;
    static bool accepts(int pieceId);
};

// Every little piece grows into its whole piece.
class mPropNode_07 : public mPropNode {
public:
    static engine::RefPtr<mPropNode_07> create();
    bool init() override;
    void doLogic() override;
};

// Every ghost is killed (a ghost that is not stunned takes two hits).
class mPropNode_08 : public mPropNode {
public:
    static engine::RefPtr<mPropNode_08> create();
    bool init() override;
    void doLogic() override;
};

// A rocket at the boss. One at a time; on a level without a living boss it is refused and
// nothing is spent.
class mPropNode_09 : public mPropNode {
public:
    static engine::RefPtr<mPropNode_09> create();
    bool init() override;
    void onExit() override;
    void doLogic() override;
    void tick(float dt);

    bool isFiring = false;
    engine::RefPtr<mBulletForRocket> rocket;  // on the fly layer while it flies
};

// Six projectiles that each add one move as they reach the move counter, launched 0.1 s
// apart. Projectiles of an earlier use that still fly are kept and ticked with the new ones.
class mPropNode_10 : public mPropNode {
public:
    static constexpr int kBullets = 6;
    static constexpr float kLaunchInterval = 0.1f;
    static engine::RefPtr<mPropNode_10> create();
    bool init() override;
    void onExit() override;
    void doLogic() override;
    void nextBullet();
    void tick(float dt);

    int bulletCount = 0;
    bool isFiring = false;
    mBulletArray bullets;

private:
    bool ticking = false;
};
