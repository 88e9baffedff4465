// Per-frame and interval callbacks keyed by target address.
//
// Entries are never destroyed while the scheduler walks them: unscheduling during an
// update only marks the entry, and entries added during an update wait in a side list
// until the walk ends (they first run on the next frame). That keeps a callback's own
// closure alive while it unschedules itself or deletes its target.
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_set>

namespace engine {

namespace {

struct UpdateEntry {
    const void* target;
    int priority;
    std::uint64_t order;
    Scheduler::Callback cb;
    bool removed = false;
};

struct TimerEntry {
    const void* target;
    std::string key;
    float interval;
    int repeat;  // extra calls after the first; negative: for ever
    float delay;
    Scheduler::Callback cb;
    float elapsed = 0;
    int timesExecuted = 0;
    bool waitingForDelay = false;
    bool removed = false;
};

// Target addresses in a sorted vector. The set is small, asked about every callback of
// every frame and changed by every node that leaves the scene; a hash set would allocate
// on each change.
class TargetSet {
public:
    void insert(const void* target) {
        auto it = lowerBound(target);
        if (it == m_targets.end() || *it != target) m_targets.insert(it, target);
    }
    void erase(const void* target) {
        auto it = lowerBound(target);
        if (it != m_targets.end() && *it == target) m_targets.erase(it);
    }
    std::size_t count(const void* target) const {
        return std::binary_search(m_targets.begin(), m_targets.end(), target,
                                  std::less<const void*>());
    }
    template <class F>
    void eraseIf(F&& f) {
        std::erase_if(m_targets, f);
    }

private:
    std::vector<const void*>::iterator lowerBound(const void* target) {
        return std::lower_bound(m_targets.begin(), m_targets.end(), target,
                                std::less<const void*>());
    }
    std::vector<const void*> m_targets;
};

// How many live (not removed) callbacks each target has, for the targets that have any,
// sorted by address. Most targets asked about (nodes leaving the scene) have none, which
// this answers without a walk over every callback.
class LiveCounts {
public:
    void add(const void* target) {
        auto it = lowerBound(target);
        if (it != m_counts.end() && it->target == target)
            ++it->count;
        else
            m_counts.insert(it, {target, 1});
    }
    void drop(const void* target) {
        auto it = lowerBound(target);
        if (it == m_counts.end() || it->target != target) return;
        if (--it->count == 0) m_counts.erase(it);
    }
    bool any(const void* target) const {
        auto it = std::lower_bound(m_counts.begin(), m_counts.end(), target, before);
        return it != m_counts.end() && it->target == target;
    }

private:
    struct Count {
        const void* target;
        std::size_t count;
    };
    static bool before(const Count& c, const void* target) {
        return std::less<const void*>()(c.target, target);
    }
    std::vector<Count>::iterator lowerBound(const void* target) {
        return std::lower_bound(m_counts.begin(), m_counts.end(), target, before);
    }
    std::vector<Count> m_counts;
};

bool updateBefore(const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->order < b->order;
}

}  // namespace

struct Scheduler::Impl {
    std::vector<std::unique_ptr<UpdateEntry>> updates;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;
    std::vector<std::unique_ptr<TimerEntry>> timers;
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers;
    TargetSet paused;
    LiveCounts live;
    std::uint64_t nextOrder = 0;
    bool walking = false;
    // Something is marked removed or waits in a side list: settle() has work.
    bool unsettled = false;

    template <class F>
    void forEachUpdate(F&& f) {
        for (auto& e : updates) f(*e);
        for (auto& e : pendingUpdates) f(*e);
    }
    template <class F>
    void forEachTimer(F&& f) {
        for (auto& e : timers) f(*e);
        for (auto& e : pendingTimers) f(*e);
    }

    // Marks a live entry removed; settle() drops it.
    template <class Entry>
    void markRemoved(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        unsettled = true;
        live.drop(e.target);
    }

    UpdateEntry* findUpdate(const void* target) {
        if (!live.any(target)) return nullptr;
        UpdateEntry* found = nullptr;
        forEachUpdate([&](UpdateEntry& e) {
            if (!e.removed && e.target == target) found = &e;
        });
        return found;
    }
    TimerEntry* findTimer(const std::string& key, const void* target) {
        if (!live.any(target)) return nullptr;
        TimerEntry* found = nullptr;
        forEachTimer([&](TimerEntry& e) {
            if (!e.removed && e.target == target && e.key == key) found = &e;
        });
        return found;
    }

