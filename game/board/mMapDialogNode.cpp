/*
 * Shows a conversation in two boxes over a shaded screen. setDialog stores a line and makeIt puts
 * it in the box of its side, so they are called in that order. A tap acts on that same box: it
 * completes the text first, and the next tap sets nextRequested, which the owner has to poll and
 * clear.
 */
#include "board/mMapDialogNode.h"

#include "core/mData.h"
#include "engine/actions/TransformActions.h"
#include "engine/scene/Director.h"

engine::RefPtr<mMapDialogNode> mMapDialogNode::create() {
    return engine::makeRef<mMapDialogNode>();
}

engine::RefPtr<BaseDialog> mMapDialogNode::makeBox() {
    auto box = BaseDialog::create();
    box->setDialogBG("image/dialog_bg2.png", engine::Rect(36, 28, 1, 1), engine::Size(600, 190));
    box->setDialogEdge(30, 17, 20, 20);
    // Hidden until the side speaks for the first time; makeIt relies on this.
    box->setVisible(false);
    return box;
}

bool mMapDialogNode::init() {
    const engine::Size screen = engine::Director::getInstance().getWinSize();
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, kShade}, screen.width,
                                           screen.height))
        return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    nextRequested = false;
    position = engine::Vec2();
    upperBox = makeBox();
    upperBox->setScale(0.1f);
    addChild(upperBox.get(), 1);
    lowerBox = makeBox();
    addChild(lowerBox.get(), 1);
    return true;
}

void mMapDialogNode::registerWithTouchDispatcher() {
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             true);
}

void mMapDialogNode::setDialog(int face, int side, const std::string& text) {
    // Empty text changes nothing: the former text, side, face and position all stay.
    if (text.empty()) return;
    this->text = text;
    this->face = face;
    this->side = side;
    const float w = static_cast<float>(mData::m_WIDTH / 2);
    const float h = static_cast<float>(mData::m_HEIGHT / 2);
    if (side == 1)
        position = engine::Vec2(w, h + 200);
    else if (side == 2)
        position = engine::Vec2(w, h - 200);
}

void mMapDialogNode::makeIt() {
    // Visibility doubles as the record of whether this side has spoken. Nothing here hides a box
    // again, so the other speaker's last line stays on screen beside the new one.
    BaseDialog* box = boxOf(side);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(position);
    if (!box->isVisible()) {
        // A box's first line: its face goes in once, later lines flip it.
        box->setDialogFace(face, BaseDialog::FACE_INSIDE_LEFT);
        box->setDialogText(text, true);
        box->setVisible(true);
        box->runAction(engine::ScaleTo::create(kPopTime, 1).get());
        return;
    }
    box->changeFace(face);
    box->setDialogText(text, true);
}

bool mMapDialogNode::onTouchBegan(engine::Touch*) {
    // Claims a touch wherever it lands. onTouchEnded does not look at the place either, so a tap
    // outside the boxes counts as well.
    return true;
}

void mMapDialogNode::onTouchMoved(engine::Touch*) {}

void mMapDialogNode::onTouchEnded(engine::Touch*) {
    BaseDialog* box = boxOf(side);
    if (!box->isOver())
        box->setOver();
    else
        nextRequested = true;
}
