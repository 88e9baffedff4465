// Picture widgets.
#include "engine/ui/ImageView.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create() {
    return makeRef<ImageView>();
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // A failed load leaves before the size is touched, so the widget keeps its old measurements
    // along with its old picture.
    if (!m_picture.load(name, type)) return;
    if (!m_picture.isScale9Enabled()) setContentSize(m_picture.getOriginalSize());
}

void ImageView::setScale9Enabled(bool on) {
    m_picture.setScale9Enabled(on);
    // Switching slicing off drops any stretched size; with no picture loaded there is none to
    // return to, so the size stays.
    if (!on && m_picture.hasPicture()) setContentSize(m_picture.getOriginalSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world) {
    m_picture.draw(renderer, world, m_contentSize, *this);
}

}  // namespace engine::ui
