// Push buttons.
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
// Picks one of three pictures from the widget's state and draws it with a title centred on top.
// The load calls fill the pictures, and only the normal one can set the button's size. State is
// not cached: draw() asks getShownState() again and pushes scale, colour and opacity into the
// title label just before it is drawn.
constexpr float kPressedZoom = 1.1f;
}

RefPtr<Button> Button::create() {
    return makeRef<Button>();
}

bool Button::init() {
    if (!Widget::init()) return false;
    m_touchEnabled = true;
    m_title = LabelTTF::create("", "Arial", 20);
    // The title setters and draw() use m_title without a test, so a button without its label must
    // fail here.
    return m_title != nullptr;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // A failed load leaves the size as it was. A 9-sliced button also keeps its size, because the
    // picture is stretched to it.
    if (!m_normal.load(name, type)) return;
    if (!m_scale9) setContentSize(m_normal.getOriginalSize());
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabled.load(name, type);
}

void Button::setScale9Enabled(bool on) {
    m_scale9 = on;
    for (WidgetPicture* p : {&m_normal, &m_pressed, &m_disabled}) p->setScale9Enabled(on);
    // Without slicing the size is the normal picture's again, which discards a size set in the
    // meantime.
    if (!on && m_normal.hasPicture()) setContentSize(m_normal.getOriginalSize());
}

void Button::setCapInsets(const Rect& insets) {
    for (WidgetPicture* p : {&m_normal, &m_pressed, &m_disabled}) p->setCapInsets(insets);
}

void Button::setTitleText(const std::string& text) {
    m_title->setString(text);
}

const std::string& Button::getTitleText() const {
    return m_title->getString();
}

void Button::setTitleFontName(const std::string& font) {
    m_title->setFontName(font);
}

void Button::setTitleFontSize(float size) {
    m_title->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    // Only stored: draw() mixes it with the widget's tint and would overwrite a colour set on the
    // label.
    m_titleColor = color;
}

int Button::getShownState() const {
    // Disabled or not bright wins over a press, so such a button never shows as pressed.
    if (!m_enabled || !m_bright) return 2;
    return m_highlighted ? 1 : 0;
}

void Button::draw(Renderer& renderer, const AffineTransform& world) {
    int state = getShownState();
    WidgetPicture* picture = &m_normal;
    if (state == 1 && m_pressed.hasPicture()) picture = &m_pressed;
    if (state == 2 && m_disabled.hasPicture()) picture = &m_disabled;
    // The zoom follows the state, not the picture, so a button without a pressed picture still
    // grows. m_contentSize stays the same.
    float zoom = state == 1 && m_zoomOnPress ? kPressedZoom : 1.0f;
    picture->draw(renderer, world, m_contentSize, *this, Vec2(zoom, zoom));
    if (!m_title->getString().empty()) {
        m_title->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_title->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
        m_title->setScale(zoom);
        const Color3B& tint = getDisplayedColor();
        // Scales a channel by the tint: 200 under a tint of 128 gives 200 * 128 / 255 = 100. The
        // product is an int, so it does not overflow eight bits.
        m_title->setColor({static_cast<std::uint8_t>(m_titleColor.r * tint.r / 255),
                           static_cast<std::uint8_t>(m_titleColor.g * tint.g / 255),
                           static_cast<std::uint8_t>(m_titleColor.b * tint.b / 255)});
        m_title->setOpacity(getDisplayedOpacity());
        m_title->visit(renderer, world);
    }
}

}  // namespace engine::ui
