/*
 * Scrolls a content node behind a clip node by dragging. Children go into the content, which is a
 * child of the clip node; a touch moves the content as a whole, and letting go slides it back
 * within m_scorllRect. Set the stencil and add the children before initScorllNode(), which
 * measures the content and pins it to a corner of the stencil. The stencil also decides where a
 * drag may begin, while m_scorllRect is a separate value that limits how far it goes.
 */
#include "toolkit/mScorllNode.h"

#include "core/mData.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"
#include "toolkit/mNode.h"

engine::RefPtr<mScorllNode> mScorllNode::create() {
    return engine::makeRef<mScorllNode>();
}

// Starts with vertical scrolling only, no dragging past the limits and content pinned top left.
// Both nodes are made anew here, so the methods that use them need a successful init() first.
bool mScorllNode::init() {
    if (!Node::init()) return false;
    m_clip = engine::ClipNode::create();
    m_content = engine::Node::create();
    if (!m_clip || !m_content) return false;
    m_clip->setAnchorPoint(engine::Vec2(0, 0));
    m_clip->setPosition(0, 0);
    addChild(m_clip.get());
    m_content->setAnchorPoint(engine::Vec2(0, 0));
    m_content->setPosition(0, 0);
    m_clip->addChild(m_content.get());
    m_scorllX = false;
    m_scorllY = true;
    m_dragging = false;
    m_scorllRect = engine::Rect();
    m_canOutCanBack = false;
    m_alinesMode = ALINES_LEFT_TOP;
    return true;
}

mScorllNode::~mScorllNode() {
    if (!m_registered) return;
    if (engine::Director* d = engine::Director::peekInstance())
        d->getTouchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
}

// Draws the rectangle from the stencil's own origin and then moves the stencil into place: a rect
// at (20, 30) of 300 by 200 becomes a shape from (0, 0) to (300, 200) positioned at (20, 30).
// m_scorllRect is not changed.
void mScorllNode::setClipRect(const engine::Rect& rect) {
    const float w = rect.getMaxX() - rect.getMinX();
    const float h = rect.getMaxY() - rect.getMinY();
    engine::RefPtr<engine::DrawNode> stencil = engine::DrawNode::create();
    if (!stencil) return;
    const engine::Vec2 corners[4] = {engine::Vec2(0, 0), engine::Vec2(0, h), engine::Vec2(w, h),
                                     engine::Vec2(w, 0)};
    const engine::Color4F green{0, 1, 0, 1};
    stencil->drawPolygon(corners, 4, green, 0, green);
    // onTouchBegan() takes the touch area from this size, so it has to match the drawn shape.
    stencil->setContentSize(engine::Size(w, h));
    stencil->setPosition(rect.getMinX(), rect.getMinY());
    m_clip->setStencil(stencil.get());
}

// The node's content size and position serve as the touch area, so they must describe the shape
// even if it is not a rectangle.
void mScorllNode::setClipShape(engine::Node* stencil) {
    m_clip->setStencil(stencil);
}

void mScorllNode::addChildToScorll(engine::Node* child) {
    m_content->addChild(child, 0);
}

// Measures again after children were added, moved or removed, without pinning the content anew.
void mScorllNode::updateScorllNode() {
    mNode::autoFixSize(m_content.get());
}

void mScorllNode::initScorllNode() {
    // The size comes first because the anchors below are fractions of it. With stencil bounds from
    // (20, 30) to (320, 230), left top puts the content's top left corner at (20, 230).
    updateScorllNode();
    engine::Rect bounds;
    if (engine::Node* stencil = m_clip->getStencil())
        bounds = stencil->getBoundingBox();
    else
        engine::log("mScorllNode: initScorllNode without a stencil pins to the origin");
    switch (m_alinesMode) {
        case ALINES_LEFT_BOTTOM:
            m_content->setAnchorPoint(engine::Vec2(0, 0));
            m_content->setPosition(bounds.getMinX(), bounds.getMinY());
            break;
        case ALINES_RIGHT_TOP:
            m_content->setAnchorPoint(engine::Vec2(1, 1));
            m_content->setPosition(bounds.getMaxX(), bounds.getMaxY());
            break;
        case ALINES_RIGHT_BOTTOM:
            m_content->setAnchorPoint(engine::Vec2(1, 0));
            m_content->setPosition(bounds.getMaxX(), bounds.getMinY());
            break;
        case ALINES_LEFT_TOP:
        default:
            m_content->setAnchorPoint(engine::Vec2(0, 1));
            m_content->setPosition(bounds.getMinX(), bounds.getMaxY());
            break;
    }
}

