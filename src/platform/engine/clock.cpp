/*
 * Reads and writes the time fields of the shared engine state, without advancing them.
 */
#include "platform/engine/clock.h"

#include "platform/engine/engine_state.h"

namespace cinder::Time {

float Delta() { return State().delta; }
float Now() { return static_cast<float>(State().now); }
float SinceSceneLoad() { return static_cast<float>(State().now - State().sceneStart); }
// Divided as double and narrowed last, since a float can't hold every step count above 16,777,216,
// about 78 hours at 60 steps a second.
float Real() { return static_cast<float>(static_cast<double>(State().step) / kStepsPerSecond); }
std::int64_t StepCount() { return State().step; }
float Scale() { return State().timeScale; }
// A negative scale is stored as 0.
void SetScale(float scale) { State().timeScale = Max(0.f, scale); }
int CaptureRate() { return State().captureRate; }
void SetCaptureRate(int rate) { State().captureRate = rate; }

}  // namespace cinder::Time
