/*
 * Wraps an engine::LabelBMFont text node as a widget. Text and font name are handed to the node
 * and read back from it, so the widget holds no copy that could fall out of step.
 */
#pragma once
// A text widget in a bitmap font (.fnt). Its size is the laid-out text's.
#include <string>

#include "engine/text/LabelBMFont.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LabelBMFont : public Widget {
public:
    static RefPtr<LabelBMFont> create();
    bool init() override;

    void setFntFile(const std::string& fnt);
    const std::string& getFntFile() const { return m_label->getFntFile(); }
    void setText(const std::string& text);
    void setString(const std::string& text) { setText(text); }
    const std::string& getStringValue() const { return m_label->getString(); }
    const std::string& getString() const { return m_label->getString(); }
    engine::LabelBMFont* getVirtualRenderer() const { return m_label.get(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "LabelBMFont"; }

    LabelBMFont() = default;

private:
    // Created by init(); the inline text and font getters dereference it unchecked, so init() must
    // have succeeded first.
    RefPtr<engine::LabelBMFont> m_label;
};

}  // namespace engine::ui
