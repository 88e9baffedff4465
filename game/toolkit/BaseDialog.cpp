/*
 * Assembles a speech box from a background, a face and a text, and swaps the face with a
 * horizontal flip. Each setter returns the dialog so that calls can be chained, but their order
 * matters: the background fixes the size, the edges narrow it, the face step computes the text
 * area from both, and the text is placed in that area. A later change to an earlier step does not
 * move what is already placed. The typing itself is left to the label, which isOver and setOver
 * merely ask and tell.
 */
#include "toolkit/BaseDialog.h"

#include <cstdio>

#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"

engine::RefPtr<BaseDialog> BaseDialog::create() {
    return engine::makeRef<BaseDialog>();
}

bool BaseDialog::init() {
    if (!Node::init()) return false;
    m_size = engine::Size(kDefaultWidth, kDefaultHeight);
    m_edgeLeft = m_edgeTop = m_edgeRight = m_edgeBottom = kDefaultEdge;
    m_textRect = engine::Rect();
    m_faceNumber = m_nextFaceNumber = 0;
    m_facePosition = FACE_INSIDE_LEFT;
    m_contentDelay = 0;
    setContentSize(m_size);
    return true;
}

std::string BaseDialog::facePicture(int face) {
    char name[64];
    std::snprintf(name, sizeof name, "image/face/face_%d.png", face);
    return name;
}

BaseDialog* BaseDialog::setDialogBG(const std::string& file, const engine::Rect& capInsets,
                                    const engine::Size& size) {
    engine::RefPtr<engine::Scale9Sprite> bg = engine::Scale9Sprite::create(capInsets, file);
    if (!bg) {
        engine::log("BaseDialog: no background picture %s", file.c_str());
        // Without its picture the box still gets an empty sprite of the requested size, so the
        // face and text that follow are laid out as usual.
        bg = engine::Scale9Sprite::create();
        if (!bg) return this;
    }
    bg->setContentSize(size);
    return setDialogBG(bg.get());
}

// The old background is removed, and the new one's content size becomes the dialog's size, so it
// must be sized before it is passed in. With its corner at the origin, its box and the dialog's
// coordinates coincide.
BaseDialog* BaseDialog::setDialogBG(engine::Node* background) {
    if (!background) return this;
    if (m_background) removeChild(m_background.get(), true);
    m_background = background;
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, kBackgroundZ);
    m_size = background->getContentSize();
    setContentSize(m_size);
    return this;
}

// Only stores the margins. They take effect at the next setDialogFace, where the text area is
// computed.
BaseDialog* BaseDialog::setDialogEdge(float left, float top, float right, float bottom) {
    m_edgeLeft = left;
    m_edgeTop = top;
    m_edgeRight = right;
    m_edgeBottom = bottom;
    return this;
}

engine::RefPtr<engine::Sprite> BaseDialog::makeFace(int face) const {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create(facePicture(face));
    if (sprite) return sprite;
    // A missing picture leaves a face of no size: the text keeps its place.
    engine::log("BaseDialog: no face picture %s", facePicture(face).c_str());
    return engine::Sprite::create();
}

// Places the face and derives the text area. In a 400 by 150 box with edges of 20, a face 100 wide
// inside at the left is centred at x 70, and the text area starts at x 130 and is 250 wide and 110
// high. An unknown position is laid out the same way.
BaseDialog* BaseDialog::setDialogFace(int face, int position) {
    m_faceNumber = face;
    m_nextFaceNumber = face;
    m_facePosition = position;
    if (m_face) removeChild(m_face.get(), true);  // one face at a time
    m_face = makeFace(face);
    if (!m_face) return this;

    const float w = m_size.width, h = m_size.height;
    const float fw = m_face->getContentSize().width;
    const float textH = h - m_edgeTop - m_edgeBottom;
    switch (position) {
        case FACE_TOP_LEFT:
            m_face->setAnchorPoint(engine::Vec2(0, 0));
            // Anchored by its bottom edge at the box's top, the face takes no room inside, so the
            // text keeps the full width between the edges.
            m_face->setPosition(0, h);
            m_textRect =
                engine::Rect(m_edgeLeft, m_edgeBottom, w - m_edgeLeft - m_edgeRight, textH);
            break;
        case FACE_TOP_RIGHT:
            m_face->setAnchorPoint(engine::Vec2(1, 0));
            m_face->setPosition(w, h);
            m_textRect =
                engine::Rect(m_edgeLeft, m_edgeBottom, w - m_edgeLeft - m_edgeRight, textH);
            break;
        case FACE_INSIDE_RIGHT:
            m_face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // With the same numbers as for the left side, the face is centred at x 330 and the
            // text runs from x 20 to 270, which leaves the gap of 10 before the face.
            m_face->setPosition(w - m_edgeRight - fw / 2, h / 2);
            m_textRect = engine::Rect(m_edgeLeft, m_edgeBottom,
                                      w - m_edgeLeft - m_edgeRight - fw - kFaceTextGap, textH);
            break;
        case FACE_INSIDE_LEFT:
        default:
            m_face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            m_face->setPosition(m_edgeLeft + fw / 2, h / 2);
            m_textRect = engine::Rect(m_edgeLeft + fw + kFaceTextGap, m_edgeBottom,
                                      w - m_edgeLeft - fw - m_edgeRight - kFaceTextGap, textH);
            break;
    }
    addChild(m_face.get(), kFaceZ);
    return this;
}

