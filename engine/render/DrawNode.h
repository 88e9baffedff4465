#pragma once
// A node that keeps a list of coloured shapes (in its own space) and draws them every
// frame until cleared: dots, segments and lines with a width, rectangles, circles and
// filled polygons (any simple polygon, convex or not) with a border. Shape colours are
// modulated by the displayed colour and opacity.
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    // A filled disc.
    void drawDot(Vec2 pos, float radius, const Color4F& color);
    // A thick line with round ends; radius is half the width.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color);
    // A line one unit wide (or `width`) with square ends.
    void drawLine(Vec2 from, Vec2 to, const Color4F& color, float width = 1.0f);
    // A filled polygon; the border (borderWidth > 0) is a band of that width centred on
    // the outline.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fillColor, borderWidth,
                    borderColor);
    }
    // An open or closed outline of lines one unit wide.
    void drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color);
    // Outline and filled rectangle between two opposite corners.
    void drawRect(Vec2 origin, Vec2 destination, const Color4F& color);
    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
    void drawCircle(Vec2 center, float radius, float angle, int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(Vec2 center, float radius, int segments, const Color4F& color);
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color);
    void clear();

    bool isEmpty() const { return m_triangles.empty(); }
    // True when everything drawn is one opaque axis-aligned filled rectangle (clip nodes
    // then clip by rectangle instead of by pixels); `rect` is in the node's space.
    bool isSingleOpaqueRect(Rect& rect) const;

    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    DrawNode() = default;

private:
    struct Tri {
        Vec2 a, b, c;
        Color4B color;
    };
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color);  // a-b-c-d in order
    void fillPolygon(const Vec2* vertices, int count, Color4B color);
    void noteShape(bool isOpaqueRect, const Rect& rect);

    std::vector<Tri> m_triangles;
    int m_shapes = 0;
    bool m_onlyOpaqueRect = false;
    Rect m_rect;
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
