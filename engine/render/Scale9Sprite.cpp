// 9-slice sprites.
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The three spans along one axis: from the start cap's edge to the end cap's, in the
// picture (`cap0`, `middle` of `total`) and on screen (`length`).
struct Spans {
    // Cut positions in ascending order: span i runs from entry i to entry i + 1, and the same
    // index in `dst` gives its place on screen.
    float src[4];
    float dst[4];
};

// Cuts one axis into start cap, middle and end cap, where the end cap is whatever the other two
// leave of `total`. With total 30, cap0 10 and middle 10, a length of 100 gives src 0, 10, 20, 30
// and dst 0, 10, 90, 100: the caps keep their size and the middle takes the rest.
Spans splitAxis(float total, float cap0, float middle, float length) {
    // `cap0` is limited first because the upper bound for `middle` depends on it; together the two
    // clamps keep `cap1` from going negative when insets reach past the picture.
    cap0 = std::clamp(cap0, 0.0f, total);
    middle = std::clamp(middle, 0.0f, total - cap0);
    float cap1 = total - cap0 - middle;
    float caps = cap0 + cap1;
    float d0 = cap0, d1 = cap1;
    // Too short for both caps: they share the length in proportion and the middle vanishes. Caps
    // of 10 and 30 in a length of 20 become 5 and 15.
    if (length < caps && caps > 0) {
        d0 = cap0 * length / caps;
        d1 = length - d0;
    }
    // The max keeps rounding in the subtraction from putting the third cut before the second.
    return Spans{{0, cap0, cap0 + middle, total}, {0, d0, std::max(d0, length - d1), length}};
}

}  // namespace

RefPtr<Scale9Sprite> Scale9Sprite::create() {
    return makeRef<Scale9Sprite>();
}

// Passes zero insets, which `draw` turns into thirds.
RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    return create(file, Rect(Vec2(), texture->getContentSize()), Rect());
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& rect,
                                          const Rect& capInsets) {
    RefPtr<SpriteFrame> frame = SpriteFrame::create(file, rect);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    return create(file, Rect(Vec2(), texture->getContentSize()), capInsets);
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame,
                                                         const Rect& capInsets) {
    RefPtr<Scale9Sprite> s(new Scale9Sprite());
    if (!s->initWithSpriteFrame(frame, capInsets)) return nullptr;
    return s;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                             const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A null frame is refused before any state changes. On success the content size starts as the
// frame's own, so nothing is stretched until it is changed.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    m_capInsets = capInsets;
    m_frame = frame;
    setContentSize(frame->getRect().size);
    return true;
}

// The insets stay in pixels of the old picture; if the new one is smaller, `splitAxis` clamps them
// at draw time.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Scale9Sprite: setSpriteFrame without a frame ignored");
        return;
    }
    m_frame = frame;
}

Size Scale9Sprite::getOriginalSize() const {
    return m_frame ? m_frame->getRect().size : Size();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    // A sprite from the plain `create()` has no frame until `setSpriteFrame` supplies one.
    if (!m_frame) return;
    const Rect& rect = m_frame->getRect();
    const float w = rect.size.width, h = rect.size.height;
    // `splitAxis` relies on this: a negative total would give its clamps reversed bounds.
    if (w <= 0 || h <= 0 || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    Rect insets = m_capInsets;
    // Worked out on each draw and not stored, so the thirds follow a changed frame. A 90 x 60
    // picture gets a centre of 30 x 20 at (30, 20). Zero size with a non-zero origin is kept as a
    // real, empty centre.
    if (insets.size.width <= 0 && insets.size.height <= 0 && insets.origin == Vec2())
        insets = Rect(w / 3, h / 3, w / 3, h / 3);
    Spans xs = splitAxis(w, insets.origin.x, insets.size.width, m_contentSize.width);
    // Down the picture the top cap comes first; up the screen the bottom row does.
    Spans ts = splitAxis(h, insets.origin.y, insets.size.height, m_contentSize.height);
    const float H = m_contentSize.height;

    TextureRegion region{m_frame->getTexture(), rect, m_frame->isRotated()};
    Color4B color = displayedColor4B(*this);
    // Clearing keeps the vector's capacity, so repeated draws need not allocate again.
    m_vertices.clear();
    for (int row = 0; row < 3; ++row) {
        float t0 = ts.src[row], t1 = ts.src[row + 1];
        // Screen rows from the top edge down.
        float yTop = H - ts.dst[row], yBottom = H - ts.dst[row + 1];
        // Drops rows with no height, such as the middle one once the caps have shrunk.
        if (t1 <= t0 || yTop <= yBottom) continue;
        for (int col = 0; col < 3; ++col) {
            float s0 = xs.src[col], s1 = xs.src[col + 1];
            float x0 = xs.dst[col], x1 = xs.dst[col + 1];
            if (s1 <= s0 || x1 <= x0) continue;
            appendRegionQuad(m_vertices, world, region, x0, yBottom, x1, yTop, s0, t0, s1, t1,
                             color);
        }
    }
    renderer.drawTriangles(m_frame->getTexture(), m_vertices, m_blend);
}

}  // namespace engine