BaseDialog* BaseDialog::setDialogText(const std::string& text, bool typed) {
    engine::RefPtr<BaseLabel> label = BaseLabel::create(text, "Arial", kTextFontSize);
    if (!label) {
        engine::log("BaseDialog: cannot make a label for its text");
        return this;
    }
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setColor(engine::Color3B::BLACK);
    // Starts the typing for untyped text too. setDialogContent then completes it at once, and the
    // end character goes on blinking behind it.
    label->setWordsShowDelay(kWordDelay);
    return setDialogContent(label.get(), typed);
}

// Replaces the current text and pins the new label's top-left corner to that of the text area. A
// label passed in as typed should already have had setWordsShowDelay called, or isOver stays false
// until setOver.
BaseDialog* BaseDialog::setDialogContent(BaseLabel* label, bool typed) {
    if (!label) return this;
    if (m_text) removeChild(m_text.get(), true);
    m_text = label;
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(m_textRect.getMinX(), m_textRect.getMaxY());
    // Long texts wrap inside the text area and grow downwards.
    label->setDimensions(engine::Size(m_textRect.size.width, 0));
    if (typed) {
        // The delay is read just here, so setDialogShowContentDelay has to be called before the
        // text is set.
        if (m_contentDelay > 0) label->setFirstWordShowDelay(m_contentDelay);
    } else {
        setOver();
    }
    addChild(label, kTextZ);
    return this;
}

BaseDialog* BaseDialog::setDialogShowContentDelay(float seconds) {
    m_contentDelay = seconds;
    return this;
}

// The first half of a flip: the face shrinks to zero width, then onChangeFaceActionEnd swaps the
// picture. Does nothing without a face, or when the face asked for is already shown.
BaseDialog* BaseDialog::changeFace(int face) {
    if (!m_face) return this;
    if (m_changingFace) {
        // A change already under way ends on the newest face asked for.
        m_nextFaceNumber = face;
        return this;
    }
    if (face == m_faceNumber) return this;
    m_nextFaceNumber = face;
    m_changingFace = true;
    auto narrow = engine::ScaleTo::create(kFaceFlipTime, 0.0f, 1.0f);
    auto end = engine::CallFunc::create([this] { onChangeFaceActionEnd(); });
    m_face->runAction(engine::Sequence::create(narrow, end).get());
    return this;
}

void BaseDialog::onChangeFaceActionEnd() {
    engine::log("onChangeFaceActionEnd");
    // Cleared before the new face widens, so a request during the second half starts a flip of its
    // own.
    m_changingFace = false;
    const engine::Vec2 position = m_face->getPosition();
    const engine::Vec2 anchor = m_face->getAnchorPoint();
    engine::RefPtr<engine::Sprite> old = m_face;  // its own action is calling us
    removeChild(old.get(), true);
    m_faceNumber = m_nextFaceNumber;
    m_face = makeFace(m_faceNumber);
    if (!m_face) return;
    m_face->setAnchorPoint(anchor);
    m_face->setPosition(position);
    // Starts at zero width, where the old face ended, so the swap itself is not seen.
    m_face->setScaleX(0);
    addChild(m_face.get(), kFaceZ);
    m_face->runAction(engine::ScaleTo::create(kFaceFlipTime, 1.0f, 1.0f).get());
#ifndef NDEBUG
    // Which face is which, while the dialogue is being written; never in a release build.
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_faceNumber);
    if (engine::RefPtr<engine::LabelTTF> tag = engine::LabelTTF::create(number, "宋体", 35)) {
        tag->setPosition(0, 0);
        m_face->addChild(tag.get());
    }
#endif
}

// False while there is no text, so an owner waiting for the end of a box without one would wait
// for good.
bool BaseDialog::isOver() const {
    return m_text ? m_text->isShowOver() : false;
}

BaseDialog* BaseDialog::setOver() {
    if (m_text) m_text->setOver();
    return this;
}

bool BaseDialog::onTouchBegan(engine::Touch* touch) {
    if (!touch || !m_background || !m_text || m_text->isShowOver()) return false;
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (m_background->getBoundingBox().containsPoint(local)) setOver();
    // Returns false even after completing the text, which leaves the touch for whatever lies
    // below.
    return false;
}
