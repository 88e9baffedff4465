#pragma once
// A fading ribbon that trails behind a point moved by hand (setPosition). Every time the
// point has moved at least the minimum segment from the last kept point, a new point is
// kept; each point fades out over the fade time and then goes. The ribbon is the stroke
// width wide, tinted with the streak's colour, and textured across its width when a texture
// is set. Its points live in the parent's space, so the ribbon stays where it was drawn
// while the streak moves on. It draws no children.
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class MotionStreak : public Node {
public:
    // The texture file through the texture cache; a missing one is logged and the ribbon
    // is drawn in plain colour.
    static RefPtr<MotionStreak> create(float fade, float minSeg, float stroke, const Color3B& color,
                                       const std::string& textureFile);
    static RefPtr<MotionStreak> create(float fade, float minSeg, float stroke, const Color3B& color,
                                       Texture* texture);
    bool init(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture);

    void setPosition(Vec2 p) override;
    using Node::setPosition;
    // Drops every point.
    void reset();
    // The same colour for the whole ribbon, faded by each point's age.
    void tintWithColor(const Color3B& color) { setColor(color); }
    void setStroke(float width) { m_stroke = width; }
    float getStroke() const { return m_stroke; }
    void setFastMode(bool on) { m_fast = on; }
    bool isFastMode() const { return m_fast; }
    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }

    // Points kept now, oldest first.
    int getPointCount() const { return static_cast<int>(m_points.size()); }
    Vec2 getPoint(int i) const { return m_points[static_cast<std::size_t>(i)].pos; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;

    MotionStreak() = default;

private:
    struct Point {
        Vec2 pos;
        float age;
    };
    std::vector<Point> m_points;
    float m_fade = 1, m_minSeg = 0, m_stroke = 1;
    bool m_fast = false;
    bool m_started = false;
    RefPtr<Texture> m_texture;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
