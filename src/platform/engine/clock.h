#pragma once

#include <cstdint>

namespace cinder {

inline constexpr int kStepsPerSecond = 60;
inline constexpr float kStepSeconds = 1.f / kStepsPerSecond;

namespace Time {
/// This step's length in scaled time. A new scale counts from the next step.
float Delta();
/// Scaled time since launch.
float Now();
float SinceSceneLoad();
/// Unscaled time since launch, counted in steps.
float Real();
std::int64_t StepCount();
float Scale();
void SetScale(float scale);
/// While above 0, a step lasts 1 / rate seconds of game time: for recording.
int CaptureRate();
void SetCaptureRate(int rate);
}  // namespace Time

}  // namespace cinder
