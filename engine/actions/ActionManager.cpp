#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Removal never erases while the manager walks its lists: it leaves an empty slot (a null
// action, or a target set to null) that the end of update() sweeps away. Released actions
// are dropped only after the lists are consistent again, because dropping the last
// reference to a callback may destroy a node, whose destructor calls back in here.
// The actions of one target. The target points back at its record (Node::m_actionRecord)
// for as long as the record is live, which stands in for a map from targets to records.
struct ActionTargetRecord {
    struct Entry {
        RefPtr<Action> action;
        bool started = false;
        std::uint64_t addedInUpdate = 0;  // the update that must not step it yet
    };
    Node* target = nullptr;  // null once the target has been removed
    bool paused = false;
    std::vector<Entry> actions;
    std::size_t place = 0;  // in the manager's list of records
};

struct ActionManager::Impl {
    using Entry = ActionTargetRecord::Entry;
    using TargetActions = ActionTargetRecord;

    std::vector<std::unique_ptr<TargetActions>> targets;  // in order of first arrival
    // Records of removed targets, kept for reuse: pausing a node that leaves the scene
    // makes one, and pieces leave by the hundred.
    std::vector<std::unique_ptr<TargetActions>> spare;
    std::unordered_map<const Action*, TargetActions*> byAction;
    std::uint64_t updateSerial = 0;
    int updating = 0;
    std::size_t garbage = 0;  // empty slots and removed targets not yet swept
    // The first record that may hold some of them: the ones before need no sweep. Pieces
    // come and go at the end of a long list of records that stay.
    std::size_t firstUnswept = kNoneUnswept;
    static constexpr std::size_t kNoneUnswept = SIZE_MAX;

    void addGarbage(const TargetActions& ta) {
        ++garbage;
        firstUnswept = std::min(firstUnswept, ta.place);
    }

    static TargetActions* find(const Node* target) {
        return target ? target->m_actionRecord : nullptr;
    }

    // Cuts the link between a target and its record; the record stays until swept.
    static void detach(TargetActions& ta) {
        if (ta.target) ta.target->m_actionRecord = nullptr;
        ta.target = nullptr;
    }

    TargetActions* findOrAdd(Node* target, bool paused) {
        if (TargetActions* ta = find(target)) return ta;
        std::unique_ptr<TargetActions> ta;
        if (spare.empty()) {
            ta = std::make_unique<TargetActions>();
        } else {
            ta = std::move(spare.back());
            spare.pop_back();
        }
        ta->target = target;
        ta->paused = paused;
        ta->place = targets.size();
        TargetActions* raw = ta.get();
        targets.push_back(std::move(ta));
        target->m_actionRecord = raw;
        return raw;
    }

    // Empties the slot and stops the action; the caller drops the returned reference last.
    RefPtr<Action> takeOut(TargetActions& ta, Entry& e) {
        RefPtr<Action> a = std::move(e.action);
        e.action = nullptr;
        if (!a) return a;
        addGarbage(ta);
        byAction.erase(a.get());
        if (e.started) a->stop();
        return a;
    }

    void sweep() {
        garbage = 0;
        const std::size_t from = std::min(firstUnswept, targets.size());
        firstUnswept = kNoneUnswept;
        std::size_t kept = from;
        for (std::size_t i = from; i < targets.size(); ++i) {
            std::unique_ptr<TargetActions>& ta = targets[i];
            std::erase_if(ta->actions, [](const Entry& e) { return !e.action; });
            const bool drop = !ta->target || (ta->actions.empty() && !ta->paused);
            if (!drop) {
                ta->place = kept;
                if (kept != i) targets[kept] = std::move(ta);
                ++kept;
                continue;
            }
            detach(*ta);
            // Only empty records are kept: a record's actions may still hold references.
            if (ta->actions.empty() && spare.size() < kSpareRecords) spare.push_back(std::move(ta));
        }
        targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(kept), targets.end());
    }
    static constexpr std::size_t kSpareRecords = 256;

    // Outside an update the slots are swept once they pile up, so that tearing down a
    // scene of many nodes stays linear.
    void sweepIfIdle() {
        if (updating == 0 && garbage > 64 + targets.size() / 2) sweep();
    }
};

ActionManager::ActionManager() : m_impl(new Impl) {}

