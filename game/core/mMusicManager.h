#pragma once
// Remembers the effects played with a time window, so that a name does not play again
// inside its window. A node that never joins a scene: the scheduler ticks it every frame
// for the whole run, whatever scene is showing.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class mMusicManager : public engine::Node {
public:
    struct _effectStruct {
        std::string name;
        float secondsLeft = 0;
    };

    // Builds the manager on the first call; later calls return it (and make sure it is
    // ticked by the running director).
    static mMusicManager* getInstance();
    static engine::RefPtr<mMusicManager> instance;

    // True when the name was not listed and now is, with this window.
    bool addEffect(const std::string& name, float window);
    // Counts the windows down and drops those that ran out.
    void tick(float dt);

    const std::vector<_effectStruct>& getEffects() const { return m_effects; }
    // Forgets the listed names (tests, and nothing else).
    void clearEffects() { m_effects.clear(); }

    mMusicManager() = default;

private:
    void ensureTicking();

    std::vector<_effectStruct> m_effects;
};
