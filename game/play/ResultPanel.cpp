/*
 * Builds a dimmed panel with one line of text and a hint, and leaves the level on the first
 * accepted tap. create() stores the text and the exit before make() builds the labels from them. A
 * scheduled function adds up the panel's age, which the tap handler compares with the delay.
 */
#include "play/ResultPanel.h"

#include "core/mData.h"
#include "engine/text/LabelTTF.h"

engine::RefPtr<ResultPanel> ResultPanel::create(const std::string& text, LevelExit::To to,
                                                bool won) {
    auto panel = engine::RefPtr<ResultPanel>(new ResultPanel());
    if (!panel->initWithText(text, to, won)) return nullptr;
    panel->make();
    return panel;
}

bool ResultPanel::initWithText(const std::string& text, LevelExit::To to, bool won) {
    if (!mMenu::init()) return false;
    m_text = text;
    m_to = to;
    m_won = won;
    return true;
}

void ResultPanel::make() {
    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    setContentSize(engine::Size(w, h));
    if (auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 180}, w, h))
        addChild(dim.get());
    auto box = engine::Node::create();
    box->setContentSize(engine::Size(w, 200));
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(box.get());
    m_rootWidget = box.get();
    if (auto title = engine::LabelTTF::create(m_text, "Arial", 40)) {
        title->setPosition(engine::Vec2(w / 2, 130));
        box->addChild(title.get());
    }
    if (auto hint = engine::LabelTTF::create("Tap to continue", "Arial", 28)) {
        hint->setPosition(engine::Vec2(w / 2, 50));
        hint->setOpacity(200);
        box->addChild(hint.get());
    }
    // The age grows by frame time, not by the wall clock: at 60 frames a second taps start to
    // count after about 30 frames.
    schedule([this](float dt) { m_age += dt; }, "ResultPanel.age");
}

void ResultPanel::onTouchEnded(engine::Touch* /*touch*/) {
    if (m_leaving || m_age < kTapDelay) return;
    // Set before leaving, so a second tap during the scene change asks for nothing.
    m_leaving = true;
    LevelExit::leave(m_to, m_won);
}
