#pragma once
// A drag-scrolled viewport: a clip node cuts the view to its stencil and a content node
// (the move node) inside it follows the finger. On release the content slides back in one
// 0.2 s move so that it covers the scroll rectangle again. No inertia, no bars, no pages.
//
// It registers at priority -128 without swallowing and claims every touch it is offered;
// a drag only starts inside the stencil. An owner that claims the touches itself may call
// the four touch handlers directly.
//
// Set up: create, the setters, setClipRect, add to a parent, addChildToScorll, then
// initScorllNode (which needs the stencil).
#include <cstdint>

#include "engine/render/ClipNode.h"
#include "engine/scene/Node.h"
#include "engine/touch/TouchDispatcher.h"

class mScorllNode : public engine::Node, public engine::TargetedTouchDelegate {
public:
    enum _ScorllNodeAlines : std::int32_t {
        ALINES_LEFT_TOP = 0,  // also every value other than 1, 2 and 3
        ALINES_LEFT_BOTTOM = 1,
        ALINES_RIGHT_TOP = 2,
        ALINES_RIGHT_BOTTOM = 3,
    };

    static constexpr std::int32_t kTouchPriority = -128;
    static constexpr float kSlideBackTime = 0.2f;

    static engine::RefPtr<mScorllNode> create();
    bool init() override;
    ~mScorllNode() override;

    void setScorllRect(const engine::Rect& rect) { m_scorllRect = rect; }
    const engine::Rect& getScorllRect() const { return m_scorllRect; }
    void setCanOutCanBack(bool can) { m_canOutCanBack = can; }
    bool getCanOutCanBack() const { return m_canOutCanBack; }
    void setAlinesMode(std::int32_t mode) { m_alinesMode = mode; }
    std::int32_t getAlinesMode() const { return m_alinesMode; }
    void setScorllable(bool x, bool y) {
        m_scorllX = x;
        m_scorllY = y;
    }
    bool isDragging() const { return m_dragging; }

    // The stencil becomes a filled rectangle covering `rect` in the clip node's space.
    void setClipRect(const engine::Rect& rect);
    void setClipShape(engine::Node* stencil);
    engine::ClipNode* getClippingNode() const { return m_clip.get(); }
    engine::Node* getMoveNode() const { return m_content.get(); }

    void addChildToScorll(engine::Node* child);
    void updateScorllNode();
    void initScorllNode();
    // Moves every child of the content by (dx, dy); the content itself stays.
    void trans(float dx, float dy);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    mScorllNode() = default;

private:
    void slideBack();

    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::ClipNode> m_clip;
    bool m_scorllX = false;
    bool m_scorllY = true;
    engine::Vec2 m_lastTouch;
    bool m_dragging = false;
    engine::Rect m_scorllRect;
    bool m_canOutCanBack = false;
    std::int32_t m_alinesMode = ALINES_LEFT_TOP;
    bool m_registered = false;
};
