/*
 * Advances a running time and hands it to the timeline containers below this object. The routine,
 * or the `Update` message with `updateEveryFrame`, calls `CatchUp`, which measures the time since
 * the last step; `Update` then processes the containers and loops, turns round or finishes at an
 * end. `timelinesPending` tells a fresh or stopped sequence, whose timelines must be started, from
 * a paused one, whose timelines resume.
 */
#include "kits/sequencer/cutscene_sequence.h"

#include <algorithm>
#include <utility>

#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/timeline.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr Message kUpdateRoutine{"SequenceUpdateRoutine"};
constexpr float kShortestDuration = 0.1f;

}  // namespace

float UpdateInterval() { return 0.01f * Time::Scale(); }

void CutsceneSequence::Describe(ScriptType<CutsceneSequence>& type) {
    using Self = CutsceneSequence;
    type.Field("registeredTransforms", &Self::registeredTransforms);
    type.Property("revision", &Self::Revision, &Self::SetRevision);
    type.Property("duration", &Self::Duration, &Self::SetDuration);
    type.Property("playbackRate", &Self::PlaybackRate, &Self::SetPlaybackRate);
    type.Field("isLooping", &Self::isLooping);
    type.Field("isPingPonging", &Self::isPingPonging);
    type.Field("updateEveryFrame", &Self::updateEveryFrame);
    type.Field("playOnStart", &Self::playOnStart);
    type.Field("timelines", &Self::written);
    type.On(msg::Start, &Self::Start);
    type.On(kUpdateRoutine, &Self::UpdateRoutine);
    type.On(msg::Update, [](Self& self) {
        if (self.updateEveryFrame) self.CatchUp();
    });
}

void CutsceneSequence::WrittenTimelines::Read(Reader& reader) {
    int index = 0;
    for (const Node& entry : reader.Source().Map()) {
        const auto container = GameObject::Create("Timelines", reader.Self())->Add<TimelineContainer>();
        // Numbers run from 1 in the order of the written entries; `CreateContainer` goes on from
        // the highest.
        container->index = ++index;
        container->Build(entry);
    }
}

void CutsceneSequence::Start() {
    for (const auto& timeline : Timelines()) timeline->ResolveObjects();
    if (playOnStart) Play();
}

// Keeps the duration above 0. With a duration of 0, a looping sequence would be at its end after
// every wrap, and the loop in `Update` would not leave off.
void CutsceneSequence::SetDuration(float seconds) { duration = seconds > 0 ? seconds : kShortestDuration; }

// Every call adds a routine. They share `lastUpdateTime`, so the extra ones do not speed the sequence up.
void CutsceneSequence::Play() {
    onPlaybackStarted.Raise(*this);
    StartRoutine(kUpdateRoutine);
    if (timelinesPending)
        StartTimelines();
    else
        for (const auto& timeline : Timelines()) timeline->Resume();
    isPlaying = true;
    // The next step measures from here, so time spent paused or stopped is not played.
    lastUpdateTime = Time::Now();
}

void CutsceneSequence::StartTimelines() {
    for (const auto& timeline : Timelines()) timeline->Start();
    timelinesPending = false;
}

void CutsceneSequence::Pause() {
    onPlaybackPaused.Raise(*this);
    isPlaying = false;
    for (const auto& timeline : Timelines()) timeline->Pause();
}

void CutsceneSequence::Stop() {
    onPlaybackStopped.Raise(*this);
    StopUpdateRoutine();
    for (const auto& timeline : Timelines())
        if (!timeline->NeedsAffectedObject() || timeline->AffectedObject()) timeline->Stop();
    isPlaying = false;
    timelinesPending = true;
    runningTime = 0;
}

void CutsceneSequence::SetRunningTime(float time) {
    runningTime = Clamp(time, 0.f, duration);
    if (timelinesPending) StartTimelines();
    // The list is looked up afresh on each turn and the container taken by value, since an event
    // run by `Process` may call `ClearCache`, which would leave a range loop on a vector that is
    // gone.
    for (std::size_t i = 0; i < TimelineContainers().size(); ++i) {
        const auto container = TimelineContainers()[i];
        container->SetTime(runningTime);
        container->Process(runningTime, playbackRate);
    }
    onRunningTimeSet.Raise(*this);
}

void CutsceneSequence::SkipTo(float time) {
    if (runningTime <= 0 && !isPlaying) Play();
    pendingSkipTime = time;
}

Routine CutsceneSequence::UpdateRoutine() {
    // Read once for each routine: a later change of the time scale counts from the next `Play`.
    const Seconds wait{UpdateInterval()};
    while (!updateEveryFrame) {
        CatchUp();
        co_yield wait;
    }
}

void CutsceneSequence::StopUpdateRoutine() { StopRoutine(kUpdateRoutine); }

