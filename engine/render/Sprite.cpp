// Sprites.
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A null texture gives an empty rectangle here, because createWithTexture(texture) calls this
// before initWithTexture gets to reject the null.
Rect wholeTexture(const Texture* t) {
    return t ? Rect(Vec2(), t->getContentSize()) : Rect();
}

}  // namespace

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& filename) {
    Texture* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

RefPtr<Sprite> Sprite::create(const std::string& filename, const Rect& rect) {
    Texture* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    // The RefPtr owns the new sprite from the start, so returning null after a failed init also
    // releases it.
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithTexture(texture, rect, rotated)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithSpriteFrame(frame)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    // Node set-up and the centred anchor come first; the rectangle then sets the content size.
    // Passing rect.size as the untrimmed size means nothing was trimmed.
    if (!init()) return false;
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

// Null is accepted and leaves the rectangle alone; draw then returns early. The whole texture is
// taken only when both width and height are zero or less.
void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    if (texture && m_rect.size.width <= 0 && m_rect.size.height <= 0)
        setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& filename) {
    Texture* texture = TextureCache::getInstance().addImage(filename);
    // A failed load leaves the old picture in place. On success the rectangle is replaced whatever
    // it was, unlike in the pointer overload.
    if (!texture) return;
    m_texture = texture;
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rotated = rotated;
    // Every new rectangle drops the old trimming offset, so a caller with an offset of its own
    // must set it after this call.
    m_offset = Vec2();
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame without a frame ignored");
        return;
    }
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // This has to stay last, since setTextureRect has just zeroed the offset.
    m_offset = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

// The frame is built anew on each call, with the content size standing in for the untrimmed size.
// Compare through isFrameDisplayed, which looks at texture, rectangle and rotation, not at the
// frame pointer.
RefPtr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (!m_texture) return nullptr;
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rotated, m_offset,
                                          m_contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rotated;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    const float w = m_rect.size.width, h = m_rect.size.height;
    // The trimmed picture sits at its offset from the content's centre; mirroring moves
    // the offset with it.
    float ox = m_flipX ? -m_offset.x : m_offset.x;
    float oy = m_flipY ? -m_offset.y : m_offset.y;
    // With content 100 wide, a picture 60 wide and offset 10, x0 is 20 + 10 = 30 and the picture
    // spans 30 to 90. Flipped, the offset is -10 and it spans 10 to 70, the mirror image about the
    // centre 50.
    float x0 = (m_contentSize.width - w) / 2 + ox;
    float y0 = (m_contentSize.height - h) / 2 + oy;
    float s0 = 0, s1 = w, t0 = 0, t1 = h;
    // Mirroring swaps only the picture coordinates; the quad's corners keep their order.
    if (m_flipX) std::swap(s0, s1);
    if (m_flipY) std::swap(t0, t1);
    // Clearing keeps the vector's capacity, so later draws need no new allocation.
    m_vertices.clear();
    appendRegionQuad(m_vertices, world, TextureRegion{m_texture.get(), m_rect, m_rotated}, x0, y0,
                     x0 + w, y0 + h, s0, t0, s1, t1, displayedColor4B(*this));
    renderer.drawTriangles(m_texture.get(), m_vertices, m_blend);
}

}  // namespace engine
