// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numbers>
#include <unordered_map>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// Every insertion and reorder takes the next number, so equal z orders keep the order in
// which children arrived (or were last reordered).
std::uint64_t g_arrivalCounter = 0;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

AffineTransform translation(Vec2 t) {
    return {1, 0, 0, 1, t.x, t.y};
}

std::uint8_t scaleChannel(std::uint8_t own, std::uint8_t parent) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

// Walks a copy of the children: the walk may add or remove children (even the ones still
// to come); removed ones are skipped. Most nodes have a handful of children, whose copy
// stays on the stack; it lets go of them first to last either way.
template <class F>
[[gnu::noinline]] void walkChildrenSafely(const Node* parent,
                                          const std::vector<RefPtr<Node>>& children, F&& f) {
    constexpr std::size_t kOnStack = 8;
    const std::size_t n = children.size();
    if (n > kOnStack) {
        std::vector<RefPtr<Node>> copy = children;
        for (auto& child : copy)
            if (child->getParent() == parent) f(child.get());
        return;
    }
    RefPtr<Node> copy[kOnStack];
    std::copy_n(children.begin(), n, copy);
    for (std::size_t i = 0; i < n; ++i)
        if (copy[i]->getParent() == parent) f(copy[i].get());
    for (std::size_t i = 0; i < n; ++i) copy[i] = nullptr;
}

// The walk stays out of line: most nodes that enter or leave (board pieces) have no
// children, and their calls then need no room for the copy.
template <class F>
void forEachChildSafely(const Node* parent, const std::vector<RefPtr<Node>>& children, F&& f) {
    if (!children.empty()) walkChildrenSafely(parent, children, std::forward<F>(f));
}

}  // namespace

// The children of a parent by tag. Tags near zero (board cells and the like) sit in a
// table, the rest in a map. Holds exactly the nodes of m_children; each knows its place in
// its list, so that it leaves by a swap with the last.
struct Node::TagIndex {
    std::array<std::vector<Node*>, 2 * kTableTags> table;
    std::unordered_map<int, std::vector<Node*>> others;

    // The entry of tag 0, indexed by the tag.
    std::vector<Node*>* tableByTag() { return table.data() + kTableTags; }
    std::vector<Node*>* find(int tag) {
        if (isTableTag(tag)) return tableByTag() + tag;
        auto it = others.find(tag);
        return it == others.end() ? nullptr : &it->second;
    }
    std::vector<Node*>& slot(int tag) { return isTableTag(tag) ? tableByTag()[tag] : others[tag]; }
    void add(Node* child) {
        std::vector<Node*>& nodes = slot(child->m_tag);
        child->m_tagIndexSlot = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back(child);
    }
    // False when the child is not filed under the tag.
    bool remove(Node* child, int tag) {
        std::vector<Node*>* nodes = find(tag);
        const std::size_t at = child->m_tagIndexSlot;
        if (!nodes || at >= nodes->size() || (*nodes)[at] != child) return false;
        Node* last = nodes->back();
        (*nodes)[at] = last;
        last->m_tagIndexSlot = static_cast<std::uint32_t>(at);
        nodes->pop_back();
        return true;
    }
    void clear() {
        for (auto& nodes : table) nodes.clear();
        others.clear();
    }
};

RefPtr<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() = default;

Node::~Node() {
    m_tagTable = nullptr;
    m_tagIndex.reset();
    for (auto& child : m_children) child->m_parent = nullptr;
    // A node that goes without a cleanup must not leave callbacks behind on its address.
    if (Director* director = Director::peekInstance()) {
        if (m_schedulerMayHold) director->getScheduler().unscheduleAllForTarget(this);
        if (m_actionRecord) director->getActionManager().removeAllActionsFromTarget(this);
    }
}

// --- transform ---------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    m_position = p;
}

void Node::setAnchorPoint(Vec2 a) {
    m_anchorPoint = a;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}

void Node::setContentSize(const Size& s) {
    m_contentSize = s;
}

void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
}

