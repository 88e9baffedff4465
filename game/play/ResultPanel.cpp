#include "play/ResultPanel.h"

#include "core/mData.h"
#include "engine/text/LabelTTF.h"

engine::RefPtr<ResultPanel> ResultPanel::create(const std::string& text) {
    auto panel = engine::RefPtr<ResultPanel>(new ResultPanel());
    if (!panel->initWithText(text)) return nullptr;
    return panel;
}

bool ResultPanel::initWithText(const std::string& text) {
    if (!engine::LayerColor::init()) return false;
    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(180);
    setContentSize(engine::Size(w, h));
    m_text = text;
    if (auto label = engine::LabelTTF::create(text, "Arial", 40)) {
        label->setPosition(engine::Vec2(w / 2, h / 2));
        addChild(label.get());
    }
    return true;
}
