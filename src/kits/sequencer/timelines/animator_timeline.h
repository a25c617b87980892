#pragma once

#include "kits/sequencer/object_pose.h"
#include "kits/sequencer/timeline.h"
#include "platform/engine/animator.h"

namespace cinder {

/// A state of an animator, placed in time. In content: `{at, for, state, length, layer, fade}`.
/// Only what playback reads: a display name, change marks and the other time tests would serve no one.
struct AnimatorStateClip {
    void Read(Reader& reader);
    bool IsRunning(float time) const { return startTime < time && time < startTime + playDuration; }
    bool operator==(const AnimatorStateClip&) const = default;

    ClipName stateName;
    float startTime = 0, playDuration = 0;
    float stateLength = 0;         ///< The seconds over which the state plays once; 0 holds its first pose.
    float transitionDuration = 0;  ///< Above 0, it fades in.
    int layer = 0;
};

/// Lets root motion move the object while a timeline steps its animator.
class RootMotionRelay final : public Script {
public:
    static void Describe(ScriptType<RootMotionRelay>& type);
};

/// Switches the object's animator off and moves it by hand in small steps, so that a time always gives the same pose.
class AnimatorTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<AnimatorTimeline>& type);

    void BindAffectedObject() override;
    void Start() override;
    void Process(float time, float rate) override;
    /// The next `Process` catches up.
    void SkipTo(float /*time*/) override {}
    void End() override;
    void Stop() override;

    /// The clips stand in the timeline's own list, which takes and gives up entries as its tracks do. A clip it holds
    /// already, or a removal of one it does not hold, throws and leaves the list as it was.
    void AddClip(const AnimatorStateClip& clip);
    void RemoveClip(const AnimatorStateClip& clip);

private:
    /// What a stop gives back.
    struct Situation {
        std::vector<Animator::StateInfo> states;
        ObjectPose localPose;
        float speed;
        bool enabled;
    };

    /// Found afresh each time, so that a rebound timeline drives its new object's animator.
    Animator& TargetAnimator() const { return *AffectedObject()->Get<Animator>(); }
    void RestoreInitialStates() const;
    void PlayClipsAt(float sampleTime) const;

    std::vector<AnimatorStateClip> clips;
    std::optional<Situation> initial;
    Ref<RootMotionRelay> relay;
    float lastSampleTime = 0;
};

}  // namespace cinder
