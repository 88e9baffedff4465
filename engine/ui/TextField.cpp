// Text entry widgets.
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {
// Keeps the entered text in a TextLine and mirrors it into a label that the widget draws itself.
// Changes to the text, font, mask or area are stored first and then pass through refresh, which
// rebuilds the shown string and the size. A touch released inside the field attaches it to
// TextInput, which then delivers text and keys here until the field is detached. The listener
// hears of an edit only after the label is up to date.
constexpr Color3B kPlaceholderColor{166, 166, 166};
}

RefPtr<TextField> TextField::create() {
    return makeRef<TextField>();
}

bool TextField::init() {
    if (!Widget::init()) return false;
    m_touchEnabled = true;
    m_label = LabelTTF::create("", "Arial", 20);
    return m_label != nullptr;
}

void TextField::refresh() {
    std::string shown = m_line.getText();
    // One star per character, not per byte: a two-byte "é" gives one star. Only the label is
    // masked; getStringValue still returns the real text.
    if (m_password) shown.assign(static_cast<std::size_t>(m_line.getCharCount()), '*');
    m_label->setString(shown.empty() ? m_placeholder : shown);
    // The fixed area counts only when both sides are positive, so 200 x 0 still follows the label.
    setContentSize(m_area.width > 0 && m_area.height > 0 ? m_area : m_label->getContentSize());
}

void TextField::fire(TextFiledEventType type) {
    if (!m_events) return;
    // The listener may drop the last reference to the field or replace m_events while it runs, so
    // both are held locally.
    RefPtr<TextField> keep(this);
    EventListener listener = m_events;
    listener(this, type);
}

void TextField::setText(const std::string& text) {
    m_line.setText(text);
    refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refresh();
}

void TextField::setFontName(const std::string& name) {
    m_label->setFontName(name);
    refresh();
}

void TextField::setFontSize(float size) {
    m_label->setFontSize(size);
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    m_maxEnabled = on;
    m_line.setMaxLength(on ? m_maxLength : 0);
}

void TextField::setMaxLength(int chars) {
    m_maxLength = chars;
    m_line.setMaxLength(m_maxEnabled ? chars : 0);
}

void TextField::setPasswordEnabled(bool on) {
    m_password = on;
    refresh();
}

void TextField::setTextAreaSize(const Size& size) {
    m_area = size;
    refresh();
}

void TextField::attachWithIME() {
    if (isAttached()) return;
    TextInput::attach(this);
    fire(TEXTFIELD_EVENT_ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    // No event is fired here, because TextInput::detach calls back onDetachedFromIME, which fires
    // it.
    TextInput::detach(this);
}

void TextField::insertText(const std::string& utf8) {
    // insert returns only what it kept, so input that is all control characters or arrives at the
    // limit causes no event.
    if (m_line.insert(utf8).empty()) return;
    refresh();
    fire(TEXTFIELD_EVENT_INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!m_line.deleteBackward()) return;
    refresh();
    fire(TEXTFIELD_EVENT_DELETE_BACKWARD);
}

void TextField::onReturnKey() {
    detachWithIME();
}

void TextField::onDetachedFromIME() {
    fire(TEXTFIELD_EVENT_DETACH_WITH_IME);
}

void TextField::onTouchEnded(Touch* touch) {
    // Tested before the base call, whose listener may move or resize the widget.
    bool inside = hitTest(touch->getLocation());
    Widget::onTouchEnded(touch);
    if (inside) attachWithIME();
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

void TextField::draw(Renderer& renderer, const AffineTransform& world) {
    bool empty = m_line.getText().empty();
    drawCentred(*m_label, empty ? kPlaceholderColor : getDisplayedColor(), renderer, world);
}

}  // namespace engine::ui
