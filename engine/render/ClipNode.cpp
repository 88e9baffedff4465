// Clip nodes.
#include "engine/render/ClipNode.h"

#include <cmath>

#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a subtree through the mask of a separate stencil node. Each visit picks one of four
// outcomes: nothing, everything, content under a clip rectangle, or content and stencil rendered
// offscreen and combined per pixel. The stencil is outside the child list, so the enter, exit and
// cleanup overrides pass those calls on by hand, and setStencil catches up a stencil that arrives
// while the node is running.
RefPtr<ClipNode> ClipNode::create() {
    return makeRef<ClipNode>();
}

RefPtr<ClipNode> ClipNode::create(Node* stencil) {
    RefPtr<ClipNode> node(new ClipNode());
    if (!node->init(stencil)) return nullptr;
    return node;
}

bool ClipNode::init() {
    return init(nullptr);
}

bool ClipNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClipNode::~ClipNode() {
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    // The old stencil exits before the assignment, which may drop the last reference to it.
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    m_stencil = stencil;
    if (m_stencil && m_running) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClipNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClipNode::onExit() {
    // Mirrors onEnter: the stencil leaves before the node does.
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClipNode::drawContent(Renderer& renderer, const AffineTransform& world) {
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Both loops share i, which relies on the sort: with z orders -1, 0 and 2 the first loop stops
    // at 1 and the last two children draw over the node.
    for (; i < m_children.size() && m_children[i]->getLocalZOrder() < 0; ++i)
        m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, world);
}

void ClipNode::visit(Renderer& renderer, const AffineTransform& parent) {
    if (!m_visible) return;
    AffineTransform world = nodeToParentTransform().then(parent);
    if (!m_stencil || !m_stencil->isVisible()) {
        if (m_inverted) drawContent(renderer, world);
        return;
    }
    // On true the content has already been drawn; on false nothing has.
    if (tryRectClip(renderer, world)) return;
    drawByPixels(renderer, world);
}

bool ClipNode::tryRectClip(Renderer& renderer, const AffineTransform& world) {
    // A clip rectangle can only keep its inside, so an inverted clip goes by pixels.
    if (m_inverted) return false;
    auto* shape = dynamic_cast<DrawNode*>(m_stencil.get());
    Rect local;
    if (!shape || shape->getChildrenCount() > 0 || !shape->isSingleOpaqueRect(local)) return false;
    // The alpha threshold needs no test here: alpha 255 passes at any setting, but a faded stencil
    // might not.
    if (shape->getDisplayedOpacity() != 255 ||
        shape->getBlendFunc() != BlendFunc::ALPHA_NON_PREMULTIPLIED)
        return false;
    // Only when the rectangle stays axis-aligned on screen.
    AffineTransform toPixels =
        shape->nodeToParentTransform().then(world).then(renderer.getViewTransform());
    if (std::fabs(toPixels.b) > 1e-6f || std::fabs(toPixels.c) > 1e-6f) return false;
    Rect px = toPixels.applyToRect(local);
    // Edges are rounded, not the width: 10.4 to 20.6 becomes 10 to 21, so 11 pixels.
    int x0 = static_cast<int>(std::lround(px.getMinX()));
    int y0 = static_cast<int>(std::lround(px.getMinY()));
    int x1 = static_cast<int>(std::lround(px.getMaxX()));
    int y1 = static_cast<int>(std::lround(px.getMaxY()));
    renderer.pushClipRectPixels(x0, y0, x1 - x0, y1 - y0);
    drawContent(renderer, world);
    renderer.popClipRect();
    return true;
}

void ClipNode::drawByPixels(Renderer& renderer, const AffineTransform& world) {
    SDL_Rect area = renderer.getClipRectPixels();
    if (area.w <= 0 || area.h <= 0) return;
    const int w = renderer.getPixelsWide(), h = renderer.getPixelsHigh();
    const AffineTransform view = renderer.getViewTransform();

    if (!renderer.pushTarget(w, h, view)) {
        drawContent(renderer, world);  // better unclipped than gone
        return;
    }
    drawContent(renderer, world);
    SurfacePtr content = renderer.popTarget(true, &area);
    if (!renderer.pushTarget(w, h, view)) return;
    m_stencil->visit(renderer, world);
    SurfacePtr stencil = renderer.popTarget(true, &area);
    if (!content || !stencil) return;

    // A threshold of 0.5 gives 127, so alpha 128 passes; at 1 the limit is 0 and alpha 1 passes.
    const int threshold =
        m_alphaThreshold >= 1.0f ? 0 : static_cast<int>(std::floor(m_alphaThreshold * 255.0f));
    for (int y = 0; y < content->h; ++y) {
        auto* c = static_cast<std::uint8_t*>(content->pixels) + y * content->pitch;
        auto* s = static_cast<const std::uint8_t*>(stencil->pixels) + y * stencil->pitch;
        for (int x = 0; x < content->w; ++x, c += 4, s += 4) {
            bool pass = s[3] > threshold;
            // The mask is hard: a kept pixel retains its own alpha whatever the stencil's alpha.
            if (pass == m_inverted) c[0] = c[1] = c[2] = c[3] = 0;
        }
    }
    unpremultiplyAlpha(content.get());
    renderer.drawPixels(content.get(), area.x, area.y, BlendMode::Normal);
}

}  // namespace engine
