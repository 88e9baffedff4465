#pragma once
// A plain dimmed panel with one line of text: how a level ended, shown until the real end
// screens take its place.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class ResultPanel : public engine::LayerColor {
public:
    static engine::RefPtr<ResultPanel> create(const std::string& text);
    bool initWithText(const std::string& text);
    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};