    void insertUpdate(std::unique_ptr<UpdateEntry> e) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), e, updateBefore);
        updates.insert(pos, std::move(e));
    }

    // Drops marked entries and brings in the ones added during the walk.
    void settle() {
        if (!unsettled) return;
        unsettled = false;
        std::erase_if(updates, [](const auto& e) { return e->removed; });
        std::erase_if(timers, [](const auto& e) { return e->removed; });
        auto newUpdates = std::move(pendingUpdates);
        pendingUpdates.clear();
        for (auto& e : newUpdates)
            if (!e->removed) insertUpdate(std::move(e));
        auto newTimers = std::move(pendingTimers);
        pendingTimers.clear();
        for (auto& e : newTimers)
            if (!e->removed) timers.push_back(std::move(e));
    }

    // Advances one interval callback; returns after calling it at most once.
    void advance(TimerEntry& t, float dt) {
        t.elapsed += dt;
        float due = t.waitingForDelay ? t.delay : t.interval;
        if (t.elapsed < due) return;
        float passed = t.elapsed;
        t.elapsed -= due;
        // After a long frame the callback fires once; whole intervals beyond that are
        // dropped rather than fired in a burst on the following frames.
        if (t.interval > 0 && t.elapsed >= t.interval) t.elapsed = std::fmod(t.elapsed, t.interval);
        if (t.interval <= 0) t.elapsed = 0;
        t.waitingForDelay = false;
        ++t.timesExecuted;
        bool last = t.repeat >= 0 && t.timesExecuted > t.repeat;
        if (last) markRemoved(t);  // before the call, so that the callback may reschedule
        t.cb(passed);
    }
};

Scheduler::Scheduler() : m_impl(new Impl) {}

Scheduler::~Scheduler() {
    delete m_impl;
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    Impl& im = *m_impl;
    bool outer = !im.walking;
    im.walking = true;
    // Index walks: callbacks may append to the pending lists but never to these.
    for (std::size_t i = 0; i < im.updates.size(); ++i) {
        UpdateEntry& e = *im.updates[i];
        if (e.removed || im.paused.count(e.target)) continue;
        e.cb(dt);
    }
    for (std::size_t i = 0; i < im.timers.size(); ++i) {
        TimerEntry& t = *im.timers[i];
        if (t.removed || im.paused.count(t.target)) continue;
        im.advance(t, dt);
    }
    if (outer) {
        im.walking = false;
        im.settle();
    }
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback cb) {
    Impl& im = *m_impl;
    if (im.findUpdate(target)) return;
    if (paused) im.paused.insert(target);
    auto e =
        std::make_unique<UpdateEntry>(UpdateEntry{target, priority, im.nextOrder++, std::move(cb)});
    im.live.add(target);
    if (im.walking) {
        im.pendingUpdates.push_back(std::move(e));
        im.unsettled = true;
    } else {
        im.insertUpdate(std::move(e));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    Impl& im = *m_impl;
    if (UpdateEntry* e = im.findUpdate(target)) im.markRemoved(*e);
    if (!im.walking) im.settle();
}

void Scheduler::schedule(Callback cb, const void* target, const std::string& key, float interval,
                         int repeat, float delay, bool paused) {
    Impl& im = *m_impl;
    if (TimerEntry* old = im.findTimer(key, target)) im.markRemoved(*old);
    if (paused) im.paused.insert(target);
    auto t = std::make_unique<TimerEntry>(TimerEntry{target, key, std::max(0.0f, interval), repeat,
                                                     std::max(0.0f, delay), std::move(cb)});
    t->waitingForDelay = t->delay > 0;
    im.live.add(target);
    if (im.walking) {
        im.pendingTimers.push_back(std::move(t));
        im.unsettled = true;
    } else {
        im.timers.push_back(std::move(t));
        im.settle();
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Impl& im = *m_impl;
    if (TimerEntry* t = im.findTimer(key, target)) im.markRemoved(*t);
    if (!im.walking) im.settle();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return m_impl->findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Impl& im = *m_impl;
    // The address may be reused by a new object, which must not start paused.
    im.paused.erase(target);
    // Entries already marked are dropped when the walk settles; nothing else is left to do
    // for a target without live ones.
    if (!im.live.any(target)) return;
    im.forEachUpdate([&](UpdateEntry& e) {
        if (e.target == target) im.markRemoved(e);
    });
    im.forEachTimer([&](TimerEntry& t) {
        if (t.target == target) im.markRemoved(t);
    });
    if (!im.walking) im.settle();
}

void Scheduler::unscheduleAll() {
    Impl& im = *m_impl;
    std::unordered_set<const void*> systemTargets;
    im.forEachUpdate([&](UpdateEntry& e) {
        if (e.priority == kPrioritySystem)
            systemTargets.insert(e.target);
        else
            im.markRemoved(e);
    });
    im.forEachTimer([&](TimerEntry& t) { im.markRemoved(t); });
    im.unsettled = true;
    im.paused.eraseIf([&](const void* t) { return !systemTargets.count(t); });
    if (!im.walking) im.settle();
}

void Scheduler::pauseTarget(const void* target) {
    m_impl->paused.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    m_impl->paused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_impl->paused.count(target) != 0;
}

}  // namespace engine
