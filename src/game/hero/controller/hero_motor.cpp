/*
 * Moves the hero by a vertical step for gravity, jumps and landing, and a horizontal step built
 * from stick, keys, scripted walks and the push of attack clips. The vertical step updates
 * `hero.grounded`, which picks the ground or air rule for the horizontal step and decides which
 * actions lock the facing. Messages place or turn the hero, or set flags and targets that later
 * steps read. Steered movement passes through `Steer`, which also ends scripted walks.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/input/directional_joystick.h"

namespace cinder {
namespace {

constexpr int kSwiftType = 2;
constexpr float kModelScale = 0.000897f;
constexpr float kDeadZone = 0.001f;
constexpr float kWalkSpeed = 0.46f, kDiagonalKeySpeed = 0.44f;
constexpr float kAirControl = 0.85f, kBusyAirControl = 0.7f;
constexpr float kLungeSpeed = 0.7f, kDodgeSpeed = 0.82f;
constexpr float kFlurrySpeed = 2, kAirFlurrySpeed = 2.15f, kCastRecoilSpeed = -0.3f, kDriftSpeed = 0.4f;
constexpr float kGravity = 11, kFloatGravity = 4.5f, kMaxRiseSpeed = 2;
constexpr float kGroundTolerance = 0.01f, kArrivalTolerance = 0.01f;

bool Pushed(float axis) { return Abs(axis) > kDeadZone; }

}  // namespace

void HeroMotor::Describe(PartType<HeroMotor> type) {
    type.On(msg::WalkToMessage, &HeroMotor::WalkTo);
    type.On(msg::FaceOnArrivalMessage, &HeroMotor::FaceOnArrival);
    type.OnValue<Vector3>(msg::PlaceHeroMessage, [](HeroMotor& self, Vector3 at) { self.hero.SetPosition(at); });
    type.On(msg::FaceLeftMessage, [](HeroMotor& self) { self.Face(-1); });
    type.On(msg::FaceRightMessage, [](HeroMotor& self) { self.Face(1); });
    type.On(msg::ForceRunAnimOn, [](HeroMotor& self) { self.forceRunAnim = true; });
    type.On(msg::ForceRunAnimOff, [](HeroMotor& self) { self.forceRunAnim = false; });
    for (Message name : {msg::AutoRunRightOn, msg::ExitWalkMessage})
        type.On(name, [](HeroMotor& self) {
            self.autoRunRight = true;
            self.Face(1);
        });
    type.On(msg::AutoRunRightOff, [](HeroMotor& self) { self.autoRunRight = false; });
    type.On(msg::FreezeVertical, [](HeroMotor& self) { self.hero.verticalFrozen = true; });
    type.On(msg::UnfreezeVertical, [](HeroMotor& self) { self.hero.verticalFrozen = false; });
    type.On(msg::ToggleFlagOn, [](HeroMotor& self) { self.hero.toggleFlag = true; });
    type.On(msg::ToggleFlagOff, [](HeroMotor& self) { self.hero.toggleFlag = false; });
    type.OnValue<Ref<GameObject>>(msg::FollowGround,
                                  [](HeroMotor& self, Ref<GameObject> ground) { self.followTarget = ground; });
}

void HeroMotor::SetUp() {
    // At a speed scale of 1 the hero then walks at 0.46 * 1.15 = 0.529 instead of 0.46 * 1.05 =
    // 0.483.
    if (hero.heroType == kSwiftType) speedFactor = 1.15f;
}

void HeroMotor::FollowGround() {
    // Without a target the last ground height stays in force.
    if (followTarget) hero.groundY = followTarget->Position().y;
}

void HeroMotor::Jump(float speed) {
    jumpSpeed = speed;
    jumpRequest = true;
}

// A height of 0.1 under gravity 11 needs sqrt(2.2), about 1.48. `gravity` starts at 0 and is set
// by the vertical step, so before the first one the result is 0 too.
float HeroMotor::JumpSpeedForHeight(float height) const { return std::sqrt(2 * height * gravity); }

void HeroMotor::DropAirState() { jumpStrikeActive = airSkillActive = hovering = floating = floatOnAir = false; }

void HeroMotor::VerticalStep() {
    if (hero.grounded || hovering || hero.captured)
        verticalSpeed = 0;
    else
        verticalSpeed = Min(verticalSpeed - gravity * Time::Delta(), kMaxRiseSpeed);
    // This must follow the branch above, which zeroes the speed of a hero on the ground. The rise
    // limit there applies from the next step: a jump at 3 moves at 3 once, then at 2 at most.
    if (jumpRequest) verticalSpeed = jumpSpeed;
    jumpRequest = false;

    // Floating waits until the hero is off the ground, because `Float` takes a floating hero on
    // the ground for one that has landed.
    if (floatOnAir && !hero.grounded) floating = true;
    if (floating) Float();
    gravity = floating ? kFloatGravity : kGravity;
    // Gravity still builds up speed while frozen; only the move and the landing test are skipped.
    if (hero.verticalFrozen) return;

    hero.Translate(kUp * (verticalSpeed * Time::Delta()));
    // A take-off must clear the tolerance in its first step or it is put back down: at 60 frames a
    // second a speed of 0.5 rises only 0.0083.
    if (hero.Position().y > hero.groundY + kGroundTolerance) {
        hero.grounded = false;
    } else if (!ignoreGround) {
        // With `ignoreGround` the hero falls on through `groundY`, and `grounded` keeps its value.
        hero.grounded = true;
        verticalSpeed = 0;
        hero.Object()->SetY(hero.groundY);
    }
}

void HeroMotor::Float() {
    if (IsPlaying(clip::PutAwayClip)) {
        parts.figure.CancelPutAway();
        parts.figure.Sheathe();
    }
    // `grounded` still holds the last step's result here, so the landing sequence starts one step
    // after touchdown.
    if (hero.grounded)
        hero.StartRoutine(msg::LandingSequence);
    else if (!jumpStrikeActive && !airSkillActive && verticalSpeed < 0)
        parts.link.DropIn();
}

Vector3 HeroMotor::Keys() const {
    if (!hero.joystick->stickEnabled) return {};
    return {Input::GetAxis(key::HorizontalAxis), 0, Input::GetAxis(key::VerticalAxis)};
}

bool HeroMotor::IsFree() const { return !Doing(doing::kAnything) && !IsPlaying(clip::BlockingClipA); }

void HeroMotor::Move() {
    hero.moveVector = hero.grounded ? GroundStep() : AirStep();
    hero.Translate(hero.moveVector);
}

void HeroMotor::Drift() {
    if (driftLeft) hero.Translate(kLeft * (kDriftSpeed * Time::Delta()));
}

Vector3 HeroMotor::GroundStep() {
    // Forgotten on the ground, so that a new jump does not drift the way an earlier one was
    // steered.
    lastAirInputX = 0;
    auto ahead = [this] { return kRight * (Facing() * Time::Delta()); };
    if (Doing(doing::kFlurry)) return ahead() * kFlurrySpeed;
    if (IsFree()) {
        const bool diagonal = Pushed(Input::GetAxis(key::HorizontalAxis)) && Pushed(Input::GetAxis(key::VerticalAxis));
        const Vector3 stick{hero.joystick->dirX, 0, hero.joystick->dirY};
        const Vector3 walk =
            Steer(hero.Object()->TransformDirection(stick) + Keys(), Pace(diagonal ? kDiagonalKeySpeed : kWalkSpeed));
        // Getting up, the hero still turns to a scripted walk's end and arrives there, but the clip moves it.
        if (!IsPlaying(clip::GetUpClip) || hero.noLunge) return walk;
    }
    // Busy, the hero goes only as far as its clip pushes it: last frame's step is never taken again, which would
    // slide him on at his last walk's speed through the whole move (a plainly wrong result).
    if (hero.noLunge) return {};
    return ahead() * ((Doing(doing::kEvade) ? kDodgeSpeed : kLungeSpeed) * parts.figure.Lunge());
}

Vector3 HeroMotor::AirStep() {
    // These moves ignore steering and also forget it, so afterwards the hero has no sideways drift
    // until steered again.
    auto carried = [this](float speed) {
        lastAirInputX = 0;
        return kRight * (speed * Time::Delta());
    };
    if (Doing(doing::kFlurry)) return carried(kAirFlurrySpeed * Facing());
    if (Doing(doing::kDive)) return carried(hero.moveVector.x / 2);
    if (IsPlaying(clip::AirAttackClip)) return carried(kCastRecoilSpeed * Facing());
    if (IsPlaying(clip::AirChargeClip)) return carried(0);

    // A jump goes on the way it was last steered.
    const bool free = IsFree();
    // A centred stick leaves the value alone, so the sideways motion lasts. Depth is not
    // remembered, and counts only while the hero is free.
    if (hero.joystick->dirX != 0) lastAirInputX = hero.joystick->dirX;
    Vector3 direction = hero.Object()->TransformDirection({lastAirInputX, 0, free ? hero.joystick->dirY : 0});
    if (hero.joystick->stickEnabled) {
        const Vector3 keys = Keys();
        if (keys.x != 0) lastAirInputX = Sign(keys.x);
        direction += {lastAirInputX, 0, free ? keys.z : 0};
    }
    // At a speed scale of 1 and the usual factor of 1.05, this is about 0.41 when free and 0.34
    // when busy.
    return Steer(direction, Pace(kWalkSpeed) * (free ? kAirControl : kBusyAirControl));
}

Vector3 HeroMotor::Steer(Vector3 direction, float speed) {
    float step = speed * Time::Delta();
    if (autoRunRight) direction.x += 1;
    if (walking) {
        const Vector3 remaining = (walkTarget - hero.Position()).WithY(0);
        // Turned on each step before the arrival test, so that `facingOnArrival` has the last
        // word.
        Face(remaining.x > 0 ? 1 : -1);
        direction += remaining;
        // A step as wide as the arrival window would hop to and fro over the target for ever, and the walk never end
        // (a plainly wrong result).
        if (!autoRunRight && step >= 2 * kArrivalTolerance) step = Min(step, remaining.Length());
        // Measured from where this step begins, so an arrival is noticed on the step after the one
        // that got there.
        if (Abs(remaining.x) < kArrivalTolerance && Abs(remaining.z) < kArrivalTolerance) {
            // Cleared before the stage is told, so a new `WalkTo` made in answer stays set.
            walking = false;
            TellStage(msg::WalkArrivedMessage);
            if (facingOnArrival != 0) Face(facingOnArrival);
            facingOnArrival = 0;
        }
    }
    // Only the direction counts, not its length: a half-pushed stick walks as fast as a full one.
    return direction.Normalized() * step;
}

// Drops an earlier arrival facing, so `FaceOnArrival` has to be called after this, not before.
void HeroMotor::WalkTo(Vector3 target) {
    facingOnArrival = 0;
    walking = true;
    walkTarget = target;
}

void HeroMotor::FaceOnArrival(bool left) { facingOnArrival = left ? -1 : 1; }

// `side` must be 1 or -1, since it is multiplied into the model's scale; a negative x mirrors the
// figure.
void HeroMotor::Face(float side) { hero.modelTransform->SetScaleX(side * kModelScale); }

// On the ground any action locks the facing; in the air only the moves listed do. Facing right,
// `back` is -1, so a stick at -0.5 gives 0.5, passes the dead zone and turns the hero left.
void HeroMotor::UpdateFacing() {
    const bool locked = hero.grounded ? Doing(doing::kAnything) || IsPlaying(clip::GetUpClip)
                                      : Doing(doing::kDive | doing::kFlurry) ||
                                            IsPlayingAny({clip::AirChargeClip, clip::AirAttackClip});
    const float back = -Facing();
    if (!locked && (hero.joystick->dirX * back > kDeadZone || Keys().x * back > kDeadZone)) Face(back);
}

// If stick and keys disagree, right wins; with neither pushed the facing stays.
void HeroMotor::FaceInput() {
    const float stick = hero.joystick->dirX, keys = Keys().x;
    if (Max(stick, keys) > kDeadZone)
        Face(1);
    else if (Min(stick, keys) < -kDeadZone)
        Face(-1);
}

void HeroMotor::SelectLocomotionClip() {
    constexpr float kFadeSeconds = 0.1f;
    if (IsFree() && !IsPlayingAny({clip::DashClip, clip::FallClip, clip::DodgeClip})) {
        const Vector3 keys = Keys();
        if (Pushed(hero.joystick->dirX) || Pushed(hero.joystick->dirY) || Pushed(keys.x) || Pushed(keys.z) ||
            forceRunAnim || autoRunRight || walking)
            parts.figure.Animator().CrossFade(clip::RunClip, kFadeSeconds);
        else if (!IsPlayingAny({clip::StandClip, clip::StandClipB, clip::SkillEndClip, clip::RecoverClipB}))
            parts.figure.Animator().CrossFade(clip::IdleClip, kFadeSeconds);
    }
    // Refreshed on each call, even when the hero is busy and no clip was chosen.
    hero.idleClipPlaying = IsPlaying(clip::IdleClip);
}

}  // namespace cinder
