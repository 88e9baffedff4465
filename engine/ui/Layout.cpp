// Panels: background and clipping.
#include "engine/ui/Layout.h"

#include "engine/render/QuadBuilder.h"
#include "engine/ui/UIImage.h"

namespace engine::ui {

RefPtr<Layout> Layout::create() {
    return makeRef<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    RefPtr<SpriteFrame> frame = loadWidgetFrame(name, type);
    // A frame that cannot be loaded leaves the previous background in place.
    if (!frame) return;
    m_bgImage = Scale9Sprite::createWithSpriteFrame(frame, m_bgInsets);
    // The new sprite has not been placed or fitted to this panel yet, so the resize step is run by
    // hand.
    onSizeChanged();
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    m_bgScale9 = on;
    onSizeChanged();
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    m_bgInsets = insets;
    // Insets given before there is a picture wait in m_bgInsets, which setBackGroundImage() passes
    // to the sprite it creates.
    if (m_bgImage) m_bgImage->setCapInsets(insets);
}

void Layout::removeBackGroundImage() {
    m_bgImage.reset();
}

void Layout::onSizeChanged() {
    if (!m_bgImage) return;
    m_bgImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_bgImage->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
    if (m_bgScale9) {
        // Slicing stretches through the content size, so a scale left over from plain mode must go
        // back to 1 or the picture would be stretched twice.
        m_bgImage->setScale(1);
        m_bgImage->setContentSize(m_contentSize);
    } else {
        // A plain picture is stretched over the panel (drawn with all-centre insets).
        Size own = m_bgImage->getOriginalSize();
        m_bgImage->setContentSize(own);
        // A 50x20 picture on a 200x60 panel gets scales 4 and 3. A side of zero length keeps scale
        // 1, which avoids a division by zero.
        m_bgImage->setScaleX(own.width > 0 ? m_contentSize.width / own.width : 1);
        m_bgImage->setScaleY(own.height > 0 ? m_contentSize.height / own.height : 1);
    }
}

void Layout::visit(Renderer& renderer, const AffineTransform& parent) {
    if (!m_clipping || !isVisible()) {
        Widget::visit(renderer, parent);
        return;
    }
    // The clip rectangle needs the panel's own transform applied, while Widget::visit() takes the
    // parent's, just as in the unclipped path.
    AffineTransform world = nodeToParentTransform().then(parent);
    renderer.pushClipRect(world.applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height)));
    Widget::visit(renderer, parent);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_colorType == LayoutBackGroundColorType::Solid) {
        Color4B c = modulate({m_bgColor.r, m_bgColor.g, m_bgColor.b, m_bgOpacity}, *this);
        m_vertices.clear();
        float w = m_contentSize.width, h = m_contentSize.height;
        appendColorQuad(m_vertices, world, {0, 0}, {w, 0}, {0, h}, {w, h}, c, c, c, c);
        renderer.drawTriangles(nullptr, m_vertices);
    }
    if (m_bgImage) {
        // The sprite is never added as a child, so the panel's tint and opacity are copied to it
        // before each draw.
        m_bgImage->setColor(getDisplayedColor());
        m_bgImage->setOpacity(getDisplayedOpacity());
        m_bgImage->visit(renderer, world);
    }
}

}  // namespace engine::ui
