/*
 * Shows one target as a picture with a number and counts that number down. make builds the 70 by
 * 70 node, then addNum takes each batch collected and rewrites the number until nothing remains.
 * make has to run first, because until then the required count is zero and the first addNum would
 * mark the target done.
 */
#include "play/mTargetNode.h"

#include <string>

engine::RefPtr<mTargetNode> mTargetNode::create() {
    auto node = engine::RefPtr<mTargetNode>(new mTargetNode());
    if (!node->init()) return nullptr;
    return node;
}

bool mTargetNode::init() {
    if (!BoardTargetCounter::init()) return false;
    m_picture = nullptr;
    m_label = nullptr;
    m_kind = m_collected = m_targetCount = 0;
    m_done = m_hideCount = false;
    return true;
}

void mTargetNode::make(int kind, int count, bool hideCount) {
    setContentSize(engine::Size(70, 70));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_kind = kind;
    m_targetCount = count;
    m_hideCount = hideCount;

    auto picture = engine::Sprite::create("image/item/item" + std::to_string(kind) + ".png");
    if (picture) {
        picture->setPosition(engine::Vec2(35, 35));
        addChild(picture.get());
        m_picture = picture.get();
    }
    if (hideCount) return;

    auto label = engine::LabelBMFont::create(std::to_string(count), "image/ui/white_number.fnt");
    label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    label->setPosition(engine::Vec2(35, 20));
    addChild(label.get());
    m_label = label.get();
}

void mTargetNode::addNum(int n) {
    if (m_hideCount) return;
    // Keeps growing after the target is done: with 10 wanted and 8 collected, 3 more store 11 and
    // hide the number.
    m_collected += n;
    if (m_done) return;
    const int remaining = m_targetCount - m_collected;
    if (remaining < 1) {
        if (m_label) m_label->setVisible(false);
        setOK();
    } else if (m_label) {
        m_label->setString(std::to_string(remaining));
    }
}
