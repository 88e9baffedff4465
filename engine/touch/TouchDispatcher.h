#pragma once
// Touch dispatch. Targeted handlers are asked at touch-began in ascending priority; at equal
// priority the one registered later is asked first. A handler that claims the touch gets
// its moves and end; if it swallows, no later handler sees the touch at all. Visibility
// plays no part. Standard handlers get every touch set after the targeted ones.
// Handlers may be added or removed while a touch is being dispatched: one added is first
// asked for the next touch; one removed is asked nothing more and hears no more of the
// touches it claimed (a handler that claims and swallows a touch and leaves during that
// very began still swallows it). A began for a finger that is still down cancels it first.
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/touch/Touch.h"

namespace engine {

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TargetedTouchDelegate* d, std::int32_t priority, bool swallows);
    void addStandardDelegate(StandardTouchDelegate* d, std::int32_t priority);
    // Safe for a delegate that was never added; a claimed touch of it is forgotten. `d` is
    // the delegate pointer or the address of the whole object it is part of (so `this` of
    // a class deriving from a delegate and a node works); every handler that matches goes.
    void removeDelegate(const void* d);
    void removeAllDelegates();
    bool isRegistered(const void* d) const;
    void setPriority(const void* d, std::int32_t priority);

    // Entry points for the shell and tests; locations in design space.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

    // While disabled, new touches are dropped.
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

private:
    struct Impl;
    Impl* m_impl;
    bool m_enabled = true;
};

}  // namespace engine
