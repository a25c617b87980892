#pragma once

#include <optional>

#include "platform/engine/handlers.h"
#include "platform/engine/script.h"

namespace cinder {

class SequenceTimeline;
class TimelineContainer;

/// The clock of a cut-scene: it hands its running time to the timelines below it. See docs/cutscenes.md.
class CutsceneSequence final : public Script {
public:
    static constexpr float kMinPlaybackRate = -100, kMaxPlaybackRate = 100;

    static void Describe(ScriptType<CutsceneSequence>& type);

    /// Starts or resumes. To start over, `Stop` first.
    void Play();
    void Pause();
    /// Rewinds, and takes back what the events did.
    void Stop();
    void TogglePlayPause() { isPlaying ? Pause() : Play(); }
    /// Scrubs: the timelines follow at once.
    void SetRunningTime(float time);
    /// Jumps at the next step, past all events but those marked `fireOnSkip`. Plays a sequence that stands at 0.
    void SkipTo(float time);
    /// One step of playback.
    void Update(float deltaTime);

    bool IsPlaying() const { return isPlaying; }
    bool IsFinished() const { return !isPlaying && runningTime >= duration; }
    bool HasStarted() const { return !timelinesPending; }
    /// Lies beyond the duration once the sequence has finished.
    float RunningTime() const { return runningTime; }
    float Duration() const { return duration; }
    void SetDuration(float seconds);
    float PlaybackRate() const { return playbackRate; }
    void SetPlaybackRate(float rate) { playbackRate = Clamp(rate, kMinPlaybackRate, kMaxPlaybackRate); }
    void ChangePlaybackRate(float rate) { SetPlaybackRate(rate); }
    void ChangeRunningTime(float time) { SetRunningTime(time); }
    float MinPlaybackRate() const { return kMinPlaybackRate; }
    float MaxPlaybackRate() const { return kMaxPlaybackRate; }
    /// Leaves the sequence without a driver until the next `Play`, unless it steps every frame.
    void StopUpdateRoutine();

    /// Found once: containers made or deleted later count only after `ClearCache`.
    const std::vector<Ref<TimelineContainer>>& TimelineContainers();
    int ContainerCount() { return static_cast<int>(TimelineContainers().size()); }
    /// Also makes this the order in which they are processed.
    const std::vector<Ref<TimelineContainer>>& SortedContainers();
    void ClearCache();
    Ref<TimelineContainer> CreateContainer(Ref<GameObject> affected);
    Ref<TimelineContainer> GetContainerFor(Ref<GameObject> affected);
    bool HasContainerFor(Ref<GameObject> affected) { return static_cast<bool>(GetContainerFor(affected)); }
    static void DeleteContainer(TimelineContainer& container);
    /// The timelines of all containers, in order.
    std::vector<Ref<SequenceTimeline>> Timelines();

    /// Objects kept with the sequence for its author; playback never reads them.
    const std::vector<Ref<GameObject>>& RegisteredTransforms() const { return registeredTransforms; }
    int RegisteredTransformCount() const { return static_cast<int>(registeredTransforms.size()); }
    void RemoveRegisteredTransform(const Ref<GameObject>& object) { std::erase(registeredTransforms, object); }
    /// The version of the sequence's layout; nothing reads it at run time.
    int Revision() const { return revision; }
    void SetRevision(int number) { revision = number; }

    bool isLooping = false, isPingPonging = false, playOnStart = false;
    bool updateEveryFrame = false;  ///< Steps in `Update` rather than in a routine.

    Handlers<CutsceneSequence&> onPlaybackStarted, onPlaybackStopped, onPlaybackPaused, onPlaybackFinished;
    Handlers<CutsceneSequence&> onRunningTimeSet;
    Handlers<CutsceneSequence&, float> onBeforeUpdate, onAfterUpdate;

private:
    /// The field `timelines`, which builds the containers.
    struct WrittenTimelines {
        void Read(Reader& reader);
    };

    void Start();
    Routine UpdateRoutine();
    void CatchUp();
    void StartTimelines();
    /// Says whether that took the sequence to its end.
    bool Advance(float deltaTime);
    void Wrap();
    void Finish();
    void ApplyPendingSkip();

    std::vector<Ref<GameObject>> registeredTransforms;
    float runningTime = 0, playbackRate = 1, duration = 10;
    int revision = 2;
    bool isPlaying = false, timelinesPending = true;
    float lastUpdateTime = 0, pendingSkipTime = -1;
    std::optional<std::vector<Ref<TimelineContainer>>> containerCache;
    WrittenTimelines written;
};

/// How long a sequence waits between steps, and how finely its timelines sample.
float UpdateInterval();

}  // namespace cinder
