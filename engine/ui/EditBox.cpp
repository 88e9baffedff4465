// The text input box.
#include "engine/ui/EditBox.h"

#include "engine/scene/Director.h"

namespace engine::ui {

// Joins a one-line text buffer, a label and a touch handler into an input field. Entering the
// scene registers the box for touches; a touch that begins and ends on it attaches it to
// TextInput, whose calls edit m_line and tell the delegate. Leaving the scene ends editing and the
// registration. The text lives in m_line, and the label is filled from it only when drawn.
RefPtr<EditBox> EditBox::create(const Size& size, Scale9Sprite* background) {
    return makeRef<EditBox>(size, background);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    m_background = background;
    m_label = LabelTTF::create("", "Arial", 20);
    if (!m_label) return false;
    m_label->setAnchorPoint(Vec2(0, 0.5f));
    return true;
}

EditBox::~EditBox() {
    // Covers a box destroyed while still registered; after onExit() the flag is false.
    // peekInstance() may give null, and then there is no dispatcher to leave.
    if (m_registered)
        if (Director* d = Director::peekInstance())
            d->getTouchDispatcher().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void EditBox::setText(const std::string& text) {
    m_line.setText(text);
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    m_label->setFontName(fontName);
    m_label->setFontSize(fontSize);
}

void EditBox::setEnabled(bool on) {
    m_enabled = on;
    if (!on) closeEditing();
}

void EditBox::setTouchPriority(std::int32_t priority) {
    m_touchPriority = priority;
    // Before registration the value is only stored, and onEnter() passes it on.
    if (m_registered)
        Director::getInstance().getTouchDispatcher().setPriority(
            static_cast<TargetedTouchDelegate*>(this), priority);
}

void EditBox::onEnter() {
    Node::onEnter();
    if (!m_registered) {
        Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, m_touchPriority,
                                                                         true);
        m_registered = true;
    }
}

void EditBox::onExit() {
    // Editing ends before Node::onExit() runs, so the delegate hears the end while the box is
    // still in the scene.
    closeEditing();
    if (m_registered) {
        // With several base classes the delegate part can have another address than the box; the
        // cast gives the same pointer that was registered.
        Director::getInstance().getTouchDispatcher().removeDelegate(
            static_cast<TargetedTouchDelegate*>(this));
        m_registered = false;
    }
    Node::onExit();
}

bool EditBox::hit(Vec2 worldPoint) const {
    // The dispatcher ignores visibility, so the box checks itself and its ancestors: one hidden
    // parent makes it untouchable.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

bool EditBox::onTouchBegan(Touch* touch) {
    return m_enabled && hit(touch->getLocation());
}

void EditBox::onTouchEnded(Touch* touch) {
    if (hit(touch->getLocation())) touchDownAction();
}

void EditBox::touchDownAction() {
    // A touch on a box that is already being edited must not report a second begin.
    if (!m_enabled || isEditing()) return;
    // Holds the box until the function returns, even if the delegate releases it in the callback.
    RefPtr<EditBox> keep(this);
    TextInput::attach(this);
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeEditing() {
    TextInput::detach(this);
}

void EditBox::insertText(const std::string& utf8) {
    // An empty result means nothing was inserted, so the delegate hears of no change.
    if (m_line.insert(utf8).empty()) return;
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_line.getText());
}

void EditBox::deleteBackward() {
    if (!m_line.deleteBackward()) return;
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_line.getText());
}

void EditBox::onReturnKey() {
    // The delegate may drop the box when it hears the end, yet m_delegate is read again afterwards
    // for the return.
    RefPtr<EditBox> keep(this);
    m_returning = true;
    closeEditing();  // the end first, then the return
    m_returning = false;
    if (m_delegate) m_delegate->editBoxReturn(this);
}

void EditBox::onDetachedFromIME() {
    RefPtr<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_background) {
        m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_background->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
        m_background->setContentSize(m_contentSize);
        m_background->setColor(getDisplayedColor());
        m_background->setOpacity(getDisplayedOpacity());
        m_background->visit(renderer, world);
    }
    bool empty = m_line.getText().empty();
    // One label serves both texts, so string and colour are chosen anew at each draw. The
    // placeholder shows whenever the text is empty, even during editing.
    m_label->setString(empty ? m_placeholder : m_line.getText());
    m_label->setColor(empty ? m_placeholderColor : m_fontColor);
    m_label->setOpacity(getDisplayedOpacity());
    m_label->setPosition(8, m_contentSize.height / 2);
    m_label->visit(renderer, world);
}

}  // namespace engine::ui
