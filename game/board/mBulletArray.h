#pragma once
// The projectiles one maker has in flight. A second use of the maker adds to the list, so
// the projectiles of the first use keep being ticked and removed; nothing is dropped while
// it still flies.
#include <cstddef>
#include <vector>

#include "board/mBullet.h"

class mBulletArray {
public:
    // Holds the projectile (null is ignored).
    void add(mBullet* bullet);
    // Ticks every projectile in order; each whose done flag is set is removed from its
    // parent and from the list (log line "dead"). Returns how many are left.
    std::size_t tick(float dt);
    // Removes every projectile from its parent and forgets it.
    void clear();

    bool empty() const { return m_bullets.empty(); }
    std::size_t size() const { return m_bullets.size(); }
    mBullet* at(std::size_t i) const { return i < m_bullets.size() ? m_bullets[i].get() : nullptr; }

private:
    std::vector<engine::RefPtr<mBullet>> m_bullets;
};
