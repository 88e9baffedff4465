#pragma once
// A panel: a widget that holds other widgets, optionally over a background colour or a
// background picture (stretched, or 9-sliced with cap insets), optionally clipping what it
// holds to its rectangle. Its anchor defaults to the lower-left corner.
#include <string>

#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class LayoutBackGroundColorType { None, Solid };

class Layout : public Widget {
public:
    static RefPtr<Layout> create();
    bool init() override;

    void setBackGroundColorType(LayoutBackGroundColorType type) { m_colorType = type; }
    LayoutBackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color) { m_bgColor = color; }
    const Color3B& getBackGroundColor() const { return m_bgColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { m_bgOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return m_bgOpacity; }

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);
    void setBackGroundImageScale9Enabled(bool on);
    bool isBackGroundImageScale9Enabled() const { return m_bgScale9; }
    void setBackGroundImageCapInsets(const Rect& insets);
    void removeBackGroundImage();
    bool hasBackGroundImage() const { return m_bgImage != nullptr; }

    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    bool clipsTouches() const override { return m_clipping; }

    void visit(Renderer& renderer, const AffineTransform& parent) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "Layout"; }

    Layout() = default;

protected:
    void onSizeChanged() override;

private:
    LayoutBackGroundColorType m_colorType = LayoutBackGroundColorType::None;
    Color3B m_bgColor;
    std::uint8_t m_bgOpacity = 255;
    RefPtr<Scale9Sprite> m_bgImage;
    Rect m_bgInsets;
    bool m_bgScale9 = false;
    bool m_clipping = false;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine::ui
