#pragma once

#include "platform/engine/maths.h"

namespace cinder {

inline constexpr float kGroundY = 0.1981766f;
/// The battle camera's pitch.
inline constexpr float kTiltDegrees = 35;
/// Euler (35, 0, 0): turns a flat picture to face the battle camera.
inline constexpr Quaternion kTilt{0.3007058f, 0, 0, 0.95371695f};

}  // namespace cinder
