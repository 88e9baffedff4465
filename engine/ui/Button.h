#pragma once
// A push button: normal, pressed and disabled pictures (files or sprite frames; a missing
// pressed or disabled picture falls back to the normal one), optionally 9-sliced, and a
// title text in a TrueType font over them. It takes touches from the start; it shows the
// pressed picture while a finger that began on it stays inside it.
#include <string>

#include "engine/text/LabelTTF.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

class Button : public Widget {
public:
    static RefPtr<Button> create();
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);
    // The button's size becomes the normal picture's unless it is 9-sliced.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getNormalFile() const { return m_normal.getName(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets);

    // A pressed button grows a little.
    void setPressedActionEnabled(bool on) { m_zoomOnPress = on; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return m_titleColor; }
    LabelTTF* getTitleRenderer() const { return m_title.get(); }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    int getShownState() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "Button"; }

    Button() = default;

private:
    WidgetPicture m_normal, m_pressed, m_disabled;
    bool m_scale9 = false;
    bool m_zoomOnPress = false;
    RefPtr<LabelTTF> m_title;
    Color3B m_titleColor;
};

}  // namespace engine::ui
