#pragma once
// Small scene-graph helpers of the toolkit. The scroll container sizes its content with
// autoFixSize; the rest is kept for screens that clip or draw simple shapes.
//
// An mNode itself is a plain node that registers for touches at priority 0 without
// swallowing and never claims one.
#include <array>

#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/touch/TouchDispatcher.h"

class mNode : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static constexpr int kTouchPriority = 0;

    static engine::RefPtr<mNode> create();
    ~mNode() override;

    // Content size = (largest right edge, largest top edge) of the children's bounding
    // boxes, measured from the node's origin and never below zero. A node without children
    // keeps its size.
    static void autoFixSize(engine::Node* node);
    // A clip node (anchor (0, 0)) whose stencil is the filled rectangle (0, 0)-size.
    static engine::RefPtr<engine::ClipNode> makeClipRectNode(const engine::Size& size);
    // A draw node at the origin holding one filled four-cornered polygon.
    static engine::RefPtr<engine::DrawNode> shapeNode(const std::array<engine::Vec2, 4>& points);
    // Moves the node (without clean-up) to the parent at z.
    static void addNodeTo(engine::Node* node, engine::Node* parent, int z);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch*) override { return false; }

    mNode() = default;

private:
    bool m_registered = false;
};
