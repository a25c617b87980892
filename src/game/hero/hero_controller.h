#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/hero/hero_state.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_interfaces.h"

namespace cinder {

class CameraController;
class DirectionalJoystick;
class ExperienceCounter;
class HeroSkillEffects;
class PlayerEnergy;
class PlayerHealth;
class StageState;
struct HeroParts;

/// The player's hero, of any type: one script with one table of messages and routines, over the parts in
/// `controller/` and `sequences/`. Whatever takes time runs on the hero, except the finishers.
class HeroController final : public Script, public HeroState, public Character, public StageHero {
public:
    static void Describe(ScriptType<HeroController>& type);
    HeroController();
    ~HeroController() override;

    // The player's buttons.
    void AttackPress();
    void TapAction();
    /// The attack button was let go: a charged spin starts.
    void SkillRelease();
    /// The dodge; in the air, the dive strike.
    void FollowUp();
    /// The jump; in the air, the air attack.
    void StartDash();
    /// The two charged-skill buttons. Set `holdB` first, and send `SkillReleaseSequence` on release.
    void SkillPress();
    void SkillPressB();
    void TrySpecial();

    // Items and money.
    void HealWithEffect(int amount);
    void UseBoostA();
    void UseBoostB();
    void SpendRecord(int amount);
    /// Pays and saves the ware in one group; one that cannot be saved leaves the purse as it was.
    bool BuyWith(int price, const std::function<void()>& ware);
    void Revive();
    /// The revive for its caller to start on itself.
    Routine ReviveSequence();
    void ApplyCostumeStats(int number);
    /// Draws the weapon and keeps it drawn, to show a new one.
    void ShowOffWeapon();
    /// The air wheel's draw: a hover, the weapon out, the combo cancelled, its four sweeps started.
    void DrawWeapon();

    // For enemies.
    void TakeHitFromLeft(int damage);
    void TakeHitFromRight(int damage);
    void CountBossKill();
    void RestartFollowUpWindow();
    /// Frees the hero from a grab, as if the player had mashed out of it, as a run of his own.
    void EscapeGrab();
    /// The same escape for a holder to run as its own, so that no stop of the hero's cuts it short.
    Routine BreakFree();
    /// A moment of slow motion, at most one every 0.2 s and only while `actionGate` is open.
    void TryFlash();
    static constexpr int kFinisherCount = 4;
    /// 1 pummel, 2 mount, 3 lift and slam, 4 overhead throw. The victim runs it as its own; if that run is cut
    /// short the hero recovers by itself.
    Routine Finisher(int number, Ref<GameObject> victim);

    // For partners and skills.
    void SetPartner(Ref<GameObject> partner);
    void SetSecondPartner(Ref<GameObject> partner);
    void ExitPartnerB();
    void ExitPartnerC();
    void TakeHit(int damage);
    void TakeHitInPartnerC(int damage);
    void EjectFromPartner(int damage);
    void SetEjectFacingLeft(bool left);
    void ReportCostume();
    void TryGainExperience();
    void EnterSkillForm();

    // For directors, who can also send the messages in "game/names/hero_cues.h".
    bool FacesRight() const { return modelTransform->LocalScale().x > 0; }
    void FaceRight();
    void FaceLeft();
    void WalkTo(Vector3 target);
    void FaceOnArrival(bool left);
    /// Ends any slow motion and dimming at once.
    void Halt();
    void CloseActionGate() { actionGate = false; }
    void OpenActionGate() { actionGate = true; }
    void ResetGauge();
    /// Ends the second special's power-up.
    void StopSpecialEffect();
    void HideModel();
    /// Holds the victory pose until `StopSkillClipC`. The director runs it as its own, so that nothing the hero
    /// stops cuts the pose short.
    Routine VictoryPose();
    void StopSkillClipC();
    void DropModeProp();

    // As enemies and the stage see the hero.
    int HitPoints() const override;
    bool IsKnockedDown() const override { return actionLock; }
    bool IsGrounded() const override { return grounded; }
    Ref<GameObject> Model() const override { return modelTransform; }
    float GroundHeight() const override { return groundY; }
    bool WantsSlowCamera() const override { return captured; }
    bool CollidesWithObstacles() const override { return toggleFlag; }
    bool IsMidAction() const override { return skillTimer < hitGuardTime; }

    HeroParts& Parts() const { return *parts; }

    Ref<StageState> stageState;
    Ref<CameraController> cameraController;
    Ref<DirectionalJoystick> joystick;
    Ref<PlayerHealth> health;
    Ref<PlayerEnergy> energy;
    Ref<ExperienceCounter> experience;
    Ref<HeroSkillEffects> skillEffects;

private:
    void Awake();
    void Start();
    void Update();
    void FrameStep();
    void SaveCounters();

    std::string extraScript;  ///< The class that the hero gains on a stage that asks for it.
    std::unique_ptr<HeroParts> parts;
};

}  // namespace cinder
