/*
 * Runs the hero as one script whose behaviour lies in the parts of `HeroParts`: messages and
 * public calls come in here and are handed to a part. Awake loads the saved figures and fetches
 * the sibling scripts, Start finds what the scene holds, and Update and FrameStep then drive the
 * parts in a fixed order. Flags on the controller, such as `actionLock`, decide which of those
 * steps run. When the object is destroyed, the ledger and the health are saved together.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "kits/save/save_api.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// Everything the hero's moves spawn, by pool: a scene short of one stops as the hero starts, not mid-move.
constexpr PrefabName kStagePieces[] = {
    prefab::ChargeBlastPrefab,     prefab::DustPuffPrefab,         prefab::GroundFxPrefab,
    prefab::HealPopupPrefab,       prefab::HeroDamageNumberPrefab, prefab::HeroHitFxPrefab,
    prefab::HeroPrefabReviveA,     prefab::HeroPrefabReviveB,      prefab::HeroPrefabReviveC,
    prefab::HeroPrefabSkillA1,     prefab::HeroPrefabSkillA2,      prefab::HeroPrefabSkillA3,
    prefab::HeroPrefabSkillA4,     prefab::HeroPrefabSkillC1,      prefab::HeroPrefabSkillC2,
    prefab::HeroPrefabSkillC3,     prefab::HeroPrefabSkillC4,      prefab::HeroPrefabSpecialA,
    prefab::HeroPrefabSpecialB,    prefab::HeroPrefabSpecialBurst, prefab::HeroPrefabSpecialCross,
    prefab::HeroPrefabSpecialForm, prefab::HeroPrefabSpecialSlash, prefab::HeroResourceAura,
    prefab::HurtFlashPrefab,       prefab::NoEnergyPrefab,         prefab::RecordPopupPrefab,
    prefab::RunDustPrefab,         prefab::SequencePrefabA,        prefab::SequencePrefabB,
    prefab::SequencePrefabC,       prefab::SkillFormPrefab,        prefab::SlashFxPrefab,
    prefab::SpinEffectPrefab,      prefab::ThrowPrefabA,           prefab::ThrowPrefabB,
    prefab::ThrowPrefabC,          prefab::ThrowPrefabD,
};

// Lets a part register itself on the hero's script type. The part's type is deduced from the
// member pointer, and the lambda finds the part of whichever hero is being served: for
// `&HeroParts::motor` it returns `hero.Parts().motor`. It needs no capture, since `member` is a
// template argument.
template <auto member>
void DescribePart(ScriptType<HeroController>& type) {
    using Part = std::remove_reference_t<decltype(std::declval<HeroParts&>().*member)>;
    Part::Describe(PartType<Part>(type, [](HeroController& hero) -> Part& { return hero.Parts().*member; }));
}

// The fold over the comma operator works from left to right, so parts are registered in the order
// in which `Describe` lists them.
template <auto... members>
void DescribeParts(ScriptType<HeroController>& type) {
    (DescribePart<members>(type), ...);
}

}  // namespace

void HeroController::Describe(ScriptType<HeroController>& type) {
    type.Field("heroType", &HeroController::heroType);
    type.Field("extraScript", &HeroController::extraScript);
    type.On(msg::Awake, &HeroController::Awake);
    type.On(msg::Start, &HeroController::Start);
    type.On(msg::Update, &HeroController::Update);
    type.On(msg::AfterUpdate, &HeroController::FrameStep);
    type.On(msg::OnDestroy, &HeroController::SaveCounters);

    using P = HeroParts;
    // A part's own `Describe` is reached from here only if the part is in this list. `input` is
    // not: this script calls it directly.
    DescribeParts<&P::figure, &P::motor, &P::stats, &P::vitals, &P::gauge, &P::ledger, &P::slowMotion, &P::link,
                  &P::striker, &P::combos, &P::spin, &P::jumps, &P::dodge, &P::hurt, &P::holds, &P::skills,
                  &P::flurries, &P::specials, &P::finishers, &P::cues>(type);
}

// `parts` is the last member declared, so the bases and the other fields are already built when
// the parts receive `*this`. Keep it last if fields are added.
HeroController::HeroController() : parts(std::make_unique<HeroParts>(*this)) {}
// Defined here, where `HeroParts` is complete: the header only declares it, and `unique_ptr` needs
// the whole type to delete it.
HeroController::~HeroController() = default;

void HeroController::Awake() {
    // Loaded before anything can fail, since the end of the scene saves it all back.
    parts->ledger.Load();
    parts->stats.Load();
    health = Get<PlayerHealth>();
    energy = Get<PlayerEnergy>();
    experience = Get<ExperienceCounter>();
    skillEffects = Get<HeroSkillEffects>();
    parts->figure.SetUp();
    parts->motor.SetUp();
    parts->gauge.SetUp();  // the stage state names the special move before the hero starts
}

void HeroController::Start() {
    stageState = StageState::Find();
    cameraController = CameraController::Find();
    joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
    parts->input.FindButtons();
    parts->finishers.FindWalls();
    parts->ledger.SetUp();
    parts->slowMotion.SetUp();
    parts->cues.SetUp();
    if (stageState->heroExtraScript) Object()->AddByClassName(extraScript);
    // No skin key is picked: each hero type's prefab names its own figure, so no look needs a key to find its art.
    for (PrefabName piece : kStagePieces) RequirePrefab(pool::StagePool, piece);
}

void HeroController::Update() {
    HeroParts& p = *parts;
    p.input.Cheats();
    p.motor.FollowGround();
    p.gauge.UpdateBar();
    // Above 1 too, not only at exactly 1: a faster clock would step the hero in neither update and leave him hanging
    // in the air (a plainly wrong result).
    if (Time::Scale() >= 1) p.motor.VerticalStep();
    p.figure.RunningEffects();
    // Reads the flags before this frame's `UpdateClipFlags` further down, so moving it below that
    // call could change which frame's clips it reflects.
    anyClipFlag = p.figure.ClipFlags() & doing::kAttack;
    p.figure.SheatheWhenRested();
    p.dodge.CoolDown();
    p.slowMotion.Update();
    p.specials.SettleStoppedPowerUp();
    p.input.PollButtons();
    p.hurt.CountBounce();
    p.figure.UpdateClipFlags();
    p.hurt.KnockBackStep();
    // Tested after the hurt steps, so a lock that they set or lift counts in this same frame.
    // `PollButtons` above runs whether or not the lock is set.
    if (!actionLock) p.input.TakeControl();
    p.vitals.TypeGifts();
}

void HeroController::FrameStep() {
    HeroParts& p = *parts;
    // Any one of these six flags is enough to skip `Move`. They hold back nothing else in this
    // method.
    if (!actionLock && !verticalFrozen && !grabbed && !grabMashOn && !captured && !skillFormActive) p.motor.Move();
    // The other half of the test in `Update`: at a scale of 0.3 the vertical step runs here, at 1
    // or 2 it runs there. As long as the scale stays the same between the two, the hero gets one
    // step a frame.
    if (Time::Scale() < 1) p.motor.VerticalStep();
    p.dodge.GuardCounterProbe();
    p.motor.Drift();
    p.finishers.FrameStep();
    p.holds.PulseZoom();
    p.link.CountSkillForm();
    p.skills.CountRelease();
}

// Ledger and health share one save group because they describe the same moment. Another counter
// that has to agree with them belongs inside the same lambda.
void HeroController::SaveCounters() {
    SaveApi::SaveTogether([this] {
        parts->ledger.Save();
        health->SaveHealth();
    });
    parts->specials.SilencePowerUp();
}

int HeroController::HitPoints() const { return health->health; }

void HeroController::AttackPress() { parts->input.AttackPress(); }
void HeroController::TapAction() { parts->input.TapAction(); }
// Goes to the spin directly, not by way of `input` as the press above does; `StartDash` likewise
// goes straight to the jumps.
void HeroController::SkillRelease() { parts->spin.Release(); }
void HeroController::FollowUp() { parts->input.FollowUp(); }
void HeroController::StartDash() { parts->jumps.Dash(); }
void HeroController::SkillPress() { parts->input.SkillPress(); }
void HeroController::SkillPressB() { parts->input.SkillPressB(); }
void HeroController::TrySpecial() { parts->specials.TrySpecial(); }

void HeroController::HealWithEffect(int amount) { parts->vitals.HealWithEffect(amount); }
void HeroController::UseBoostA() { parts->vitals.UseBoostA(); }
void HeroController::UseBoostB() { parts->vitals.UseBoostB(); }
void HeroController::SpendRecord(int amount) { parts->ledger.SpendRecord(amount); }

bool HeroController::BuyWith(int price, const std::function<void()>& ware) {
    return parts->ledger.BuyWith(price, ware);
}
// Runs on the hero, so it does not depend on the caller staying alive. `ReviveSequence` hands over
// the same routine without starting it.
void HeroController::Revive() { StartRoutine(ReviveSequence()); }
Routine HeroController::ReviveSequence() { return parts->hurt.Revive(); }
void HeroController::ApplyCostumeStats(int number) { parts->stats.ApplyCostumeStats(number); }
void HeroController::ShowOffWeapon() { StartRoutine(parts->figure.ShowOffWeapon()); }
void HeroController::DrawWeapon() { parts->combos.DrawWeapon(); }

// The hit enters through the message table like one sent from outside, instead of calling a part.
// Mind the letters: left is message B and right is message A.
void HeroController::TakeHitFromLeft(int damage) { Receive(msg::HeroDamageMessageB, damage); }
void HeroController::TakeHitFromRight(int damage) { Receive(msg::HeroDamageMessageA, damage); }
void HeroController::CountBossKill() { parts->ledger.CountBossKill(); }
void HeroController::RestartFollowUpWindow() { parts->dodge.OpenFollowUpWindow(); }
// Started by its name in the table, whereas `BreakFree` below returns the routine itself and
// leaves the start to the caller.
void HeroController::EscapeGrab() { StartRoutine(msg::HeroBreakFreeRoutine); }
Routine HeroController::BreakFree() { return parts->holds.BreakFree(); }
void HeroController::TryFlash() { parts->slowMotion.TryFlash(); }
Routine HeroController::Finisher(int number, Ref<GameObject> victim) { return parts->finishers.Run(number, victim); }

// `SetPartner`, `ExitPartnerB` and `TakeHit` all address slot `kB`; `SetSecondPartner`,
// `ExitPartnerC` and `TakeHitInPartnerC` address `kC`. A caller has to stay with one set for one
// partner.
void HeroController::SetPartner(Ref<GameObject> partner) { parts->link.SetPartner(PartnerLink::kB, partner); }
void HeroController::SetSecondPartner(Ref<GameObject> partner) { parts->link.SetPartner(PartnerLink::kC, partner); }
void HeroController::ExitPartnerB() { parts->link.Exit(PartnerLink::kB); }
void HeroController::ExitPartnerC() { parts->link.Exit(PartnerLink::kC); }
void HeroController::TakeHit(int damage) { parts->link.TakeHit(PartnerLink::kB, damage); }
void HeroController::TakeHitInPartnerC(int damage) { parts->link.TakeHit(PartnerLink::kC, damage); }
// Takes no slot, unlike the calls above. The side to face is not an argument either: it is set
// separately, through `SetEjectFacingLeft`.
void HeroController::EjectFromPartner(int damage) { parts->link.Eject(damage); }
void HeroController::SetEjectFacingLeft(bool left) { parts->link.ejectFacingLeft = left; }
void HeroController::ReportCostume() { parts->link.ReportCostume(); }
void HeroController::TryGainExperience() { parts->stats.TryGainExperience(); }
void HeroController::EnterSkillForm() { parts->link.EnterSkillForm(); }

// The sign matches `FacesRight`, which takes a positive x scale of the model as facing right.
void HeroController::FaceRight() { parts->motor.Face(1); }
void HeroController::FaceLeft() { parts->motor.Face(-1); }
void HeroController::WalkTo(Vector3 target) { parts->motor.WalkTo(target); }
void HeroController::FaceOnArrival(bool left) { parts->motor.FaceOnArrival(left); }
void HeroController::Halt() { parts->slowMotion.Halt(); }
void HeroController::ResetGauge() { parts->gauge.Reset(); }
void HeroController::StopSpecialEffect() { parts->specials.EndPowerUp(); }
Routine HeroController::VictoryPose() { return parts->cues.VictoryPose(); }
void HeroController::StopSkillClipC() { parts->figure.Animator().Stop(clip::SkillClipC); }
void HeroController::DropModeProp() { parts->cues.DropModeProp(); }

// The flag and the figure change together, so that `modelVisible` agrees with what is drawn.
void HeroController::HideModel() {
    modelVisible = false;
    parts->figure.SetShown(false);
}

}  // namespace cinder
