#pragma once
// A 9-slice picture: the cap insets split it into corners (drawn unscaled), edges
// (stretched along one axis) and a centre (stretched both ways), so it can take any
// content size. Cap insets are a rectangle of the picture (pixels, origin top-left): the
// centre part. A zero rectangle means the middle third each way. When the content is
// smaller than two caps, the caps shrink to fit.
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static RefPtr<Scale9Sprite> create();
    static RefPtr<Scale9Sprite> create(const std::string& file);
    // A rectangle of the file (pixels, origin top-left) with cap insets within it.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& rect,
                                       const Rect& capInsets);
    static RefPtr<Scale9Sprite> create(const Rect& capInsets, const std::string& file);
    static RefPtr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame,
                                                      const Rect& capInsets = Rect());
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                          const Rect& capInsets = Rect());

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Keeps the cap insets and the content size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return m_contentSize; }
    // The picture's own size.
    Size getOriginalSize() const;

    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
