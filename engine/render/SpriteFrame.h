#pragma once
// A picture inside a texture: its rectangle (pixels, origin top-left, the size as shown),
// whether it is stored turned a quarter turn clockwise, and the trimming data (offset of
// the trimmed picture's centre from the source's centre, y up, and the untrimmed size).
// docs/formats/sprite-sheet.md describes where these come from.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The texture of the file (through the texture cache) and a rectangle of it.
    static RefPtr<SpriteFrame> create(const std::string& filename, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture* texture, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                                 Vec2 offset, Size originalSize);

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    Vec2 getOffset() const { return m_offset; }
    // The untrimmed size: a sprite of the frame has this content size.
    Size getOriginalSize() const { return m_originalSize; }

    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    SpriteFrame() = default;

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

// Normalised texture coordinate of point (s, t) of a frame's picture, in picture pixels
// with origin top-left (s right, t down), honouring a rotated frame.
Vec2 frameTexCoord(const Texture& texture, const Rect& rect, bool rotated, float s, float t);

}  // namespace engine
