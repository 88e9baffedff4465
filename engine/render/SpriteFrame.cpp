// Sprite frames.
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                                   Vec2 offset, Size originalSize) {
    return makeRef<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

Vec2 frameTexCoord(const Texture& texture, const Rect& rect, bool rotated, float s, float t) {
    float w = static_cast<float>(texture.getPixelsWide());
    float h = static_cast<float>(texture.getPixelsHigh());
    if (!rotated) return Vec2((rect.origin.x + s) / w, (rect.origin.y + t) / h);
    // Stored a quarter turn clockwise: the picture's top edge runs down the region's right
    // side, so (s, t) lies at (x + height - t, y + s) of the sheet.
    return Vec2((rect.origin.x + rect.size.height - t) / w, (rect.origin.y + s) / h);
}

}  // namespace engine
