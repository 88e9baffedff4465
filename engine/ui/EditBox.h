#pragma once
// The text input box: a one-line box over a 9-slice background with a placeholder, a
// maximum length and a return key. It takes touches as a targeted delegate at its own
// priority while it runs (swallowing them); a touch that ends on it, or touchDownAction(),
// starts editing. Typed text comes through engine::TextInput. The delegate hears editing
// begin, every change of the text, editing end and, when the return key ended it, return
// (after the end). The input mode and return type are hints for a platform keyboard; the
// desktop's keyboard types anything.
#include <string>

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLine.h"

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

class EditBox : public Node, public TargetedTouchDelegate, public TextInputReceiver {
public:
    // The background may be null (nothing drawn behind the text).
    static RefPtr<EditBox> create(const Size& size, Scale9Sprite* background);
    bool init(const Size& size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_line.getText(); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color) { m_fontColor = color; }
    void setPlaceholderFontColor(const Color3B& color) { m_placeholderColor = color; }
    // 0 or less: no limit. Counted in characters.
    void setMaxLength(int chars) { m_line.setMaxLength(chars); }
    int getMaxLength() const { return m_line.getMaxLength(); }
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    KeyboardReturnType getReturnType() const { return m_returnType; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    void setTouchPriority(std::int32_t priority);
    std::int32_t getTouchPriority() const { return m_touchPriority; }

    // Starts editing as a touch on the box would.
    void touchDownAction();
    // Ends editing (the delegate hears the end).
    void closeEditing();
    bool isEditing() const { return TextInput::getAttached() == this; }

    // TargetedTouchDelegate
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    // TextInputReceiver
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void onReturnKey() override;
    void onDetachedFromIME() override;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    EditBox() = default;

private:
    bool hit(Vec2 worldPoint) const;

    TextLine m_line;
    std::string m_placeholder;
    RefPtr<Scale9Sprite> m_background;
    RefPtr<LabelTTF> m_label;
    Color3B m_fontColor = Color3B::WHITE;
    Color3B m_placeholderColor = Color3B::GRAY;
    EditBoxInputMode m_inputMode = EditBoxInputMode::SingleLine;
    KeyboardReturnType m_returnType = KeyboardReturnType::Default;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_returning = false;
    std::int32_t m_touchPriority = 0;
};

}  // namespace engine::ui
