// Targeted and standard touch dispatch.
//
// Handlers live in shared records; a dispatch walks a snapshot of the records, so a
// handler added meanwhile is not asked for the touch at hand, and a removed one is marked
// and skipped without the walk losing its place.
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    const void* self = nullptr;   // the delegate pointer as registered
    const void* whole = nullptr;  // address of the complete object it belongs to
    std::int32_t priority = 0;
    std::uint64_t order = 0;
    bool swallows = false;
    bool removed = false;
    std::set<int> claimed;

    bool is(const void* d) const { return d == self || d == whole; }
};

using HandlerPtr = std::shared_ptr<Handler>;

// Ascending priority; at equal priority the later registration is asked first.
bool askedBefore(const HandlerPtr& a, const HandlerPtr& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->order > b->order;
}

struct ActiveTouch {
    RefPtr<Touch> touch;
    bool swallowed = false;
};

enum class Phase { Moved, Ended, Cancelled };

}  // namespace

struct TouchDispatcher::Impl {
    std::vector<HandlerPtr> targeted;
    std::vector<HandlerPtr> standard;
    std::map<int, ActiveTouch> touches;
    std::uint64_t nextOrder = 0;

    void insert(std::vector<HandlerPtr>& list, HandlerPtr h) {
        auto pos = std::upper_bound(list.begin(), list.end(), h, askedBefore);
        list.insert(pos, std::move(h));
    }

    HandlerPtr find(const void* d) const {
        for (auto& h : targeted)
            if (h->is(d)) return h;
        for (auto& h : standard)
            if (h->is(d)) return h;
        return nullptr;
    }

    void sendStandard(Phase phase, Touch* touch) {
        std::vector<Touch*> set{touch};
        auto snapshot = standard;
        for (auto& h : snapshot) {
            if (h->removed) continue;
            switch (phase) {
                case Phase::Moved:
                    h->standard->onTouchesMoved(set);
                    break;
                case Phase::Ended:
                    h->standard->onTouchesEnded(set);
                    break;
                case Phase::Cancelled:
                    h->standard->onTouchesCancelled(set);
                    break;
            }
        }
    }

    // Moves, ends and cancels go to the targeted handlers that claimed the touch.
    void follow(Phase phase, int id, Vec2 location) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        ActiveTouch active = it->second;  // keeps the touch alive whatever handlers do
        if (phase != Phase::Moved) touches.erase(it);
        active.touch->moveTo(location);
        auto snapshot = targeted;
        for (auto& h : snapshot) {
            if (h->removed || !h->claimed.count(id)) continue;
            if (phase != Phase::Moved) h->claimed.erase(id);
            switch (phase) {
                case Phase::Moved:
                    h->targeted->onTouchMoved(active.touch.get());
                    break;
                case Phase::Ended:
                    h->targeted->onTouchEnded(active.touch.get());
                    break;
                case Phase::Cancelled:
                    h->targeted->onTouchCancelled(active.touch.get());
                    break;
            }
        }
        if (!active.swallowed) sendStandard(phase, active.touch.get());
    }
};

TouchDispatcher::TouchDispatcher() : m_impl(new Impl) {}

TouchDispatcher::~TouchDispatcher() {
    delete m_impl;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, std::int32_t priority,
                                          bool swallows) {
    if (!d) {
        log("TouchDispatcher: null targeted delegate ignored");
        return;
    }
    if (m_impl->find(d)) {
        log("TouchDispatcher: delegate %p is already registered", static_cast<void*>(d));
        return;
    }
    auto h = std::make_shared<Handler>();
    h->targeted = d;
    h->self = d;
    h->whole = dynamic_cast<const void*>(d);
    h->priority = priority;
    h->order = m_impl->nextOrder++;
    h->swallows = swallows;
    m_impl->insert(m_impl->targeted, std::move(h));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, std::int32_t priority) {
    if (!d) {
        log("TouchDispatcher: null standard delegate ignored");
        return;
    }
    if (m_impl->find(d)) {
        log("TouchDispatcher: delegate %p is already registered", static_cast<void*>(d));
        return;
    }
    auto h = std::make_shared<Handler>();
    h->standard = d;
    h->self = d;
    h->whole = dynamic_cast<const void*>(d);
    h->priority = priority;
    h->order = m_impl->nextOrder++;
    m_impl->insert(m_impl->standard, std::move(h));
}

void TouchDispatcher::removeDelegate(const void* d) {
    if (!d) return;
    auto drop = [d](std::vector<HandlerPtr>& list) {
        std::erase_if(list, [d](const HandlerPtr& h) {
            if (!h->is(d)) return false;
            h->removed = true;
            h->claimed.clear();
            return true;
        });
    };
    drop(m_impl->targeted);
    drop(m_impl->standard);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_impl->targeted, &m_impl->standard}) {
        for (auto& h : *list) h->removed = true;
        list->clear();
    }
}

bool TouchDispatcher::isRegistered(const void* d) const {
    return d && m_impl->find(d) != nullptr;
}

void TouchDispatcher::setPriority(const void* d, std::int32_t priority) {
    for (auto* list : {&m_impl->targeted, &m_impl->standard}) {
        auto it =
            std::find_if(list->begin(), list->end(), [d](const HandlerPtr& h) { return h->is(d); });
        if (it == list->end()) continue;
        HandlerPtr h = *it;
        list->erase(it);
        h->priority = priority;
        m_impl->insert(*list, std::move(h));
        return;
    }
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (!m_enabled) return;
    Impl& im = *m_impl;
    // A second began for a finger still down: the old touch is cancelled first.
    if (im.touches.count(id)) im.follow(Phase::Cancelled, id, location);

    ActiveTouch active{RefPtr<Touch>(new Touch(id, location))};
    auto snapshot = im.targeted;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        if (!h->targeted->onTouchBegan(active.touch.get())) continue;
        // One that left during its own began gets nothing more, but its claim still
        // swallows: the touch was meant for it, not for what lies below.
        if (!h->removed) h->claimed.insert(id);
        if (h->swallows) {
            active.swallowed = true;
            break;
        }
    }
    im.touches[id] = active;
    if (!active.swallowed) {
        std::vector<Touch*> set{active.touch.get()};
        auto standard = im.standard;
        for (auto& h : standard)
            if (!h->removed) h->standard->onTouchesBegan(set);
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    m_impl->follow(Phase::Moved, id, location);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    m_impl->follow(Phase::Ended, id, location);
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    m_impl->follow(Phase::Cancelled, id, location);
}

}  // namespace engine
