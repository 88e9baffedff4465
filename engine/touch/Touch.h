#pragma once
// One finger on the screen, in design-space coordinates (origin bottom-left).
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location)
        : m_id(id), m_location(location), m_start(location), m_previous(location) {}
    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(Vec2 p) {
        m_previous = m_location;
        m_location = p;
    }
    // Makes this the new touch of a finger, as if just built (the dispatcher reuses a touch
    // nobody else holds).
    void restart(int id, Vec2 location) {
        m_id = id;
        m_location = m_start = m_previous = location;
    }

private:
    int m_id;
    Vec2 m_location, m_start, m_previous;
};

}  // namespace engine
