#include "kits/sequencer/timelines/animator_timeline.h"

#include <algorithm>

#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/script_type.h"

namespace cinder {

std::string_view AnimatorStateClip::DisplayName() const {
    const std::string_view name = stateName.Text();
    const std::size_t marker = name.find(kStateNamePrefixMarker);
    return marker == std::string_view::npos ? name : name.substr(marker + kStateNamePrefixMarker.size());
}

void AnimatorStateClip::Read(Reader& reader) {
    reader.Field("state", stateName);
    reader.Field("at", startTime);
    reader.Field("for", playDuration);
    reader.Field("length", stateLength);
    reader.Field("fade", transitionDuration);
    reader.Field("layer", layer);
}

// Our root motion carries the object but never turns it, so there is no rotation to pass on.
void RootMotionRelay::Describe(ScriptType<RootMotionRelay>& type) {
    type.On(msg::OnAnimatorMove, [](RootMotionRelay& self) { self.SetPosition(self.Get<Animator>()->RootPosition()); });
}

void AnimatorTimeline::Describe(ScriptType<AnimatorTimeline>& type) { type.Field("states", &AnimatorTimeline::clips); }

void AnimatorTimeline::BindAffectedObject() {
    if (Sequence()->HasStarted() && AffectedObject()) Start();
}

// Without its object or its animator the timeline cannot play: that is an error of the scene, and reported.
void AnimatorTimeline::Start() {
    Animator& animator = TargetAnimator();
    initial = {{}, ObjectPose::LocalOf(*animator.Object()), animator.speed, animator.IsEnabled()};
    for (int layer = 0; layer < animator.LayerCount(); ++layer) initial->states.push_back(animator.CurrentState(layer));
    if (animator.applyRootMotion) {
        // Removed at the step's end; till then the stale ones put the object where the new one does.
        for (const auto& stale : animator.Object()->GetAll<RootMotionRelay>()) stale->Remove();
        relay = animator.Object()->Add<RootMotionRelay>();
    }
    animator.SetEnabled(false);
}

// A finished cut-scene gives the animator back, as a stop does; left off, its object would stand frozen.
void AnimatorTimeline::End() {
    if (initial) TargetAnimator().SetEnabled(initial->enabled);
}

void AnimatorTimeline::Stop() {
    // A stop before any start, as a replay begins, would give the animator a speed of 0 and switch it off.
    if (!initial) return;
    if (relay) relay->Remove();
    relay = {};
    // No rewind by the time run first: replaying each saved state at its saved time undoes all that it would do.
    RestoreInitialStates();
    TargetAnimator().speed = initial->speed;
    End();
    initial.reset();
    lastSampleTime = 0;
}

void AnimatorTimeline::RestoreInitialStates() const {
    Animator& animator = TargetAnimator();
    for (int layer = 0; const Animator::StateInfo& state : initial->states)
        animator.Play(state.name, layer++, state.normalizedTime);
    animator.Update(0);
    if (Sequence()->RunningTime() > 0) initial->localPose.ApplyLocallyTo(*animator.Object());
}

void AnimatorTimeline::Process(float time, float /*rate*/) {
    Animator& animator = TargetAnimator();
    if (!initial) return;
    animator.SetEnabled(false);
    SortClips();
    if (time < lastSampleTime) {
        RestoreInitialStates();
        lastSampleTime = 0;
    }
    // At time scale 0 no number of steps would get there.
    const double wholeStep = UpdateInterval();
    if (wholeStep <= 0) return;
    // The first step is a whole one, even if less than that is wanted.
    double sampleTime = lastSampleTime;
    for (double step = wholeStep; sampleTime < time; step = Min(wholeStep, time - sampleTime)) {
        sampleTime += step;
        PlayClipsAt(static_cast<float>(sampleTime));
        TargetAnimator().Update(static_cast<float>(step));
    }
    lastSampleTime = time;
}

void AnimatorTimeline::SortClips() { std::ranges::stable_sort(clips, {}, &AnimatorStateClip::StartTime); }

void AnimatorTimeline::PlayClipsAt(float sampleTime) const {
    for (const AnimatorStateClip& clip : clips) {
        if (!clip.IsRunning(sampleTime)) continue;
        const float elapsed = sampleTime - clip.StartTime();
        // A length of 0 would divide by zero and give an infinite state time.
        TargetAnimator().CrossFade(clip.StateName(), Max(clip.transitionDuration - elapsed, 0.f), clip.layer,
                                   clip.StateLength() != 0 ? elapsed / clip.StateLength() : 0);
    }
}

void AnimatorTimeline::AddClip(const AnimatorStateClip& clip) { clips.push_back(clip); }

void AnimatorTimeline::RemoveClip(const AnimatorStateClip& clip) {
    if (const auto found = std::ranges::find(clips, clip); found != clips.end()) clips.erase(found);
}

}  // namespace cinder