AffineTransform Node::nodeToParentTransform() const {
    // Anchor to the origin, skew, scale, rotate clockwise, then move to the position. A node
    // that ignores the anchor for its position puts its bottom-left corner there.
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 place = m_position;
    if (m_ignoreAnchor) place += anchor;

    AffineTransform t = translation(-anchor);
    if (m_skewX != 0 || m_skewY != 0)
        t = t.then({1, std::tan(radians(m_skewY)), std::tan(radians(m_skewX)), 1, 0, 0});
    t = t.then({m_scaleX, 0, 0, m_scaleY, 0, 0});
    if (m_rotation != 0) {
        float r = radians(m_rotation);
        float c = std::cos(r), s = std::sin(r);
        t = t.then({c, -s, s, c, 0, 0});
    }
    return t.then(translation(place));
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(
        Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_zOrder : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: child already has a parent");
        return;
    }
    if (child == this || child->isAncestorOf(this)) {
        log("Node::addChild: a node cannot be its own descendant");
        return;
    }
    child->m_tag = tag;
    insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    child->m_name = name;
    addChild(child, zOrder, child->m_tag);
}

void Node::insertChild(Node* child, int zOrder) {
    RefPtr<Node> keep(child);
    // The newcomer arrives last, so it is in place behind a last child that is in place
    // and not above it: boards add a piece a refill.
    const bool inPlace = m_children.empty() || (!m_children.back()->m_outOfPlace &&
                                                m_children.back()->m_zOrder <= zOrder);
    m_children.push_back(keep);
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_arrivalOrder = ++g_arrivalCounter;
    if (!inPlace) markOutOfPlace(child, m_children.size() - 1);
    if (m_tagIndex) m_tagIndex->add(child);
    childrenChanged();
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_running) {
        child->onEnter();
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    RefPtr<Node> keep(child);  // the parent's reference may be the last one
    if (child->m_running) {
        child->m_leavingForGood = cleanup;
        child->onExit();
        child->m_leavingForGood = false;
    }
    if (cleanup) child->cleanup();
    if (child->m_parent != this) return;  // it was moved away meanwhile
    // From the back: a child on its way out was usually moved on top (boards do so with
    // the pieces they take off), and a child is in the list once.
    const auto last = std::find_if(m_children.rbegin(), m_children.rend(),
                                   [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (last != m_children.rend()) {
        const auto at = static_cast<std::size_t>(std::prev(last.base()) - m_children.begin());
        // Taking one out leaves the others in order.
        if (at < m_unmarkedPrefix) --m_unmarkedPrefix;
        RefPtr<Node> parentsReference = std::move(m_children[at]);
        RefPtr<Node>::closeGap(m_children.data() + at, m_children.data() + m_children.size());
        m_children.pop_back();
        if (m_tagIndex) m_tagIndex->remove(child, child->m_tag);
        childrenChanged();
    }
    if (child->m_outOfPlace) {
        child->m_outOfPlace = false;
        --m_childrenOutOfPlace;
    }
    child->m_parent = nullptr;
    if (m_cascadeColor) child->updateDisplayedColor(Color3B::WHITE);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(255);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    old.swap(m_children);
    m_childrenOutOfPlace = 0;
    if (old.empty()) return;
    if (m_tagIndex) m_tagIndex->clear();
    childrenChanged();
    for (auto& child : old) child->m_outOfPlace = false;
    for (auto& child : old) {
        if (child->m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    // The children known not to be marked are in order: the child is found among them by
    // its key before the change, or stands behind them, so that the next sort starts at it
    // rather than at the front.
    const std::size_t known = m_childrenOutOfPlace == 0 ? m_children.size() : m_unmarkedPrefix;
    std::size_t at = placeInOrderOf(child, known);
    if (at >= known || m_children[at].get() != child) at = known;
    child->m_zOrder = zOrder;
    child->m_arrivalOrder = ++g_arrivalCounter;
    markOutOfPlace(child, at);
    childrenChanged();
}

void Node::markOutOfPlace(Node* child, std::size_t at) {
    if (child->m_outOfPlace) return;
    child->m_outOfPlace = true;
    m_unmarkedPrefix = m_childrenOutOfPlace++ == 0 ? at : std::min(m_unmarkedPrefix, at);
}

std::size_t Node::placeInOrderOf(const Node* child, std::size_t count) const {
    const auto at = std::partition_point(
        m_children.begin(), m_children.begin() + static_cast<long>(count),
        [child](const RefPtr<Node>& c) { return drawsBefore(c.get(), child); });
    return static_cast<std::size_t>(at - m_children.begin());
}

void Node::placeTheOneOutOfPlace() const {
    m_childrenOutOfPlace = 0;
    RefPtr<Node>* const list = m_children.data();
    const std::size_t n = m_children.size();
    std::size_t at = m_unmarkedPrefix;
    while (!list[at]->m_outOfPlace) ++at;
    Node* const child = list[at].get();
    child->m_outOfPlace = false;
    const auto drawnBeforeChild = [child](const RefPtr<Node>& c) {
        return drawsBefore(c.get(), child);
    };
    // The others are in order: the child's place is found by a search on one side of it,
    // and the ones in between shift over by one.
    RefPtr<Node> moving;
    RefPtr<Node>::relocate(moving, list[at]);
    std::size_t to = at;
    if (at > 0 && drawsBefore(child, list[at - 1].get())) {
        to = static_cast<std::size_t>(std::partition_point(list, list + at, drawnBeforeChild) -
                                      list);
        for (std::size_t i = at; i > to; --i) RefPtr<Node>::relocate(list[i], list[i - 1]);
    } else {
        to = static_cast<std::size_t>(
                 std::partition_point(list + at + 1, list + n, drawnBeforeChild) - list) -
             1;
        for (std::size_t i = at; i < to; ++i) RefPtr<Node>::relocate(list[i], list[i + 1]);
    }
    RefPtr<Node>::relocate(list[to], moving);
}

void Node::sortChildren() const {
    if (m_childrenOutOfPlace == 1) {
        placeTheOneOutOfPlace();
        return;
    }
    // The marked children leave in list order, their references parked as bare pointers;
    // the rest close up (still in order); the marked ones are sorted and merged in from the
    // back. The keys are unique, so this is the order any sort gives.
    thread_local std::vector<Node*> marked;
    RefPtr<Node>* const list = m_children.data();
    const std::size_t n = m_children.size();
    m_childrenOutOfPlace = 0;
    std::size_t kept = m_unmarkedPrefix;
    while (kept < n && !list[kept]->m_outOfPlace) ++kept;
    for (std::size_t i = kept; i < n; ++i) {
        Node* const child = list[i].get();
        if (child->m_outOfPlace) {
            child->m_outOfPlace = false;
            marked.push_back(list[i].detach());
        } else {
            RefPtr<Node>::relocate(list[kept++], list[i]);
        }
    }
    std::sort(marked.begin(), marked.end(), drawsBefore);
    std::size_t end = n, from = kept, left = marked.size();
    while (left > 0) {
        if (from > 0 && drawsBefore(marked[left - 1], list[from - 1].get()))
            RefPtr<Node>::relocate(list[--end], list[--from]);
        else
            list[--end].adopt(marked[--left]);
    }
    marked.clear();
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kNodeTagInvalid) return nullptr;
    sortChildrenIfNeeded();
    for (auto& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    sortChildrenIfNeeded();
    for (auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

void Node::indexChildrenByTag() {
    if (m_tagIndex) return;
    m_tagIndex = std::make_unique<TagIndex>();
    m_tagTable = m_tagIndex->tableByTag();
    for (auto& c : m_children) m_tagIndex->add(c.get());
}

std::span<Node* const> Node::childrenWithMappedTag(int tag) const {
    if (!m_tagIndex) return {};
    const std::vector<Node*>* nodes = m_tagIndex->find(tag);
    if (!nodes) return {};
    return {nodes->data(), nodes->size()};
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->m_parent : nullptr; p; p = p->m_parent)
        if (p == this) return true;
    return false;
}

void Node::setTag(int tag) {
    if (m_tag == tag) return;
    const int old = m_tag;
    m_tag = tag;
    if (!m_parent) return;
    // A child that is being taken off by removeAllChildren is no longer filed.
    if (m_parent->m_tagIndex && m_parent->m_tagIndex->remove(this, old))
        m_parent->m_tagIndex->add(this);
    m_parent->childrenChanged();
}

void Node::setLocalZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

// --- colour and opacity ------------------------------------------------------------------

void Node::setColor(const Color3B& c) {
    m_color = c;
    bool inherit = m_parent && m_parent->m_cascadeColor;
    updateDisplayedColor(inherit ? m_parent->m_displayedColor : Color3B::WHITE);
}

void Node::setOpacity(std::uint8_t o) {
    m_opacity = o;
    bool inherit = m_parent && m_parent->m_cascadeOpacity;
    updateDisplayedOpacity(inherit ? m_parent->m_displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (m_cascadeColor == on) return;
    m_cascadeColor = on;
    Color3B pass = on ? m_displayedColor : Color3B::WHITE;
    for (auto& c : m_children) c->updateDisplayedColor(pass);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (m_cascadeOpacity == on) return;
    m_cascadeOpacity = on;
    std::uint8_t pass = on ? m_displayedOpacity : 255;
    for (auto& c : m_children) c->updateDisplayedOpacity(pass);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = {scaleChannel(m_color.r, parentColor.r),
                        scaleChannel(m_color.g, parentColor.g),
                        scaleChannel(m_color.b, parentColor.b)};
    if (m_cascadeColor)
        for (auto& c : m_children) c->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    m_displayedOpacity = scaleChannel(m_opacity, parentOpacity);
    if (m_cascadeOpacity)
        for (auto& c : m_children) c->updateDisplayedOpacity(m_displayedOpacity);
}

// --- life cycle ----------------------------------------------------------------------------

void Node::onEnter() {
    m_running = true;
    resumeSchedulerAndActions();
    forEachChildSafely(this, m_children, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, m_children, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    m_running = false;
    forEachChildSafely(this, m_children, [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(this, m_children, [](Node* c) { c->cleanup(); });
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    getActionManager().addAction(action, this, !m_running);
    return action;
}

// A node the action manager holds no record of has no actions to stop or find, so those
// calls go no further.
void Node::stopAllActions() {
    if (m_actionRecord) getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) getActionManager().removeAction(action);
}

void Node::stopRecordedActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionRecord ? getActionManager().getActionByTag(tag, this) : nullptr;
}

int Node::getNumberOfRunningActions() const {
    return m_actionRecord ? getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    m_schedulerMayHold = true;
    getScheduler().scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler().unscheduleUpdate(this);
}

void Node::schedule(Callback cb, const std::string& key, float interval, int repeat, float delay) {
    if (!cb) {
        log("Node::schedule: empty callback for \"%s\" ignored", key.c_str());
        return;
    }
    m_schedulerMayHold = true;
    getScheduler().schedule(std::move(cb), this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(Callback cb, const std::string& key, float delay) {
    schedule(std::move(cb), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (!m_schedulerMayHold) return;
    m_schedulerMayHold = false;
    getScheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    // Such a pause would leave a paused entry in the scheduler and an empty paused record
    // in the action manager, both gone again with the cleanup that follows; nothing can
    // step in between.
    if (m_leavingForGood && !m_schedulerMayHold && !m_actionRecord) return;
    m_schedulerMayHold = true;
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

// Without a record the action manager has no pause of this node to lift.
void Node::resumeSchedulerAndActions() {
    if (m_schedulerMayHold) getScheduler().resumeTarget(this);
    if (m_actionRecord) getActionManager().resumeTarget(this);
}

Scheduler& Node::getScheduler() const {
    return Director::getInstance().getScheduler();
}

ActionManager& Node::getActionManager() const {
    return Director::getInstance().getActionManager();
}

// --- drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parent) {
    if (!m_visible) return;
    sortChildrenIfNeeded();
    AffineTransform world = nodeToParentTransform().then(parent);
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i)
        m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, world);
}

}  // namespace engine
