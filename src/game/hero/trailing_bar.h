#pragma once

#include "platform/engine/clock.h"
#include "platform/engine/maths.h"

namespace cinder {

/// A trail aims this far below its bar, so that the slide really ends.
inline constexpr float kTrailOvershoot = 0.003f;

/// One step of the pale bar behind a gauge: it slides down to the gauge and jumps up to it.
inline float StepTrail(float trail, float bar, bool held = false) {
    constexpr float kSlideRate = 5.5f;
    if (trail > bar && !held) trail = Lerp(trail, bar - kTrailOvershoot, Time::Delta() * kSlideRate);
    return Max(trail, bar);
}

}  // namespace cinder
