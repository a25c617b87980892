#pragma once

#include <array>
#include <tuple>

#include "kits/sequencer/object_pose.h"
#include "kits/sequencer/timeline.h"
#include "platform/engine/animator.h"

namespace cinder {

/// A state of an animator, placed in time. In content: `{at, for, state, length, layer, fade}`; a fade makes it
/// cross-fade. Changing when or what it plays, or its objects, marks it changed.
class AnimatorStateClip {
public:
    static constexpr ClipName kDefaultStateName{"New State"};
    /// What comes before it in a state's name is not shown.
    static constexpr std::string_view kStateNamePrefixMarker = "::";

    void Read(Reader& reader);
    bool IsBefore(float time) const { return startTime > time; }
    bool IsRunning(float time) const { return startTime < time && time < EndTime(); }
    bool IsAfter(float time) const { return EndTime() <= time; }
    float EndTime() const { return startTime + playDuration; }
    std::string_view DisplayName() const;
    /// The same clip, marked or not.
    bool operator==(const AnimatorStateClip& other) const;

    ClipName StateName() const { return stateName; }
    void SetStateName(ClipName name) { Mark(stateName, name); }
    float StartTime() const { return startTime; }
    void SetStartTime(float time) { Mark(startTime, time); }
    float PlayDuration() const { return playDuration; }
    void SetPlayDuration(float duration) { Mark(playDuration, duration); }
    /// The seconds over which the state plays once; 0 holds its first pose.
    float StateLength() const { return stateLength; }
    void SetStateLength(float length) { Mark(stateLength, length); }
    /// Carried for whoever sets them; playback reads neither.
    Ref<GameObject> LinkedObject(int which) const { return linkedObjects.at(which); }
    void SetLinkedObject(int which, Ref<GameObject> object) { Mark(linkedObjects.at(which), object); }
    bool IsChanged() const { return changed; }
    void SetChanged(bool value) { changed = value; }

    bool crossFade = false;  ///< Otherwise it is played at once.
    float transitionDuration = 0;
    int layer = 0;

private:
    auto Fields() const {
        return std::tie(stateName, startTime, playDuration, stateLength, linkedObjects, crossFade, transitionDuration,
                        layer);
    }
    template <class T>
    void Mark(T& field, const T& value) {
        field = value;
        changed = true;
    }

    ClipName stateName = kDefaultStateName;
    float startTime = 0, playDuration = 0, stateLength = 0;
    std::array<Ref<GameObject>, 2> linkedObjects;
    bool changed = false;
};

inline bool AnimatorStateClip::operator==(const AnimatorStateClip& other) const { return Fields() == other.Fields(); }

/// Lets root motion move the object while a timeline steps its animator.
class RootMotionRelay final : public Script {
public:
    static void Describe(ScriptType<RootMotionRelay>& type);

    /// The animator on its object, found again once gone.
    Ref<cinder::Animator> Animator();
    /// The timeline that added it; the relay itself does not read it.
    Ref<Script> Owner() const { return owner; }
    void SetOwner(Ref<Script> value) { owner = value; }

private:
    Ref<cinder::Animator> animator;
    Ref<Script> owner;
};

/// Switches the object's animator off and moves it by hand in small steps, so that a time always gives the same pose.
class AnimatorTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<AnimatorTimeline>& type);

    void Start() override;
    void Process(float time, float rate) override;
    /// The next `Process` catches up.
    void SkipTo(float /*time*/) override {}
    void End() override;
    void Stop() override;

    /// The clips stand in the timeline's own list. Adding a clip it holds already, or removing one it does not hold,
    /// throws and leaves the list as it was.
    void AddClip(const AnimatorStateClip& clip);
    void RemoveClip(const AnimatorStateClip& clip);
    const std::vector<AnimatorStateClip>& Clips() const { return clips; }
    void SetClips(std::vector<AnimatorStateClip> value) { clips = std::move(value); }
    /// By start time; clips that start together keep their order.
    void SortClips();
    /// Kept with the clips for whoever sets it; playback does not read it.
    int TrackNumber() const { return trackNumber; }
    void SetTrackNumber(int value) { trackNumber = value; }

private:
    /// What a stop gives back.
    struct Situation {
        std::vector<Animator::StateInfo> states;
        ObjectPose localPose;
        float speed;
        bool enabled;
    };

    /// Kept once found, and found again on the affected object once it is gone.
    Animator& TargetAnimator() const;
    void RestoreInitialStates() const;
    void PlayClipsAt(float sampleTime) const;

    std::vector<AnimatorStateClip> clips;
    int trackNumber = 0;
    mutable Ref<Animator> targetAnimator;
    std::optional<Situation> initial;
    Ref<RootMotionRelay> relay;
    float lastSampleTime = 0;
};

}  // namespace cinder
