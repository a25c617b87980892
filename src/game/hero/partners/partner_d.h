#pragma once

#include "game/hero/controller/slow_motion_screen.h"
#include "game/hero/partners/partner_kit.h"
#include "game/widgets/partner.h"

namespace cinder {

class BoneAnimation;
class CameraController;
class PlayerHealth;
class StageLayout;
class StageState;

/// D, the courier on her clockwork goat: played in the hero's place on a stage's run, with her own health. She
/// runs and jumps and has no attack. Running into the push zone ahead throws her back to the left edge, which
/// hurts; she goes down only there.
class PartnerControllerD final : public Script, public Partner {
public:
    static void Describe(ScriptType<PartnerControllerD>& type);

    void ExitPressed() override { Jump(); }
    void Jump();
    void TakeHit(int amount);

    bool unhurt = true;  ///< Until the first blow or edge hit that costs health: the stage's award asks.
    bool frozen = false;
    bool pushImmune = false;
    bool grounded = false, pushed = false, edgeArmed = true, recoiling = false;
    float speedFactor = 1;
    Ref<PlayerHealth> health;

private:
    friend struct PartnerSteering;

    void Awake();
    Routine Start();
    void Update();
    void MotionStep();
    void Move();
    Vector3 GroundStep();
    void RunStep();
    void HurtFront(float amount);
    void ShowDamage(int amount);
    Routine EdgeHitRoutine();
    void PushBack();
    void SpawnClipEffect(PrefabName effect, Vector3 offsetFacingRight, bool mirrored, float seconds) const;

    bool Playing(ClipName clip) const;
    bool FacesRight() const;
    void Face(float side) const;
    /// 1 facing right, -1 otherwise.
    float Side() const { return FacesRight() ? 1.f : -1.f; }

    Ref<StageState> stageState;
    Ref<CameraController> cameraController;
    Ref<GameObject> model, recoilCarrier, pushMarker;
    Ref<GameObject> playerObject;    ///< Whoever stands for the player; found once she has woken.
    Ref<GameObject> numberParent;    ///< The camera's focus, the carrier she rides: her hazard numbers ride along.
    Ref<StageLayout> lockComponent;  ///< Her own; the stage's lock on her controls lets her through its walls.
    Ref<BoneAnimation> figure;
    SlowMotionScreen screen;
    PartnerSteering steering;
    FormChanger forms;
    PrefabName clipEffectPrefabA, clipEffectPrefabB, clipEffectPrefabC;  ///< An empty one spawns nothing.

    float groundY = 0, speed = 0, jumpSpeed = 0, gravity = 0, verticalSpeed = 0;
    bool jumpRequest = false, gliding = false, jumped = false;
    Vector3 step;
    float runTimer = 0, runInterval = 0.12f;
};

}  // namespace cinder
