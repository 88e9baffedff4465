#pragma once
// The scene-graph node: transform, children ordered by z, colour and opacity that can
// cascade to children, actions, scheduled callbacks and the enter/exit life cycle.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
struct ActionTargetRecord;

// Tag of a node that was given none; every other int, negative ones included, is a real tag.
inline constexpr int kNodeTagInvalid = INT32_MIN;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- transform -------------------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Anchor in content-size fractions; (0,0) bottom-left, (0.5,0.5) centre.
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place their bottom-left corner at the position whatever the anchor.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return m_scaleX; }  // meaningful when uniform
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise positive (as the screen shows it with y up).
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    // Node space -> parent space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- tree ------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    // First child with the tag (negative tags allowed), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (sorted by z, ties in arrival order).
    const std::vector<RefPtr<Node>>& getChildren() const {
        sortChildrenIfNeeded();
        return m_children;
    }
    int getChildrenCount() const { return static_cast<int>(m_children.size()); }
    Node* getParent() const { return m_parent; }
    bool isAncestorOf(const Node* other) const;

    void setLocalZOrder(int z);
    void setZOrder(int z) { setLocalZOrder(z); }
    int getLocalZOrder() const { return m_zOrder; }
    int getZOrder() const { return m_zOrder; }
    void setTag(int tag);
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }

    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    void setUserObject(Ref* obj) { m_userObject = obj; }
    Ref* getUserObject() const { return m_userObject.get(); }

    // --- colour and opacity ------------------------------------------------------------
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(std::uint8_t o);
    std::uint8_t getOpacity() const { return m_opacity; }
    std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    // Called by the parent when its displayed colour or opacity changes.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    // --- life cycle --------------------------------------------------------------------
    virtual void onEnter();
    // After onEnter, once the scene is shown; passed on to the children.
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and scheduled callback of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- actions -----------------------------------------------------------------------
    // Runs the action on this node. A node that is not in a running scene holds it
    // until it enters. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Pieces stop their move and drop by tag at every landing, mostly with no actions at
    // all: that case takes no call.
    void stopActionByTag(int tag) {
        if (m_actionRecord) stopRecordedActionByTag(tag);
    }
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- scheduling --------------------------------------------------------------------
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    using Callback = std::function<void(float)>;
    // interval 0 means every frame; repeat < 0 means for ever; delay before the first call.
    void schedule(Callback cb, const std::string& key, float interval = 0, int repeat = -1,
                  float delay = 0);
    void scheduleOnce(Callback cb, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pause/resume this node's actions and callbacks (this node only, not its children).
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;

    // --- drawing -----------------------------------------------------------------------
    // Draws children with z < 0, then this node, then the rest. `parent` is the parent's
    // node-to-world transform (design space).
    virtual void visit(Renderer& renderer, const AffineTransform& parent);
    // Draws this node's own content with its node-to-world transform.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) {}

    // Ordering key for draw order ties; increases with every insertion.
    std::uint64_t getArrivalOrder() const { return m_arrivalOrder; }
    // Whether a comes before b among the children of one parent (lower z, then earlier
    // arrival): the order getChildren() gives.
    static bool drawsBefore(const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_arrivalOrder < b->m_arrivalOrder;
    }

    // --- watching the children -----------------------------------------------------------
    // Changes whenever a child is added or removed, a child is reordered (reorderChild or
    // its own setLocalZOrder) or a child's tag changes; never otherwise. Equal numbers
    // mean the same children in the same order with the same tags, so a caller may keep
    // what it learned from a walk until the number moves.
    std::uint64_t getChildrenVersion() const { return m_childrenVersion; }
    // Keeps an index of the children by tag from now on, for a parent of many children
    // that is asked by tag often.
    void indexChildrenByTag();
    // The children with the tag, in no particular order (drawsBefore orders them); empty
    // while the index is off. Boards ask this for a cell at every turn, so the tags near
    // zero take no call.
    std::span<Node* const> childrenWithTag(int tag) const {
        if (m_tagTable && isTableTag(tag)) {
            const std::vector<Node*>& nodes = m_tagTable[tag];
            return {nodes.data(), nodes.size()};
        }
        return childrenWithMappedTag(tag);
    }

public:
    Node();

protected:
    void sortChildrenIfNeeded() const {
        if (m_childrenOutOfPlace != 0) sortChildren();
    }
    void sortChildren() const;
    // The sort of a list in order but for one marked child: the child moves to its place.
    void placeTheOneOutOfPlace() const;
    // Notes a child whose place in the list may be wrong, for the next sort; it stands at
    // `at` or later.
    void markOutOfPlace(Node* child, std::size_t at);
    // The place the child's key takes among the first `count` children, which must be in
    // order: the child's own place when it stands there.
    std::size_t placeInOrderOf(const Node* child, std::size_t count) const;
    void insertChild(Node* child, int zOrder);
    void stopRecordedActionByTag(int tag);
    void childrenChanged() { ++m_childrenVersion; }

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0, m_skewY = 0;
    bool m_ignoreAnchor = false;

    mutable std::vector<RefPtr<Node>> m_children;
    // The children not marked out of place are always in draw order; a sort takes out the
    // marked ones, orders them and merges them back, so that it costs one walk when a few
    // children moved (pieces taken off go on top one by one).
    mutable std::size_t m_childrenOutOfPlace = 0;
    // While some are marked: how many at the front are known not to be.
    std::size_t m_unmarkedPrefix = 0;
    // Marked in the parent's list (see above).
    bool m_outOfPlace = false;
    Node* m_parent = nullptr;
    int m_zOrder = 0;
    int m_tag = kNodeTagInvalid;
    std::string m_name;
    bool m_visible = true;
    bool m_running = false;
    std::uint64_t m_arrivalOrder = 0;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;

    Color3B m_color, m_displayedColor;
    std::uint8_t m_opacity = 255, m_displayedOpacity = 255;
    bool m_cascadeColor = false, m_cascadeOpacity = false;

    std::uint64_t m_childrenVersion = 0;
    struct TagIndex;
    std::unique_ptr<TagIndex> m_tagIndex;
    // The index's table of the tags in [-kTableTags, kTableTags), indexed by the tag itself
    // (it points at the entry of tag 0); null while the index is off.
    static constexpr int kTableTags = 1024;
    static bool isTableTag(int tag) {
        constexpr auto kHalf = static_cast<unsigned>(kTableTags);
        return static_cast<unsigned>(tag) + kHalf < 2 * kHalf;
    }
    const std::vector<Node*>* m_tagTable = nullptr;
    std::span<Node* const> childrenWithMappedTag(int tag) const;
    // Where this node stands among its parent's children with its tag, so that a retag or
    // a removal takes it out of the index without a search.
    std::uint32_t m_tagIndexSlot = 0;
    // The action manager's record of this node's actions, or null; the manager keeps it,
    // so finding a node's actions takes no lookup.
    ActionTargetRecord* m_actionRecord = nullptr;
    // Whether the scheduler may hold a callback or a pause of this node: set by every call
    // that can leave one there, cleared when they are all dropped. Until then resuming and
    // dropping them have nothing to do, which spares most pieces every scheduler call but
    // their pause on the way out.
    bool m_schedulerMayHold = false;
    // Set by removeChild while a node it is about to clean up runs onExit: a node with
    // nothing scheduled and no actions then skips its pause, which the cleanup would drop
    // at once.
    bool m_leavingForGood = false;

    friend class Director;
    friend class ActionManager;
};

}  // namespace engine
