#pragma once
// The overlay of the story dialogue: a darkened screen with two speech boxes, the upper one
// for side 1 and the lower one for every other side. A line shows with its speaker's face
// and types itself out; a tap finishes the typing or, when the line is whole, asks for the
// next one. It swallows every touch while it stands.
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "toolkit/BaseDialog.h"

class mMapBase;

class mMapDialogNode : public engine::LayerColor {
public:
    static engine::RefPtr<mMapDialogNode> create();
    bool init() override;
    void registerWithTouchDispatcher() override;

    void setMap(mMapBase* board) { this->board = board; }
    void setDialog(int face, int side, const std::string& text);
    // Shows the current line in its box.
    void makeIt();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The box of a side.
    BaseDialog* boxOf(int side) const { return side == 1 ? upperBox.get() : lowerBox.get(); }

    static constexpr int kTouchPriority = -999;
    static constexpr std::uint8_t kShade = 200;
    static constexpr float kPopTime = 0.1f;

    bool nextRequested = false;
    mMapBase* board = nullptr;
    engine::RefPtr<BaseDialog> upperBox;
    engine::RefPtr<BaseDialog> lowerBox;
    int side = 0;
    std::string text;
    engine::Vec2 position;
    int face = 0;

    mMapDialogNode() = default;

private:
    static engine::RefPtr<BaseDialog> makeBox();
};
