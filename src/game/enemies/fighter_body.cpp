/*
 * Turns launches and jumps into vertical speed and counts down a flight's bounces. BeginFlight,
 * StepFlight and Jump only leave requests; Rebound later makes them the speed with which the
 * fighter moves its object. Settle finds the ground contact in the fighter's update, and Fall and
 * Rebound rely on it in the decision step.
 */
#include "game/enemies/fighter_body.h"

#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kFlightGravity = 9;
constexpr FloatRange kBrokenSpeed{0.3f, 0.32f}, kBrokenDrift{-0.05f, 0.05f};

}  // namespace

void FighterBody::Reset() {
    launched = knockedDown = wasAirborne = hopPending = launchPending = bouncePending = floating = false;
    bouncesLeft = 0;
    gravityOn = true;
    verticalSpeed = 0;
}

void FighterBody::BeginFlight(const Launch& launch, float direction, bool broken) {
    knockedDown = launch.defeat;
    launched = !launch.defeat;
    knockbackX = direction * (launch.drifts && broken ? kBrokenSpeed : launch.speed).Draw();
    if (launch.drifts) knockbackZ = broken ? kBrokenDrift.Draw() : 0;
    bouncesLeft = PickOne(grounded ? launch.fromGround : launch.fromAir);
    // Needs the bounce count just drawn, which is the table's index: 5 with the low table gives
    // 1.7 to 1.9.
    PickSpeed(launch.takeOff ? *launch.takeOff : launch.high ? speeds.high : speeds.low);
    if (!grounded || launch.alwaysHops) hopPending = true;
    fallFaceUp = true;
}

bool FighterBody::StepFlight() {
    if (!floating) gravity = kFlightGravity;
    if (grounded && bouncesLeft > 0) bouncePending = launchPending = true;
    return grounded && bouncesLeft <= 0;
}

void FighterBody::Jump(float speed, float fall) {
    launchSpeed = speed;
    gravity = fall;
    launchPending = true;
}

void FighterBody::Fall() {
    if (!grounded && gravityOn) verticalSpeed -= gravity * Time::Delta();
}

bool FighterBody::Rebound() {
    // The first take-off from the ground is armed too, but has not yet been airborne, so it spends
    // no bounce.
    const bool bounced = grounded && wasAirborne && bouncePending;
    if (bounced) {
        --bouncesLeft;
        floating = false;
        wasAirborne = bouncePending = false;
        fallFaceUp = !fallFaceUp;
        // Uses the lowered count: going from 3 to 2 draws 1.1 to 1.2.
        PickSpeed(speeds.bounce);
    }
    if (grounded) {
        verticalSpeed = launchPending ? launchSpeed : 0;
        launchPending = false;
    }
    // Comes last, so a hop overrides a ground launch and also works in mid-air.
    if (hopPending) verticalSpeed = hopSpeed;
    hopPending = false;
    return bounced;
}

void FighterBody::HitWall(bool onFootToo) {
    if (!wallBounceArmed || !(InFlight() || onFootToo)) return;
    if (InFlight()) knockbackX = -knockbackX;
    wallBounceArmed = false;
}

bool FighterBody::Settle(GameObject& object) {
    grounded = object.Position().y <= groundY + groundTolerance;
    if (!grounded) return false;
    verticalSpeed = 0;
    object.SetY(groundY);
    return true;
}

void FighterBody::SnapToGround(GameObject& object) {
    object.SetY(groundY);
    grounded = true;
}

void FighterBody::PickSpeed(const HopTable& table) {
    if (bouncesLeft >= 0 && table[bouncesLeft].to > 0) launchSpeed = table[bouncesLeft].Draw();
}

}  // namespace cinder
