#pragma once
// Shows part of a sprite by a percentage (0-100). Bar type: a rectangle that grows from
// the midpoint (0..1 in each axis of the sprite) along the axes whose bar change rate is
// 1 (an axis with rate 0 stays whole): midpoint (0, y) with rate (1, 0) fills left to
// right. Radial type: a sweep round the midpoint, clockwise from twelve o'clock (counter-
// clockwise when reversed).
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static RefPtr<ProgressTimer> create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    ProgressTimer() = default;

private:
    // Normalised sprite point (u right, v up) -> vertex.
    Vertex vertexAt(const AffineTransform& world, float u, float v, Color4B color) const;
    void buildBar(const AffineTransform& world, Color4B color);
    void buildRadial(const AffineTransform& world, Color4B color);

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
