#pragma once
// Timeline actions stored in a layout file: named, each a set of tracks that move one
// widget (found by tag or by name in the layout) through key frames at a frame rate
// (60 by default). docs/formats/layout.md describes them.
#include <optional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine::ui {

struct TimelineKey {
    int frame = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<int> opacity;
    std::optional<bool> visible;
    ArmatureEasing easing = ArmatureEasing::Linear;  // towards the next key
};

struct TimelineTrack {
    int tag = kNodeTagInvalid;      // the widget, by tag...
    std::string name;               // ...or by name when it has no tag here
    std::vector<TimelineKey> keys;  // sorted by frame
};

struct TimelineActionData {
    std::string name;
    bool loop = false;
    float fps = 60;
    std::vector<TimelineTrack> tracks;
    // Frames of the whole action: its last key.
    int lengthInFrames() const;
};

}  // namespace engine::ui
