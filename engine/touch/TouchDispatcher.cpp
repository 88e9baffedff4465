// Targeted and standard touch dispatch.
//
// Handlers live in shared records; a dispatch walks a snapshot of the records, so a
// handler added meanwhile is not asked for the touch at hand, and a removed one is marked
// and skipped without the walk losing its place. The snapshots hold plain pointers in one
// reused buffer; a record removed while any dispatch runs is kept until the outermost one
// ends.
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <memory>
#include <utility>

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
    std::vector<int> claimed;  // a finger or two at a time

    bool is(const void* d) const { return d == self || d == whole; }
    // Plain loops: the lists hold a finger or two, and every tap asks.
    bool hasClaimed(int id) const {
        for (const int claimedId : claimed)
            if (claimedId == id) return true;
        return false;
    }
    void claim(int id) {
        if (!hasClaimed(id)) claimed.push_back(id);
    }
    // A finger is claimed once at most.
    void release(int id) {
        for (auto it = claimed.begin(); it != claimed.end(); ++it) {
            if (*it == id) {
                claimed.erase(it);
                return;
            }
        }
    }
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
    std::vector<std::pair<int, ActiveTouch>> touches;  // the fingers down, a few at most
    std::uint64_t nextOrder = 0;
    // The snapshots of the dispatches under way, nested ones after the outer ones.
    std::vector<Handler*> snapshots;
    int dispatching = 0;
    std::vector<HandlerPtr> retired;  // removed while a snapshot may still name them
    // The last ended touch, once no handler holds it: the next began takes it instead of a
    // new one, so a tap costs no allocation.
    RefPtr<Touch> spare;

    RefPtr<Touch> newTouch(int id, Vec2 location) {
        if (!spare) return RefPtr<Touch>(new Touch(id, location));
        RefPtr<Touch> touch = std::move(spare);
        touch->restart(id, location);
        return touch;
    }

    // Keeps a finished touch for reuse when only `touch` holds it.
    void keepIfUnheld(RefPtr<Touch>& touch) {
        if (touch && touch->getReferenceCount() == 1) spare = std::move(touch);
    }

    // A list as it stood when a dispatch began; while it lives, no record it names goes.
    class Snapshot {
    public:
        Snapshot(Impl& impl, const std::vector<HandlerPtr>& list)
            : m_impl(impl), m_begin(impl.snapshots.size()) {
            for (const HandlerPtr& h : list) impl.snapshots.push_back(h.get());
            m_end = impl.snapshots.size();
            ++impl.dispatching;
        }
        ~Snapshot() {
            m_impl.snapshots.resize(m_begin);
            if (--m_impl.dispatching == 0) m_impl.retired.clear();
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        std::size_t size() const { return m_end - m_begin; }
        // By index: a nested dispatch may grow the shared buffer.
        Handler& operator[](std::size_t i) const { return *m_impl.snapshots[m_begin + i]; }

    private:
        Impl& m_impl;
        std::size_t m_begin, m_end;
    };

    void insert(std::vector<HandlerPtr>& list, HandlerPtr h) {
        auto pos = std::upper_bound(list.begin(), list.end(), h, askedBefore);
        list.insert(pos, std::move(h));
    }

    // Takes a record off its list; one a running dispatch may still read is kept.
    void retire(HandlerPtr h) {
        h->removed = true;
        h->claimed.clear();
        if (dispatching > 0) retired.push_back(std::move(h));
    }

    HandlerPtr find(const void* d) const {
        for (auto& h : targeted)
            if (h->is(d)) return h;
        for (auto& h : standard)
            if (h->is(d)) return h;
        return nullptr;
    }

    std::vector<std::pair<int, ActiveTouch>>::iterator findTouch(int id) {
        auto it = touches.begin();
        while (it != touches.end() && it->first != id) ++it;
        return it;
    }

    void sendStandard(Phase phase, Touch* touch) {
        std::vector<Touch*> set{touch};
        const Snapshot snapshot(*this, standard);
        for (std::size_t i = 0; i < snapshot.size(); ++i) {
            Handler& h = snapshot[i];
            if (h.removed) continue;
            switch (phase) {
                case Phase::Moved:
                    h.standard->onTouchesMoved(set);
                    break;
                case Phase::Ended:
                    h.standard->onTouchesEnded(set);
                    break;
                case Phase::Cancelled:
                    h.standard->onTouchesCancelled(set);
                    break;
            }
        }
    }

    // Moves, ends and cancels go to the targeted handlers that claimed the touch.
    void follow(Phase phase, int id, Vec2 location) {
        auto it = findTouch(id);
        if (it == touches.end()) return;
        // Held here, so the touch lives whatever handlers do.
        ActiveTouch active;
        if (phase == Phase::Moved) {
            active = it->second;
        } else {
            active = std::move(it->second);
            touches.erase(it);
        }
        active.touch->moveTo(location);
        {
            const Snapshot snapshot(*this, targeted);
            for (std::size_t i = 0; i < snapshot.size(); ++i) {
                Handler& h = snapshot[i];
                if (h.removed || !h.hasClaimed(id)) continue;
                if (phase != Phase::Moved) h.release(id);
                switch (phase) {
                    case Phase::Moved:
                        h.targeted->onTouchMoved(active.touch.get());
                        break;
                    case Phase::Ended:
                        h.targeted->onTouchEnded(active.touch.get());
                        break;
                    case Phase::Cancelled:
                        h.targeted->onTouchCancelled(active.touch.get());
                        break;
                }
            }
        }
        if (!active.swallowed) sendStandard(phase, active.touch.get());
        if (phase != Phase::Moved) keepIfUnheld(active.touch);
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
    Impl& im = *m_impl;
    auto drop = [d, &im](std::vector<HandlerPtr>& list) {
        auto kept = std::stable_partition(list.begin(), list.end(),
                                          [d](const HandlerPtr& h) { return !h->is(d); });
        for (auto it = kept; it != list.end(); ++it) im.retire(std::move(*it));
        list.erase(kept, list.end());
    };
    drop(im.targeted);
    drop(im.standard);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_impl->targeted, &m_impl->standard}) {
        for (auto& h : *list) m_impl->retire(std::move(h));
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
    if (im.findTouch(id) != im.touches.end()) im.follow(Phase::Cancelled, id, location);

    ActiveTouch active{im.newTouch(id, location)};
    {
        const Impl::Snapshot snapshot(im, im.targeted);
        for (std::size_t i = 0; i < snapshot.size(); ++i) {
            Handler& h = snapshot[i];
            if (h.removed) continue;
            if (!h.targeted->onTouchBegan(active.touch.get())) continue;
            // One that left during its own began gets nothing more, but its claim still
            // swallows: the touch was meant for it, not for what lies below.
            if (!h.removed) h.claim(id);
            if (h.swallows) {
                active.swallowed = true;
                break;
            }
        }
    }
    if (auto it = im.findTouch(id); it != im.touches.end())
        it->second = active;
    else
        im.touches.emplace_back(id, active);
    if (!active.swallowed) {
        std::vector<Touch*> set{active.touch.get()};
        const Impl::Snapshot standard(im, im.standard);
        for (std::size_t i = 0; i < standard.size(); ++i)
            if (!standard[i].removed) standard[i].standard->onTouchesBegan(set);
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
