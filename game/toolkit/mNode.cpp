/*
 * Offers static helpers that measure, clip, draw and move nodes, beside a node that ties its touch
 * registration to its time in the scene. onEnter() registers it and onExit() takes it out, with
 * m_registered telling the destructor whether anything is left to undo.
 */
#include "toolkit/mNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

engine::RefPtr<mNode> mNode::create() {
    return engine::makeRef<mNode>();
}

mNode::~mNode() {
    if (!m_registered) return;
    // peekInstance() can give null, in which case there is no dispatcher to leave.
    if (engine::Director* d = engine::Director::peekInstance())
        d->getTouchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
}

void mNode::onEnter() {
    Node::onEnter();
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             false);
    m_registered = true;
}

void mNode::onExit() {
    engine::Director::getInstance().getTouchDispatcher().removeDelegate(
        static_cast<engine::TargetedTouchDelegate*>(this));
    m_registered = false;
    Node::onExit();
}

void mNode::autoFixSize(engine::Node* node) {
    if (!node || node->getChildrenCount() == 0) return;
    // Starting from zero means that children wholly left of or below the origin add nothing: right
    // edges of -10, 100 and 250 give a width of 250.
    float right = 0, top = 0;
    for (const auto& child : node->getChildren()) {
        const engine::Rect box = child->getBoundingBox();
        right = std::max(right, box.getMaxX());
        top = std::max(top, box.getMaxY());
    }
    node->setContentSize(engine::Size(right, top));
}

engine::RefPtr<engine::ClipNode> mNode::makeClipRectNode(const engine::Size& size) {
    engine::RefPtr<engine::ClipNode> clip = engine::ClipNode::create();
    if (!clip) return nullptr;
    clip->setAnchorPoint(engine::Vec2(0, 0));
    clip->setStencil(shapeNode({engine::Vec2(0, 0), engine::Vec2(0, size.height),
                                engine::Vec2(size.width, size.height), engine::Vec2(size.width, 0)})
                         .get());
    return clip;
}

engine::RefPtr<engine::DrawNode> mNode::shapeNode(const std::array<engine::Vec2, 4>& points) {
    engine::RefPtr<engine::DrawNode> shape = engine::DrawNode::create();
    if (!shape) return nullptr;
    const engine::Color4F green{0, 1, 0, 1};
    // As a stencil only the covered area counts, not the green; the border width is 0, so the
    // shape does not grow past its points.
    shape->drawPolygon(points.data(), static_cast<int>(points.size()), green, 0, green);
    shape->setAnchorPoint(engine::Vec2(0, 0));
    shape->setPosition(0, 0);
    return shape;
}

void mNode::addNodeTo(engine::Node* node, engine::Node* parent, int z) {
    if (!node || !parent) {
        engine::log("mNode::addNodeTo: nothing to move or nowhere to put it");
        return;
    }
    // The old parent may hold the only reference, and removal would then destroy the node before
    // it is added again.
    engine::RefPtr<engine::Node> keep(node);
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}
