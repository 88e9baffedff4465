#pragma once
// Shows its children only where its stencil node draws (or, inverted, only where it does
// not). The stencil lies in the clip node's space and is not a child; it enters and leaves
// the scene with the clip node. A stencil pixel counts when its alpha is above the alpha
// threshold (0..1); at the default threshold 1 every pixel the stencil draws counts.
//
// A stencil that is one opaque axis-aligned filled rectangle (a draw node) clips by
// rectangle; any other stencil is drawn offscreen with the content and the two are
// combined pixel by pixel. Without a stencil nothing shows (inverted: everything).
#include "engine/scene/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    static RefPtr<ClipNode> create();
    static RefPtr<ClipNode> create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return m_stencil.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;

    ClipNode() = default;
    ~ClipNode() override;

private:
    // Children below z 0, the node itself, then the rest: what Node::visit draws.
    void drawContent(Renderer& renderer, const AffineTransform& world);
    bool tryRectClip(Renderer& renderer, const AffineTransform& world);
    void drawByPixels(Renderer& renderer, const AffineTransform& world);

    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

using ClippingNode = ClipNode;

}  // namespace engine
