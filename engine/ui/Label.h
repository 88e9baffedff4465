#pragma once
// A text widget in a TrueType font. Its size is the rendered text's, or the text area
// where one is set.
#include <string>

#include "engine/text/LabelTTF.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Label : public Widget {
public:
    static RefPtr<Label> create();
    bool init() override;

    void setText(const std::string& text);
    void setString(const std::string& text) { setText(text); }
    const std::string& getStringValue() const { return m_label->getString(); }
    const std::string& getString() const { return m_label->getString(); }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_label->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return m_label->getFontSize(); }
    // Width 0: no wrapping; height 0: as tall as the text.
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment align);
    void setTextVerticalAlignment(TextVAlignment align);
    LabelTTF* getVirtualRenderer() const { return m_label.get(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "Label"; }

    Label() = default;

private:
    void fitSize();
    RefPtr<LabelTTF> m_label;
};

}  // namespace engine::ui
