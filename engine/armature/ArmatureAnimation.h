#pragma once
// Plays an armature's movements. Time runs in frames of the export's frame rate, scaled
// by the speed. A movement that does not loop stops on its last frame and reports
// COMPLETE once; a looping one reports LOOP_COMPLETE each time it wraps and never
// COMPLETE. Every play reports START. Events are delivered at the end of the frame's
// update, in order, to one listener, which may play another movement or remove the
// armature.
#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// play()'s last argument: keep the easing of each key frame.
inline constexpr int TWEEN_EASING_MAX = 10000;

class ArmatureAnimation {
public:
    using MovementListener =
        std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

    explicit ArmatureAnimation(Armature* armature);

    // durationTo: frames of blending from the current pose (-1: the movement's own).
    // durationTween: frames the movement lasts (-1 or 0: its own duration).
    // loop: -1 the movement's own setting, 0 once, above 0 for ever.
    // tweenEasing: TWEEN_EASING_MAX keeps the keys' easings; an ArmatureEasing value
    // (as int) replaces all of them. A missing movement is logged and nothing changes.
    void play(const std::string& movementName, int durationTo = -1, int durationTween = -1,
              int loop = -1, int tweenEasing = TWEEN_EASING_MAX);
    // The movement at that place in the export's list.
    void playByIndex(int index, int durationTo = -1, int durationTween = -1, int loop = -1,
                     int tweenEasing = TWEEN_EASING_MAX);
    // Jumps to a frame of the current movement and holds it, or plays on from it.
    void gotoAndPause(int frameIndex);
    void gotoAndPlay(int frameIndex);
    void pause();
    void resume();
    // Stops where it is; the movement counts as complete.
    void stop();

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    // True once a movement that does not loop has reached its end (or was stopped), and
    // before anything has played; false while a movement runs or waits paused.
    bool isComplete() const { return m_complete; }
    // "" before anything has played.
    const std::string& getCurrentMovementID() const { return m_movementName; }
    // The frame reached in the current movement (blending counts as frame 0).
    int getCurrentFrameIndex() const;
    int getMovementCount() const;
    // Frames of the current movement as it plays (after durationTween); 0 when none.
    int getDurationFrames() const { return static_cast<int>(m_length); }

    void setSpeedScale(float scale) { m_speed = scale; }
    float getSpeedScale() const { return m_speed; }

    void setMovementEventCallFunc(MovementListener listener) { m_listener = std::move(listener); }
    template <class T>
    void setMovementEventCallFunc(T* target, void (T::*method)(Armature*, MovementEventType,
                                                               const std::string&)) {
        m_listener = [target, method](Armature* a, MovementEventType e, const std::string& id) {
            (target->*method)(a, e, id);
        };
    }

    // Advances by dt seconds; the armature calls it every frame. Only the time moves on:
    // the bones are posed when somebody draws or reads them (refreshPose).
    void update(float dt);
    // Sets every bone to the pose of the current time.
    void applyPose();
    // Poses the bones when the time has moved since they were last posed. A board that is
    // never drawn thus never works out a pose.
    void refreshPose();

private:
    struct Event {
        MovementEventType type;
        std::string movement;
    };
    void start(const MovementData* movement, int durationTo, int durationTween, int loop,
               int tweenEasing);
    // Where a movement stands: while it does not blend, its pose follows from this alone.
    struct Timeline {
        const MovementData* movement = nullptr;
        double time = 0;  // frames into the movement
        double keyScale = 1;
        int easingOverride = TWEEN_EASING_MAX;
    };
    Timeline timeline() const { return {m_movement, m_time, m_keyScale, m_easingOverride}; }
    bool isBlending() const;
    // The pose to blend from, for a play that begins now.
    void holdPoseToBlendFrom();
    void workOutBlendFrom();
    static const std::vector<BoneKeyFrame>* keysOf(const MovementData& movement,
                                                   const BoneData& bone);
    static BonePose poseAt(const Timeline& at, const BoneData& bone,
                           const std::vector<BoneKeyFrame>* keys, double time);
    void applyDiscrete(std::size_t boneIndex, const std::vector<BoneKeyFrame>* keys, double time);
    void deliverEvents();

    Armature* m_armature;
    float m_frameRate;  // of the export, which never changes once read
    const MovementData* m_movement = nullptr;
    std::string m_movementName;
    double m_time = 0;    // frames into the movement
    double m_length = 0;  // frames the movement lasts as played
    double m_keyScale = 1;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = true;
    int m_easingOverride = TWEEN_EASING_MAX;
    // Blending from the pose held when the movement began. That pose is worked out when
    // first needed: until then m_blendSource says where the movement left stood.
    double m_blendFrames = 0, m_blendTime = 0;
    std::vector<BonePose> m_blendFrom;
    Timeline m_blendSource;
    bool m_blendFromPending = false;
    // The time has moved since the bones were last posed.
    bool m_poseStale = false;
    float m_speed = 1;
    std::vector<Event> m_events;
    MovementListener m_listener;
};

}  // namespace engine