ActionManager::~ActionManager() {
    std::vector<RefPtr<Action>> released;
    auto targets = std::move(m_impl->targets);
    m_impl->targets.clear();
    for (auto& ta : targets) {
        Impl::detach(*ta);
        for (auto& e : ta->actions) released.push_back(m_impl->takeOut(*ta, e));
    }
    m_impl->byAction.clear();
    released.clear();
    delete m_impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: %s is null, ignored", action ? "the target" : "the action");
        return;
    }
    if (m_impl->byAction.count(action)) {
        log("ActionManager::addAction: the action is already running, ignored");
        return;
    }
    Impl::TargetActions* ta = m_impl->findOrAdd(target, paused);
    if (paused) ta->paused = true;
    Impl::Entry e;
    e.action = action;
    e.addedInUpdate = m_impl->updating > 0 ? m_impl->updateSerial : 0;
    ta->actions.push_back(std::move(e));
    m_impl->byAction[action] = ta;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto it = m_impl->byAction.find(action);
    if (it == m_impl->byAction.end()) return;
    RefPtr<Action> released;
    Impl::TargetActions& ta = *it->second;
    for (auto& e : ta.actions) {
        if (e.action.get() == action) {
            released = m_impl->takeOut(ta, e);
            break;
        }
    }
    m_impl->sweepIfIdle();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == kActionTagInvalid) return;
    Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return;
    RefPtr<Action> released;
    for (auto& e : ta->actions) {
        if (e.action && e.action->getTag() == tag) {
            released = m_impl->takeOut(*ta, e);
            break;
        }
    }
    m_impl->sweepIfIdle();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == kActionTagInvalid) return;
    Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return;
    std::vector<RefPtr<Action>> released;
    for (auto& e : ta->actions) {
        if (e.action && e.action->getTag() == tag) released.push_back(m_impl->takeOut(*ta, e));
    }
    m_impl->sweepIfIdle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return;
    Impl::detach(*ta);
    m_impl->addGarbage(*ta);
    std::vector<RefPtr<Action>> released;
    for (auto& e : ta->actions) released.push_back(m_impl->takeOut(*ta, e));
    m_impl->sweepIfIdle();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> all;
    for (auto& ta : m_impl->targets) {
        if (ta->target) all.push_back(ta->target);
    }
    for (Node* target : all) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == kActionTagInvalid) return nullptr;
    const Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return nullptr;
    for (const auto& e : ta->actions) {
        if (e.action && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return 0;
    int n = 0;
    for (const auto& e : ta->actions) n += e.action ? 1 : 0;
    return n;
}

int ActionManager::getNumberOfRunningActions() const {
    return static_cast<int>(m_impl->byAction.size());
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    m_impl->findOrAdd(target, true)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Impl::TargetActions* ta = m_impl->find(target);
    if (!ta) return;
    ta->paused = false;
    if (ta->actions.empty()) m_impl->addGarbage(*ta);
    m_impl->sweepIfIdle();
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Impl::TargetActions* ta = m_impl->find(target);
    return ta && ta->paused;
}

void ActionManager::update(float dt) {
    Impl& m = *m_impl;
    ++m.updating;
    const std::uint64_t serial = ++m.updateSerial;
    // Targets that arrive during this update wait for the next one.
    const std::size_t targetCount = m.targets.size();
    for (std::size_t ti = 0; ti < targetCount; ++ti) {
        Impl::TargetActions* ta = m.targets[ti].get();
        // The list may grow while its actions run: index it afresh after every call.
        for (std::size_t ai = 0; ai < ta->actions.size(); ++ai) {
            if (!ta->target || ta->paused) break;
            if (!ta->actions[ai].action || ta->actions[ai].addedInUpdate == serial) continue;
            RefPtr<Action> keep = ta->actions[ai].action;
            if (!ta->actions[ai].started) {
                ta->actions[ai].started = true;
                keep->startWithTarget(ta->target);
                if (ta->actions[ai].action.get() != keep.get()) continue;
            }
            keep->step(dt);
            // Removed (and stopped) by its own callbacks: nothing more to do.
            if (ta->actions[ai].action.get() != keep.get()) continue;
            if (keep->isDone()) {
                RefPtr<Action> released = m.takeOut(*ta, ta->actions[ai]);
            }
        }
    }
    --m.updating;
    if (m.updating == 0 && m.garbage > 0) m.sweep();
}

}  // namespace engine
