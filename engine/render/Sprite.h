#pragma once
// A node showing a picture: a whole texture, a rectangle of it, or a sprite frame (with
// its rotation and trimming). One texel is one design unit. The picture is modulated by
// the displayed colour and opacity and can be mirrored on either axis.
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a texture or frame).
    static RefPtr<Sprite> create();
    // From a picture file (through the texture cache); null when it cannot be loaded.
    static RefPtr<Sprite> create(const std::string& filename);
    // A rectangle (pixels, origin top-left) of a picture file.
    static RefPtr<Sprite> create(const std::string& filename, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect,
                                            bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // Null (and the cache's log line) when the frame is not in the sprite-frame cache.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // A new texture keeps the rectangle unless the sprite had none (then: the whole texture).
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return m_texture.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotated; }
    // Where the trimmed picture's centre sits from the content's centre (y up).
    Vec2 getOffsetPosition() const { return m_offset; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // A frame describing what the sprite shows now (null without a texture).
    RefPtr<SpriteFrame> getSpriteFrame() const;
    RefPtr<SpriteFrame> displayFrame() const { return getSpriteFrame(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    void setFlippedX(bool flip) { m_flipX = flip; }
    void setFlippedY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    Sprite() = default;

protected:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    bool m_flipX = false, m_flipY = false;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Vertex> m_vertices;  // reused between frames
};

}  // namespace engine
