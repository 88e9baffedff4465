// TrueType text widgets.
#include "engine/ui/Label.h"

namespace engine::ui {

RefPtr<Label> Label::create() {
    return makeRef<Label>();
}

bool Label::init() {
    if (!Widget::init()) return false;
    // The setters, getters and draw() use m_label without a null check, so a label is usable only
    // once init() has succeeded.
    m_label = LabelTTF::create("", "Arial", 20);
    return m_label != nullptr;
}

// Copies the text node's size to the widget. A setter that can change that size must call this
// after changing the node; the alignment setters skip it.
void Label::fitSize() {
    setContentSize(m_label->getContentSize());
}

void Label::setText(const std::string& text) {
    m_label->setString(text);
    fitSize();
}

void Label::setFontName(const std::string& name) {
    m_label->setFontName(name);
    fitSize();
}

void Label::setFontSize(float size) {
    m_label->setFontSize(size);
    fitSize();
}

void Label::setTextAreaSize(const Size& size) {
    m_label->setDimensions(size);
    fitSize();
}

void Label::setTextHorizontalAlignment(TextHAlignment align) {
    m_label->setHorizontalAlignment(align);
}

void Label::setTextVerticalAlignment(TextVAlignment align) {
    m_label->setVerticalAlignment(align);
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
    drawCentred(*m_label, getDisplayedColor(), renderer, world);
}

}  // namespace engine::ui
