#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Walking, facing, gravity and landing.
class HeroMotor : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroMotor> type);

    void SetUp();
    void FollowGround();
    void VerticalStep();
    void Move();
    void Drift();
    void SelectLocomotionClip();

    void Face(float side);
    /// Turns the way the player steers: if the current action allows it, or regardless.
    void UpdateFacing();
    void FaceInput();

    void WalkTo(Vector3 target);
    void FaceOnArrival(bool left);

    /// The next vertical step throws the hero up.
    void Jump(float speed);
    /// The take-off speed that rises `height` under the present gravity.
    float JumpSpeedForHeight(float height) const;
    /// Forgets every jump, hover and attack that was waiting for the ground.
    void DropAirState();

    float verticalSpeed = 0;
    float gravity = 0;  ///< A value written here lasts for one step.
    bool hovering = false;
    bool floating = false;    ///< In a jump: gravity is low, and the landing sequence is due.
    bool floatOnAir = false;  ///< Floats as soon as it leaves the ground.
    bool ignoreGround = false;
    bool jumpStrikeActive = false, airSkillActive = false;  ///< Which blow the landing deals.
    bool driftLeft = false;

private:
    /// The key axes, dead while the controls are hidden.
    Vector3 Keys() const;
    float Pace(float base) const { return base * hero.speedScale * speedFactor; }
    bool IsFree() const;
    Vector3 GroundStep();
    Vector3 AirStep();
    Vector3 Steer(Vector3 direction, float speed);
    void Float();

    float speedFactor = 1.05f;
    float jumpSpeed = 0;
    bool jumpRequest = false;
    float lastAirInputX = 0;
    bool forceRunAnim = false, autoRunRight = false;
    bool walking = false;
    Vector3 walkTarget;
    float facingOnArrival = 0;  ///< 0 keeps the facing.
    Ref<GameObject> followTarget;
};

}  // namespace cinder
