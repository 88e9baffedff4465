// Widget pictures: plain or 9-sliced.
#include "engine/ui/WidgetPicture.h"

#include "engine/ui/UIImage.h"

namespace engine::ui {

// The frame is resolved first, so an unknown picture returns before any member changes. The slices
// are built with the insets held at that moment, so insets set before the load count too.
bool WidgetPicture::load(const std::string& name, TextureResType type) {
    RefPtr<SpriteFrame> frame = loadWidgetFrame(name, type);
    if (!frame) return false;
    m_frame = frame;
    m_name = name;
    m_sprite = Sprite::createWithSpriteFrame(frame);
    m_slices = Scale9Sprite::createWithSpriteFrame(frame, m_insets);
    return m_sprite && m_slices;
}

void WidgetPicture::clear() {
    m_frame.reset();
    m_sprite.reset();
    m_slices.reset();
    m_name.clear();
}

Size WidgetPicture::getOriginalSize() const {
    return m_frame ? m_frame->getOriginalSize() : Size();
}

// The insets are kept even with no picture loaded, and the next load builds its slices with them.
void WidgetPicture::setCapInsets(const Rect& insets) {
    m_insets = insets;
    if (m_slices) m_slices->setCapInsets(insets);
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& world, Size size,
                         const Node& owner, Vec2 scaleAroundCentre) {
    if (!m_frame) return;
    Node* node = nullptr;
    Size own = getOriginalSize();
    if (m_scale9) {
        m_slices->setContentSize(size);
        m_slices->setScale(scaleAroundCentre.x, scaleAroundCentre.y);
        node = m_slices.get();
    } else {
        // The target size and the extra scale fold into one factor: a picture 100 wide drawn 200
        // wide at extra scale 1 gets 2. A zero side would divide by zero, so it gets 1.
        m_sprite->setScale(own.width > 0 ? size.width / own.width * scaleAroundCentre.x : 1,
                           own.height > 0 ? size.height / own.height * scaleAroundCentre.y : 1);
        node = m_sprite.get();
    }
    // Anchored at its middle and placed at the centre of the rectangle, the node grows evenly to
    // all sides under the extra scale.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(size.width / 2, size.height / 2);
    node->setColor(owner.getDisplayedColor());
    node->setOpacity(owner.getDisplayedOpacity());
    node->visit(renderer, world);
}

}  // namespace engine::ui
