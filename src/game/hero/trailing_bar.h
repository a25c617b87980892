#pragma once

#include "platform/engine/clock.h"
#include "platform/engine/maths.h"

namespace cinder {

/// A trail aims this far below its bar, so that the slide really ends.
inline constexpr float kTrailOvershoot = 0.003f;

/// One step of a pale bar that only ever slides down behind its gauge: it stops in the first step that finds it no
/// longer above the gauge, up to the overshoot under it.
inline float SlideTrail(float trail, float bar, bool held = false) {
    constexpr float kSlideRate = 5.5f;
    return trail > bar && !held ? Lerp(trail, bar - kTrailOvershoot, Time::Delta() * kSlideRate) : trail;
}

/// One step of the pale bar behind a gauge: it slides down to the gauge and jumps up to it.
inline float StepTrail(float trail, float bar, bool held = false) { return Max(SlideTrail(trail, bar, held), bar); }

}  // namespace cinder