void CutsceneSequence::CatchUp() {
    // Marked first: an event that calls `Play` steps the sequence again, and counting this time twice would run it
    // ahead (a plainly wrong result).
    const float elapsed = Time::Now() - lastUpdateTime;
    lastUpdateTime = Time::Now();
    Update(elapsed);
}

void CutsceneSequence::Update(float deltaTime) {
    // After a wrap the loop goes round with a step of 0, which processes the carried time at once
    // and wraps again if that still lies past the end. With a duration of 10, a time of 25 wraps
    // to 15 and then to 5.
    for (; isPlaying && Advance(deltaTime); deltaTime = 0) {
        if (isLooping) {
            Wrap();
        } else if (isPingPonging) {
            // Mirrors the overshoot at the end it passed: with a duration of 10, 10.2 becomes 9.8
            // going forward, and -0.2 becomes 0.2 going back.
            runningTime = playbackRate > 0 ? duration + (duration - runningTime) : -runningTime;
            playbackRate = -playbackRate;
            return;
        } else {
            Finish();
            break;
        }
    }
    // Also reached while paused, since `Pause` leaves the routine running. A ping-pong turn
    // returns earlier and leaves the skip to the next step.
    ApplyPendingSkip();
}

bool CutsceneSequence::Advance(float deltaTime) {
    runningTime += deltaTime * playbackRate;
    // Handlers get the raw time, which may lie past either end; the containers get it clamped.
    onBeforeUpdate.Raise(*this, runningTime);
    const float time = Clamp(runningTime, 0.f, duration);
    for (std::size_t i = 0; i < TimelineContainers().size(); ++i) TimelineContainers()[i]->Process(time, playbackRate);
    onAfterUpdate.Raise(*this, runningTime);
    // Reads `runningTime` again, as an event may have stopped or moved the sequence meanwhile. At
    // a rate of 0 there is no end.
    return (playbackRate > 0 && runningTime >= duration) || (playbackRate < 0 && runningTime <= 0);
}

void CutsceneSequence::Wrap() {
    const float carried = playbackRate > 0 ? runningTime - duration : runningTime + duration;
    Stop();
    // Set between the two calls, because `Stop` puts the time back to 0. With a duration of 10,
    // -0.3 going backwards carries on at 9.7.
    runningTime = carried;
    Play();
}

void CutsceneSequence::Finish() {
    isPlaying = false;
    // Done before the handlers run, so that one which calls `Play` keeps the routine it starts.
    StopUpdateRoutine();
    onPlaybackFinished.Raise(*this);
    // `Update` comes here with both off, so this holds only if a handler has just switched one on;
    // the timelines are then not ended.
    if (isLooping || isPingPonging) return;
    for (const auto& timeline : Timelines())
        if (timeline->AffectedObject()) timeline->End();
}

void CutsceneSequence::ApplyPendingSkip() {
    if (pendingSkipTime <= 0) return;
    // Cleared first, or an event that plays the sequence would apply the skip once more (a plainly wrong result).
    const float target = std::exchange(pendingSkipTime, -1.f);
    for (std::size_t i = 0; i < TimelineContainers().size(); ++i) TimelineContainers()[i]->SkipTo(target);
    runningTime = target;
    lastUpdateTime = Time::Now();
}

const std::vector<Ref<TimelineContainer>>& CutsceneSequence::TimelineContainers() {
    if (!containerCache) containerCache = SwitchedOnBelow<TimelineContainer>(*Object());
    return *containerCache;
}

const std::vector<Ref<TimelineContainer>>& CutsceneSequence::SortedContainers() {
    // Called to fill the cache, which the next line sorts in place.
    TimelineContainers();
    std::ranges::stable_sort(*containerCache, {}, [](const auto& container) { return container->index; });
    return *containerCache;
}

std::vector<Ref<SequenceTimeline>> CutsceneSequence::Timelines() {
    std::vector<Ref<SequenceTimeline>> timelines;
    for (const auto& container : TimelineContainers())
        if (container) std::ranges::copy(container->Timelines(), std::back_inserter(timelines));
    return timelines;
}

void CutsceneSequence::ClearCache() {
    containerCache.reset();
    // This loop finds the containers anew, so ones made since the last search clear their caches
    // too.
    for (const auto& container : TimelineContainers()) container->ClearCache();
}

Ref<TimelineContainer> CutsceneSequence::CreateContainer(Ref<GameObject> affected) {
    const auto container = GameObject::Create("Timelines", Object())->Add<TimelineContainer>();
    container->SetAffectedObject(affected);  // which names it for that object
    int highest = 0;
    for (const auto& other : TimelineContainers()) highest = Max(highest, other->index);
    container->index = highest + 1;
    return container;
}

Ref<TimelineContainer> CutsceneSequence::GetContainerFor(Ref<GameObject> affected) {
    for (const auto& container : TimelineContainers())
        if (container->AffectedObject() == affected) return container;
    return {};
}

void CutsceneSequence::DeleteContainer(TimelineContainer& container) { Discard(*container.Object()); }

}  // namespace cinder
