#pragma once
// One armature of the board's art (pieces, effects, the level-clear banner) with the
// movement-complete events routed to one callback. When the export cannot be loaded the
// node stands in with a plain picture and still reports every movement that is played
// once, after kStandInSeconds, so that effects remove themselves and the finale moves on.
#include <functional>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/scene/Node.h"

class BoardArmature : public engine::Node {
public:
    // How long a stood-in movement that is played once lasts.
    static constexpr float kStandInSeconds = 0.5f;

    struct Files {
        std::string image;       // sprite sheet picture, may be empty
        std::string plist;       // sprite sheet, may be empty
        std::string exportJson;  // the armature export
    };
    // standInPicture: shown when the armature is missing (may be empty).
    static engine::RefPtr<BoardArmature> create(const Files& files, const std::string& name,
                                                const std::string& standInPicture);
    bool init(const Files& files, const std::string& name, const std::string& standInPicture);

    // Plays a movement with the export's own settings.
    void play(const std::string& movement);
    const std::string& getCurrentMovement() const { return m_movement; }
    // Called with the movement's name when a movement played once completes.
    void setOnComplete(std::function<void(const std::string&)> fn) { m_onComplete = std::move(fn); }

    engine::Armature* getArmature() const { return m_armature; }
    bool isStandIn() const { return m_armature == nullptr; }

    // The stand-in treats movements ending in "_p" (the idle poses) as loops.
    static bool standInLoops(const std::string& movement);

private:
    void complete(const std::string& movement);

    engine::Armature* m_armature = nullptr;  // child
    std::string m_movement;
    std::function<void(const std::string&)> m_onComplete;
};
