#pragma once
// A one-line text entry widget of a layout: shows its text (or its placeholder, greyed,
// while empty) in a TrueType font. A touch that ends on it starts typing (attachWithIME);
// typed text arrives through engine::TextInput. Return or another field ends typing.
#include <functional>
#include <string>

#include "engine/text/LabelTTF.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum TextFiledEventType {
    TEXTFIELD_EVENT_ATTACH_WITH_IME = 0,
    TEXTFIELD_EVENT_DETACH_WITH_IME = 1,
    TEXTFIELD_EVENT_INSERT_TEXT = 2,
    TEXTFIELD_EVENT_DELETE_BACKWARD = 3,
};

class TextField : public Widget, public TextInputReceiver {
public:
    static RefPtr<TextField> create();
    bool init() override;

    void setText(const std::string& text);
    const std::string& getStringValue() const { return m_line.getText(); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return m_maxEnabled; }
    void setMaxLength(int chars);
    int getMaxLength() const { return m_maxLength; }
    void setPasswordEnabled(bool on);
    // A fixed size for the field; zero follows the text.
    void setTextAreaSize(const Size& size);

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return TextInput::getAttached() == this; }

    using EventListener = std::function<void(Ref* sender, TextFiledEventType type)>;
    void addEventListenerTextField(EventListener listener) { m_events = std::move(listener); }

    // TextInputReceiver
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void onReturnKey() override;
    void onDetachedFromIME() override;

    void onTouchEnded(Touch* touch) override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "TextField"; }

    TextField() = default;

private:
    void refresh();
    void fire(TextFiledEventType type);

    TextLine m_line;
    std::string m_placeholder;
    bool m_maxEnabled = false;
    int m_maxLength = 0;
    bool m_password = false;
    Size m_area;
    RefPtr<LabelTTF> m_label;
    EventListener m_events;
};

}  // namespace engine::ui
