/*
 * Builds a short-lived message box and keeps a list of the live ones. init() enters the tip in the
 * list and starts the rise that ends in its removal; setString() then builds the box and label and
 * sizes them to the text. setDelay() swaps that first animation for a fade. Leaving the scene or
 * being destroyed takes the tip out of the list again.
 */
#include "toolkit/TipNode.h"

#include <algorithm>

#include "core/mData.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"

// Null while no tip is live; getTipList() makes it on demand and leaveTipList() drops it with the
// last entry.
std::unique_ptr<std::vector<TipNode*>> TipNode::tipList;

namespace {

constexpr engine::Color3B kTextColor{156, 81, 0};
// The stretchable middle is 2 by 2 units, starting 21 in from the corner, so the rounded corners
// keep their shape at any box size.
const engine::Rect kBoxCapInsets(21, 21, 2, 2);

}  // namespace

engine::RefPtr<TipNode> TipNode::create() {
    return engine::makeRef<TipNode>();
}

// The returned pointer is not owned by the caller: the parent holds the tip, which removes itself
// after kLife seconds unless setDelay() changes that.
TipNode* TipNode::show(const std::string& text, engine::Node* parent, int tag) {
    if (!parent) {
        engine::log("TipNode: no parent to show \"%s\" on", text.c_str());
        return nullptr;
    }
    engine::RefPtr<TipNode> tip = create();
    if (!tip) return nullptr;
    tip->setString(text);
    tip->setPosition(static_cast<float>(mData::m_WIDTH) / 2,
                     static_cast<float>(mData::m_HEIGHT) / 2);
    if (tag != engine::kNodeTagInvalid) tip->setTag(tag);
    parent->addChild(tip.get());
    return tip.get();
}

bool TipNode::init() {
    m_content.reset();
    m_label.reset();
    m_box.reset();
    // Listed before Node::init() can fail; the destructor takes a failed tip out again.
    getTipList().push_back(this);
    if (!Node::init()) return false;
    setContentSize(
        engine::Size(static_cast<float>(mData::m_WIDTH), static_cast<float>(mData::m_HEIGHT)));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    runAction(engine::Sequence::create(engine::MoveBy::create(kLife, engine::Vec2(0, kRise)),
                                       engine::RemoveSelf::create())
                  .get());
    setLocalZOrder(kZOrder);
    return true;
}

TipNode::~TipNode() {
    leaveTipList();
}

void TipNode::setString(const std::string& text) {
    if (!m_box) {
        m_box = engine::Scale9Sprite::create(kBoxCapInsets, kBoxImage);
        if (!m_box) {
            engine::log("TipNode: no box picture %s", kBoxImage);
            m_box = engine::Scale9Sprite::create();
        }
        // The text fades out with its box.
        m_box->setCascadeOpacityEnabled(true);
        addChild(m_box.get(), 0);
        m_content = m_box;
    }
    if (!m_label) {
        m_label = engine::LabelTTF::create("", "Arial", kFontSize);
        if (!m_label) {
            engine::log("TipNode: cannot make its label");
            return;
        }
        m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_label->setColor(kTextColor);
        m_box->addChild(m_label.get(), 1);
    }
    // Clears the wrap width of an earlier long text, so the new one is measured on its natural
    // width. A text 600 wide is then wrapped at 450 and gets a box 500 wide; one of 200 by 28 gets
    // 250 by 78.
    m_label->setDimensions(engine::Size());
    m_label->setString(text);
    engine::Size measured = m_label->getContentSize();
    if (measured.width > kWrapWidth) {
        m_label->setDimensions(engine::Size(kWrapWidth, 0));
        measured = m_label->getContentSize();
    }
    const engine::Size boxSize(measured.width + kMargin, measured.height + kMargin);
    setContentSize(boxSize);
    m_box->setPosition(boxSize.width / 2, boxSize.height / 2);
    m_box->setContentSize(boxSize);
    m_label->setPosition(boxSize.width / 2, boxSize.height / 2);
}

void TipNode::setDelay(float seconds) {
    // Cancels the rise and removal that init() started; otherwise the tip could vanish before the
    // fade is over.
    stopAllActions();
    engine::Node* target = m_content ? m_content.get() : this;
    auto fadeAndRise = engine::Spawn::create(
        engine::FadeOut::create(seconds), engine::MoveBy::create(seconds, engine::Vec2(0, kRise)));
    // The content fades, the tip itself goes: the removal acts on the tip, not the box.
    auto remove = engine::CallFunc::create([this] {
        // Removal may drop the last reference while this callback still runs.
        engine::RefPtr<TipNode> keep(this);
        removeFromParentAndCleanup(true);
    });
    target->runAction(engine::Sequence::create(fadeAndRise, remove).get());
}

void TipNode::setContent(engine::Node* node) {
    if (!node) return;
    addChild(node, 1);
    m_content = node;
}

bool TipNode::haveSameTip(int tag) {
    // Reads the list directly, since getTipList() would create one just to answer the question.
    if (!tipList) return false;
    return std::any_of(tipList->begin(), tipList->end(),
                       [tag](const TipNode* tip) { return tip->getTag() == tag; });
}

std::vector<TipNode*>& TipNode::getTipList() {
    if (!tipList) {
        tipList = std::make_unique<std::vector<TipNode*>>();
        tipList->reserve(2);
    }
    return *tipList;
}

void TipNode::onExit() {
    leaveTipList();
    Node::onExit();
}

// Does nothing for a tip that is no longer listed, so onExit() and the destructor can both call
// it.
void TipNode::leaveTipList() {
    if (!tipList) return;
    auto it = std::find(tipList->begin(), tipList->end(), this);
    if (it == tipList->end()) return;
    tipList->erase(it);
    if (tipList->empty()) tipList.reset();
}
