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

/// F, the lamplighter in her flying skiff: played in the hero's place on the last stages, with her own health.
/// The stick steers a lead point that she glides after, rolling into the turn; while the attack button is held
/// her lamp-gun fires; she gathers money, which she keeps, and is knocked away by what hits her.
class PartnerControllerF final : public Script, public Partner {
public:
    static void Describe(ScriptType<PartnerControllerF>& type);

    void Heal(int amount) override;
    void TakeHit(int amount);
    void AddRecord(int amount);

    int record = 0;  ///< Her money, saved as the hero's.
    bool frozen = false, hurtLock = false, knockbackReady = true, loopB = false;
    bool pushed = false;  ///< Since a push: she is steered once a step, not twice.
    float speedFactor = 1, periodInterval = 0.19f;
    Ref<PlayerHealth> health;

private:
    friend struct PartnerSteering;

    void Awake();
    void Start();
    void Update();
    void Move();
    Vector3 SteeringStep();
    Routine HitRoutine(int amount);
    Routine KnockBackRoutine(Vector3 source);
    void HealQuiet(int amount);
    void ShowDamageNumber(float amount) const;
    void ShowNumber(PrefabName number, int amount) const;
    /// The hero, hidden while she plays, saves his copies of her money and health as the scene ends.
    void KeepHeroInStep() const;
    void PopBursts();
    void PeriodicStep();
    Routine PeriodicEffectRoutine();
    void PushFlash();
    void SwitchToLoopB();

    bool FacesRight() const;
    void Face(float side) const;

    Ref<StageState> stageState;
    Ref<CameraController> cameraController;
    Ref<GameObject> model, leadPoint, purse;
    Ref<BoneAnimation> figure;
    Ref<StageLayout> lockComponent;  ///< Her own; the stage's lock on her controls lets her through its walls.
    SlowMotionScreen screen;
    PartnerSteering steering;
    FormChanger forms;
    PrefabName clipEffectPrefabA, clipEffectPrefabB, clipEffectPrefabC, clipEffectPrefabD;  ///< Empty: none.

    bool down = false;
    float speed = 0, tilt = 0;
    Vector3 step;
    int popBurstSize = 5, popCount = 0;
    float popTimer = 0, popInterval = 0.06f, burstTimer = 0, burstWait = 1, periodTimer = 0;
    bool bursting = false;
};

}  // namespace cinder
