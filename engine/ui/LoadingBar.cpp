// Progress bars.
#include "engine/ui/LoadingBar.h"

#include "engine/render/QuadBuilder.h"

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create() {
    return makeRef<LoadingBar>();
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (m_picture.load(name, type)) setContentSize(m_picture.getOriginalSize());
}

void LoadingBar::setPercent(int percent) {
    if (percent < 0 || percent > 100) return;
    m_percent = percent;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world) {
    SpriteFrame* frame = m_picture.getFrame();
    // Without a picture or at 0 percent there is nothing to show, and frame must not be null
    // below.
    if (!frame || m_percent <= 0) return;
    // The frame's rectangle is the trimmed picture; a bar picture is drawn untrimmed.
    const Rect& r = frame->getRect();
    TextureRegion region{frame->getTexture(), r, frame->isRotated()};
    // Screen width and picture width are cut by the same fraction, so the picture is uncovered
    // rather than squeezed. At 25 percent, with a bar 200 wide and a picture 100 wide, Left draws
    // x 0 to 50 from picture columns 0 to 25, and Right draws x 150 to 200 from columns 75 to 100.
    float f = m_percent / 100.0f;
    float w = m_contentSize.width, h = m_contentSize.height;
    float pw = r.size.width;
    // Clearing keeps the vector's storage for the next frame.
    m_vertices.clear();
    if (m_direction == LoadingBarType::Left)
        appendRegionQuad(m_vertices, world, region, 0, 0, w * f, h, 0, 0, pw * f, r.size.height,
                         displayedColor4B(*this));
    else
        appendRegionQuad(m_vertices, world, region, w * (1 - f), 0, w, h, pw * (1 - f), 0, pw,
                         r.size.height, displayedColor4B(*this));
    renderer.drawTriangles(frame->getTexture(), m_vertices);
}

}  // namespace engine::ui
