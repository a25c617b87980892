#include "kits/sequencer/timelines/animator_timeline.h"

#include <algorithm>
#include <limits>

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
    if (reader.Field("fade", transitionDuration)) crossFade = true;
    reader.Field("layer", layer);
}

// Our root motion carries the object but never turns it, so there is no rotation to pass on.
void RootMotionRelay::Describe(ScriptType<RootMotionRelay>& type) {
    type.On(msg::OnAnimatorMove, [](RootMotionRelay& self) { self.SetPosition(self.Animator()->RootPosition()); });
}

Ref<Animator> RootMotionRelay::Animator() {
    if (!animator) animator = Get<cinder::Animator>();
    return animator;
}

void AnimatorTimeline::Describe(ScriptType<AnimatorTimeline>& type) { type.Field("states", &AnimatorTimeline::clips); }

// Without its object or its animator the timeline cannot play: that is an error of the scene, and reported.
void AnimatorTimeline::Start() {
    Animator& animator = TargetAnimator();
    initial = {{}, ObjectPose::LocalOf(*animator.Object()), animator.speed, animator.IsEnabled()};
    for (int layer = 0; layer < animator.LayerCount(); ++layer) initial->states.push_back(animator.CurrentState(layer));
    if (animator.applyRootMotion) {
        for (const auto& stale : animator.Object()->GetAll<RootMotionRelay>()) stale->Remove();
        relay = animator.Object()->Add<RootMotionRelay>();
        relay->SetOwner(this);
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

// The steps use it too, found again once gone: a copy kept apart for them would stay the gone one's and fail each step.
Animator& AnimatorTimeline::TargetAnimator() const {
    if (!targetAnimator) targetAnimator = AffectedObject()->Get<Animator>();
    return *targetAnimator;
}

void AnimatorTimeline::RestoreInitialStates() const {
    Animator& animator = TargetAnimator();
    // An animator put in since the start may have fewer layers: only those it has are given back.
    for (int layer = 0; layer < Min(animator.LayerCount(), static_cast<int>(initial->states.size())); ++layer) {
        animator.Play(initial->states[layer].name, layer, initial->states[layer].normalizedTime);
        animator.Update(0);
    }
    if (Sequence()->RunningTime() > 0) initial->localPose.ApplyLocallyTo(*animator.Object());
}

void AnimatorTimeline::Process(float time, float /*rate*/) {
    Animator& animator = TargetAnimator();
    if (!initial) return;
    animator.SetEnabled(false);
    if (time < lastSampleTime) {
        RestoreInitialStates();
        lastSampleTime = 0;
    }
    const float wholeStep = UpdateInterval();
    // At time scale 0 no number of steps would get there: the steps wait for time to run again.
    if (wholeStep <= 0) return;
    // Whole steps, and a last one for what remains; the first is a whole one, even if less than that is wanted.
    float remaining = time - lastSampleTime, step = wholeStep;
    for (float sampleTime = lastSampleTime + step; remaining > 0; sampleTime += step) {
        PlayClipsAt(sampleTime);
        animator.Update(step);
        remaining -= wholeStep;
        if (!Approximately(remaining, std::numeric_limits<float>::denorm_min()) && remaining < wholeStep)
            step = remaining;
    }
    lastSampleTime = time;
}

void AnimatorTimeline::SortClips() { std::ranges::stable_sort(clips, {}, &AnimatorStateClip::StartTime); }

void AnimatorTimeline::PlayClipsAt(float sampleTime) const {
    std::vector<const AnimatorStateClip*> running;
    for (const AnimatorStateClip& clip : clips)
        if (clip.IsRunning(sampleTime)) running.push_back(&clip);
    std::ranges::stable_sort(running, {}, &AnimatorStateClip::StartTime);
    for (const AnimatorStateClip* clip : running) {
        const float elapsed = sampleTime - clip->StartTime();
        // A length of 0 would divide by zero and give an infinite state time.
        const float stateTime = clip->StateLength() != 0 ? elapsed / clip->StateLength() : 0;
        if (clip->crossFade)
            TargetAnimator().CrossFade(clip->StateName(), Max(clip->transitionDuration - elapsed, 0.f), clip->layer,
                                       stateTime);
        else
            TargetAnimator().Play(clip->StateName(), clip->layer, stateTime);
    }
}

void AnimatorTimeline::AddClip(const AnimatorStateClip& clip) {
    if (std::ranges::find(clips, clip) != clips.end()) throw Error("the timeline holds that state clip already");
    clips.push_back(clip);
}

void AnimatorTimeline::RemoveClip(const AnimatorStateClip& clip) {
    const auto found = std::ranges::find(clips, clip);
    if (found == clips.end()) throw Error("the timeline holds no such state clip");
    clips.erase(found);
}

}  // namespace cinder
