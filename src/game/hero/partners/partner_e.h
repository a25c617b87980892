#pragma once

#include "game/hero/controller/slow_motion_screen.h"
#include "game/hero/partners/partner_kit.h"
#include "game/widgets/partner.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

class BoneAnimation;
class CameraController;
class PlayerHealth;
class StageState;

/// E, the street runner of an obstacle run, played in the hero's place with her own health. She follows a lead
/// point that the stick steers, ducks the low bar (the attack button), leaps the hurdle (the jump button) and
/// dodges the lane obstacles; a lethal blow bowls her over backwards. Once the finale is armed, its marker
/// charges her up, and charged she smashes through everything.
class PartnerControllerE final : public Script, public Partner {
public:
    static void Describe(ScriptType<PartnerControllerE>& type);

    void AttackPressed() override { Duck(); }
    void ExitPressed() override { Jump(); }
    void Jump();
    void Duck();
    void TakeHit(int damage) { StartRoutine(TakeHitRoutine(damage)); }

    bool grounded = false, vulnerable = true, knockedDown = false, physicsOn = false, clampLead = false;
    bool finaleArmed = false, inputBlocked = false;
    bool isIdle = false;   ///< Neither leaping nor tumbling nor down, as of the last `UpdateIdleFlag`.
    bool runOver = false;  ///< Past the finish, where nothing strikes her any more.
    int bouncesLeft = 0;
    Ref<PlayerHealth> health;

    // Set by the section's scene.
    float speed = 0.5f, dustInterval = 0.12f, dustOffsetX = -0.03f, dustOffsetZ = 0.01f;
    float jumpCooldown = 0.1f, duckCooldown = 0.3f, groundY = 0.1981766f, jumpImpulse = 1.7f;
    float normalGravity = 4.5f, knockGravity = 8;

private:
    void Awake();
    void Start();
    void Update();
    void CheckObstacles();
    void Move();
    void VerticalStep();
    Routine Land();
    void KnockDown();
    void BounceStep();
    void PickBounceSpeed();
    void SmashSweep() const;
    void FollowWithShadow() const;
    Routine TakeHitRoutine(int damage);
    /// A damage report from outside: its number, then `HazardDamageMessage` to the `PlayerTag` object, which takes
    /// the health; she loses none here.
    void ShowDamage(int amount);
    Routine InvulnerableRoutine();
    Routine LaunchRoutine();
    Routine SmashRoutine();
    Routine FinaleRoutine();
    Routine FinaleSoundRoutine();
    void Heal(int amount) override;
    void StopLoop(AudioObject& loop) const;
    bool Playing(ClipName clip) const;
    /// Inside [marker x + from, marker x + to].
    bool Inside(const GameObject& marker, float from, float to) const;

    Ref<StageState> stageState;
    Ref<CameraController> cameraController;
    Ref<GameObject> model, leadPoint, shadow, playerObject;
    LeadLimits limits;
    Ref<GameObject> lowBar, hurdle, nearLaneObstacle, farLaneObstacle, finaleMarker;
    Ref<BoneAnimation> figure;
    SlowMotionScreen screen;
    PartnerSteering steering;
    LayerMask sweepMask = kAllLayers;

    bool finaleReady = true, bouncePending = false, tumbleToggle = false, wasAirborne = false;
    bool jumpRequested = false, airJumpRequested = false, jumpStarted = false, airborne = false;
    float verticalSpeed = 0, gravity = 0, jumpSpeed = 0, leadDrift = 0, dustTimer = 0;
    float jumpTimer = 0, duckTimer = 0;
    Vector3 moveStep;
    AudioObject runLoopSound, smashLoopSound;
};

}  // namespace cinder
