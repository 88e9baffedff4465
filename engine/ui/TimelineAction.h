#pragma once
// Plays one timeline track on its widget: an interval action over the whole timeline's
// length that sets the track's properties at each moment. A property moves between the
// keys that give it; before its first key it holds that key, after its last the last.
// Visibility switches at its keys and is left alone before the first.
#include "engine/actions/Action.h"
#include "engine/ui/TimelineData.h"

namespace engine::ui {

class TimelineAction : public ActionInterval {
public:
    static RefPtr<TimelineAction> create(const TimelineTrack& track, int lengthInFrames, float fps);
    bool init(const TimelineTrack& track, int lengthInFrames, float fps);
    void update(float t) override;
    RefPtr<Action> clone() const override;

    TimelineAction() = default;

private:
    TimelineTrack m_track;
    int m_frames = 0;
    float m_fps = 60;
};

}  // namespace engine::ui
