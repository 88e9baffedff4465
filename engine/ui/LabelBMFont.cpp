// Bitmap-font text widgets.
#include "engine/ui/LabelBMFont.h"

namespace engine::ui {

RefPtr<LabelBMFont> LabelBMFont::create() {
    return makeRef<LabelBMFont>();
}

bool LabelBMFont::init() {
    if (!Widget::init()) return false;
    // The engine:: prefix matters: inside this class plain LabelBMFont means the widget itself,
    // not the text node it wraps.
    m_label = engine::LabelBMFont::create();
    return m_label != nullptr;
}

void LabelBMFont::setFntFile(const std::string& fnt) {
    m_label->setFntFile(fnt);
    // Another font can change the size of the same text, so the size is read only after the font
    // is set.
    setContentSize(m_label->getContentSize());
}

void LabelBMFont::setText(const std::string& text) {
    m_label->setString(text);
    setContentSize(m_label->getContentSize());
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    drawCentred(*m_label, getDisplayedColor(), renderer, world);
}

}  // namespace engine::ui