// Shifts the children inside the content and leaves the content's own position and size alone;
// updateScorllNode() takes the shift into account.
void mScorllNode::trans(float dx, float dy) {
    for (const auto& child : m_content->getChildren())
        child->setPosition(child->getPositionX() + dx, child->getPositionY() + dy);
}

void mScorllNode::onEnter() {
    Node::onEnter();
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             false);
    m_registered = true;
}

void mScorllNode::onExit() {
    engine::Director::getInstance().getTouchDispatcher().removeDelegate(
        static_cast<engine::TargetedTouchDelegate*>(this));
    m_registered = false;
    // A drag cut short by leaving the scene must not go on when the node enters again.
    m_dragging = false;
    Node::onExit();
}

// Claims the touch wherever it lands, but only one inside the area starts a drag. Registered
// without swallowing, it leaves the touch to other delegates too.
bool mScorllNode::onTouchBegan(engine::Touch* touch) {
    engine::log("scorll");
    if (!touch) return true;
    const engine::Vec2 world = touch->getLocation();
    // Without a stencil the whole design space accepts a drag, tested in world coordinates.
    engine::Rect hit(0, 0, static_cast<float>(mData::m_WIDTH), static_cast<float>(mData::m_HEIGHT));
    engine::Vec2 point = world;
    if (engine::Node* stencil = m_clip->getStencil()) {
        const engine::Size s = stencil->getContentSize();
        // The area starts at (0, 0), so the touch is made relative to the stencil: with an
        // unscaled container at (100, 0) and the stencil at (20, 30), a touch at (150, 80) becomes
        // (30, 50).
        hit = engine::Rect(0, 0, s.width, s.height);
        // The clip node stands at the container's origin, so its space is the container's.
        point = convertToNodeSpace(world) - stencil->getPosition();
    }
    if (hit.containsPoint(point)) {
        m_dragging = true;
        m_lastTouch = world;
    }
    return true;
}

void mScorllNode::onTouchMoved(engine::Touch* touch) {
    if (!m_dragging || !touch) return;
    const engine::Vec2 p = touch->getLocation();
    const engine::Vec2 at = m_content->getPosition();
    float dx = 0, dy = 0;
    if (m_scorllX) dx = p.x - m_lastTouch.x;
    if (m_scorllY) dy = p.y - m_lastTouch.y;
    // Only the vertical move is limited during the drag; a horizontal overshoot is corrected by
    // slideBack() on release.
    if (!m_canOutCanBack) {
        const float h = m_content->getContentSize().height;
        if (at.y + dy > m_scorllRect.getMinY()) dy = m_scorllRect.getMinY() - at.y;
        // Checked second and so it wins: short content ends with its top on the top.
        if (h + at.y + dy < m_scorllRect.getMaxY()) dy = m_scorllRect.getMaxY() - at.y - h;
    }
    m_content->setPosition(at.x + dx, at.y + dy);
    // Updated even when the move was cut short, so the content follows as soon as the finger turns
    // back.
    m_lastTouch = p;
}

void mScorllNode::onTouchEnded(engine::Touch* /*touch*/) {
    if (!m_dragging) return;
    slideBack();
    m_dragging = false;
}

// A cancelled drag ends like a finished one, so the content is not left outside its limits.
void mScorllNode::onTouchCancelled(engine::Touch* touch) {
    onTouchEnded(touch);
}

// Content that fits is aligned to the left and top; larger content only closes a gap at an edge.
// With limits 0 to 200, content from 0 to 120 moves up 80, one from 40 to 540 moves down 40, and
// one from -350 to 150 moves up 50.
void mScorllNode::slideBack() {
    const engine::Rect b = m_content->getBoundingBox();
    const engine::Rect& r = m_scorllRect;
    float dx = 0, dy = 0;
    if (m_scorllX) {
        if (b.size.width <= r.size.width) {
            dx = r.getMinX() - b.getMinX();
        } else {
            if (b.getMaxX() < r.getMaxX()) dx = r.getMaxX() - b.getMaxX();
            if (b.getMinX() > r.getMinX()) dx = r.getMinX() - b.getMinX();
        }
    }
    if (m_scorllY) {
        if (b.size.height <= r.size.height) {
            dy = r.getMaxY() - b.getMaxY();
        } else {
            if (b.getMinY() > r.getMinY()) dy = r.getMinY() - b.getMinY();
            if (b.getMaxY() < r.getMaxY()) dy = r.getMaxY() - b.getMaxY();
        }
    }
    if (dx == 0 && dy == 0) return;
    // A slide still running from an earlier release would add its remaining distance to the new
    // one.
    m_content->stopAllActions();
    m_content->runAction(engine::MoveBy::create(kSlideBackTime, engine::Vec2(dx, dy)).get());
}
