#pragma once

#include <array>

#include "game/combat/effects.h"

namespace cinder {

/// Take-off speeds by the number of bounces left, 0 to 5. An empty row keeps the last speed.
using HopTable = std::array<FloatRange, 6>;

// Shared by the light debris and the bouncing bomb.
//                                          bounces left: 0   1             2             3             4             5
inline constexpr HopTable kLightBounce{{{}, {1.0f, 1.1f}, {1.1f, 1.2f}, {1.3f, 1.4f}, {1.4f, 1.5f}, {0.5f, 1.6f}}};

/// The motion of something that bounces along the ground. Its owner calls the steps, in its own order, and decides
/// when it ends. The flags outlive a despawn, so a reused piece may count its first landing.
struct Hop {
    void PickSpeed(const HopTable& table);
    /// Puts a body that is within `margin` of the ground on it, and stops its fall.
    void SnapToGround(GameObject& body, float margin);
    void Fall();
    /// Notes a take-off, counts a landing and applies the pending hop.
    void Bounce(const GameObject& body, const HopTable& bounceSpeeds);
    /// Has the next landing count, and hop again.
    void ArmBounce() { countBounce = hopOnLanding = true; }
    void Move(GameObject& body) const;
    /// Turns a sprite against the direction of travel.
    void Spin(GameObject& sprite, float degreesPerSecond) const;
    /// Snaps a spinning sprite to an angle at which it can lie; only for a body whose x scale is 1 or -1.
    void ClampSpin(const GameObject& body, GameObject& sprite) const;

    Vector3 velocity;
    float gravity = 0;
    float jumpSpeed = 0;  ///< Of the next take-off.
    int bouncesLeft = 0;
    bool flying = false, grounded = false, wasAirborne = false;
    bool hopNow = false, hopOnLanding = false, countBounce = false;
};

/// Sets an object's Euler z angle and keeps the other two.
void SetRoll(GameObject& object, float degrees);

}  // namespace cinder
