/*
 * Shows a plus sign and a number in a bitmap font, moves up and leaves its parent when the move
 * ends.
 */
#include "board/mTipNumNode.h"

#include <string>

#include "engine/actions/Actions.h"

engine::RefPtr<mTipNumNode> mTipNumNode::create() {
    return engine::makeRef<mTipNumNode>();
}

// A second call would add another label over the first, and getLabel would then give the newer
// one.
void mTipNumNode::make(int n) {
    std::string text = std::to_string(n);
    text.insert(text.begin(), '+');
    auto label = engine::LabelBMFont::create(text, "image/ui/bignumforadd.fnt");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(0, 0);
    addChild(label.get());
    m_label = label.get();
}

void mTipNumNode::startMove() {
    runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, engine::Vec2(0, 50)),
                                       engine::CallFunc::create([this] { onActionOver(); })));
}

void mTipNumNode::onActionOver() {
    removeFromParent();
}
