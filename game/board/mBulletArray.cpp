/*
 * Holds a maker's projectiles by counted references, ticks them in order and lets go of each
 * finished one.
 */
#include "board/mBulletArray.h"

#include "engine/base/Log.h"

void mBulletArray::add(mBullet* bullet) {
    if (bullet) m_bullets.emplace_back(bullet);
}

std::size_t mBulletArray::tick(float dt) {
    for (std::size_t i = 0; i < m_bullets.size();) {
        // This extra reference keeps the projectile alive until the loop body ends, even after its
        // parent and the list have dropped it.
        engine::RefPtr<mBullet> bullet = m_bullets[i];
        bullet->tick(dt);
        if (!bullet->isDone) {
            ++i;
            continue;
        }
        engine::log("dead");
        bullet->removeFromParent();
        m_bullets.erase(m_bullets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return m_bullets.size();
}

void mBulletArray::clear() {
    // Moved out first: removing a projectile may end up back here.
    std::vector<engine::RefPtr<mBullet>> gone;
    gone.swap(m_bullets);
    for (auto& b : gone) b->removeFromParent();
}
