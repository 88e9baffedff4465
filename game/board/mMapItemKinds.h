#pragma once
// The pieces that act by themselves: ghosts (13-18), the gun (23) and little pieces (7-12).
// The board runs their turns through doLogic once the power-ups of a move have finished
// and waits until every piece reports isLogicDone again: a ghost walks onto a colour piece
// of its colour and eats it, a gun fires a shot along its line. Little pieces have no turn
// of their own; booster 7 changes them into their colour piece.
#include "board/mBulletForGun.h"
#include "board/mMapItem.h"

class mMapItem_Ghost : public mMapItem {
public:
    // Drawn and sorted above every other piece once it has had a turn.
    static constexpr int kGhostZOrder = 999;
    // Units per second of a ghost's walk (before the move's acceleration).
    static constexpr float kWalkSpeed = 300;

    static engine::RefPtr<mMapItem> createByID(int id);
    bool init() override;
    void onEnter() override;

    // The ghost's turn: awake, it walks onto a piece of its colour; stunned, it counts
    // down.
    void doLogic() override;
    // Stunned for two turns: the body shows the stunned look.
    void setStun();
    bool isStun() const { return stunTurns > 0; }
    // The end of the walk: the ghost takes the cell and the piece there is eaten.
    void onGhostGetTarget();

    // The colour piece a ghost of this id eats (ghost 13 eats piece 1).
    static int preyOf(int ghostId) { return ghostId - 12; }

    int stunTurns = 0;
    // The cell the ghost walks to; it keeps its own cell in the grid until it lands.
    engine::Vec2 walkTarget{-1, -1};
    bool isWalking = false;

private:
    void playLook(const char* pose);
};

class mMapitem_Gun : public mMapItem {
public:
    // The pause between the gun's recoil and the shot leaving.
    static constexpr float kFireDelay = 0.3f;

    static engine::RefPtr<mMapItem> createByID(int id);
    ~mMapitem_Gun() override;
    bool init() override;
    void onExit() override;

    // Fires a shot along the gun's line (nothing while a shot is still out).
    void doLogic() override;
    // Drives the shot in flight; a gun itself never moves.
    void tick(float dt) override;
    void makeBullet();
    void onGunFire();
    // The gun's direction of fire: its body's rotation, 0 (up), 90, 180 or 270.
    int fireRotation() const;

    // The shot in flight, in the board's effectBox; shotInFlight is set and cleared with it.
    engine::RefPtr<mBulletForGun> bullet;

private:
    void finishShot();
    // The shot and the recoil's pause of a turn (a logic-only board keeps and reuses both).
    engine::RefPtr<mBulletForGun> loadShot();
    engine::RefPtr<engine::Action> firePause();

    // Fired again every turn on a logic-only board, where each turn's shot and pause end
    // within the turn.
    engine::RefPtr<mBulletForGun> logicOnlyShot;
    engine::RefPtr<engine::Action> logicOnlyFire;
};

class mMapitem_Little : public mMapItem {
public:
    static engine::RefPtr<mMapItem> createByID(int id);

    // Turns the piece into its colour piece in the same cell (a frozen one is freed first).
    void change();
    // Slides to a point of the board and leaves through the board's single removal.
    void moveAndDel(engine::Vec2 point);
    // Puts the colour piece into the cell and takes this one off.
    void onLittleActionOver();

    static int colourOf(int littleId) { return littleId - 6; }

private:
    // The colour piece that takes this piece's cell.
    engine::RefPtr<mMapItem> makeColourPiece() const;
};
