/*
 * Moves a bouncing body by small steps that share the flags and velocity in Hop. SnapToGround is
 * what sets grounded and Bounce is what clears it, so a frame should snap first, then bounce, and
 * move last.
 */
#include "game/combat/hop.h"

#include "platform/engine/clock.h"

namespace cinder {
namespace {

/// An angle strictly between two others goes to a third.
struct SpinRule {
    float above, below, becomes;
};
// By facing (1, -1), then by travel (right, left). Each rule sees what the one before it left.
constexpr SpinRule kRestAngles[2][2][3] = {
    {{{94.5f, 270, 94.5f}, {0, 94.5f, 0}, {270, 360, 270}}, {{94.5f, 267, 267}, {0, 94, 94}, {270, 360, 0}}},
    {{{91.5f, 270, 91.5f}, {0, 91.5f, 0}, {270, 360, 270}}, {{91.5f, 265, 265}, {0, 91.5f, 91.5f}, {265, 360, 0}}},
};

}  // namespace

// A negative count leaves the speed alone; a count above 5 would read past the table, so owners
// must stay within it.
void Hop::PickSpeed(const HopTable& table) {
    if (bouncesLeft < 0) return;
    const FloatRange& row = table[static_cast<std::size_t>(bouncesLeft)];
    if (row.to > 0) jumpSpeed = row.Draw();
}

void Hop::SnapToGround(GameObject& body, float margin) {
    if (body.Position().y > kGroundY + margin) return;
    grounded = true;
    velocity.y = 0;
    body.SetY(kGroundY);
}

void Hop::Fall() { velocity.y -= gravity * Time::Delta(); }

void Hop::Bounce(const GameObject& body, const HopTable& bounceSpeeds) {
    if (body.Position().y > kGroundY) grounded = false;
    if (grounded) {
        velocity.y = 0;
        // Needs a flight since the last counted landing, so a body lying on the ground is not
        // counted every frame. Going from 3 to 2 draws the next speed from row 2.
        if (wasAirborne && countBounce) {
            --bouncesLeft;
            wasAirborne = countBounce = false;
            PickSpeed(bounceSpeeds);
        }
        if (hopOnLanding) velocity.y = jumpSpeed;
        hopOnLanding = false;
    } else if (flying) {
        wasAirborne = true;
    }
    // Comes after the ground branch, which would otherwise zero the take-off speed.
    if (hopNow) velocity.y = jumpSpeed;
    hopNow = false;
}

void Hop::Move(GameObject& body) const { body.Translate(velocity * Time::Delta()); }

void Hop::Spin(GameObject& sprite, float degreesPerSecond) const {
    if (velocity.x != 0) sprite.Rotate({0, 0, -Sign(velocity.x) * degreesPerSecond * Time::Delta()});
}

void Hop::ClampSpin(const GameObject& body, GameObject& sprite) const {
    const float facing = body.LocalScale().x;
    if (Abs(facing) != 1 || velocity.x == 0) return;
    float angle = sprite.EulerAngles().z;
    // At facing 1, an angle of 300 ends at 270 when travelling right and at 0 when travelling
    // left.
    for (const SpinRule& rule : kRestAngles[facing < 0][velocity.x < 0])
        if (angle > rule.above && angle < rule.below) angle = rule.becomes;
    SetRoll(sprite, angle);
}

void SetRoll(GameObject& object, float degrees) { object.SetEulerAngles(object.EulerAngles().WithZ(degrees)); }

}  // namespace cinder
