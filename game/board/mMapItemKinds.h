#pragma once
// The pieces that act by themselves: ghosts (13-18), the gun (23) and little pieces (7-12).
// Their turns (a ghost eating, a gun firing) are the pieces' own logic; here they are
// built and keep their state.
#include "board/mMapItem.h"

class mMapItem_Ghost : public mMapItem {
public:
    static engine::RefPtr<mMapItem> createByID(int id);
    bool init() override;

    // Stunned for two turns: the body shows the stunned look.
    void setStun();
    bool isStun() const { return stunTurns > 0; }

    int stunTurns = 0;
};

class mMapitem_Gun : public mMapItem {
public:
    static engine::RefPtr<mMapItem> createByID(int id);
    bool init() override;

    engine::Node* bullet = nullptr;  // the shot in flight
};

class mMapitem_Little : public mMapItem {
public:
    static engine::RefPtr<mMapItem> createByID(int id);
};
