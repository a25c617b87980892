/*
 * Keeps a dissolve together with the step it was shown in, so that it lapses by itself when the
 * step count moves on.
 */
#include "platform/sprites/frame_effects.h"

#include "platform/engine/clock.h"

namespace cinder {

void FrameEffects::Show(Dissolve value) {
    dissolve = std::move(value);
    dissolveStep = Time::StepCount();
}

const FrameEffects::Dissolve* FrameEffects::CurrentDissolve() const {
    return dissolveStep == Time::StepCount() ? &dissolve : nullptr;
}

}  // namespace cinder
