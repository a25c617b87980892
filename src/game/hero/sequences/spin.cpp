#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/hero/player_energy.h"

namespace cinder {
namespace {

constexpr float kHoldToCharge = 0.2f, kSpinSeconds = 0.8f, kSweepBeat = 0.12f;
constexpr float kBaseSweeps = 7, kUpgradedSweeps[] = {9, 11, 11};
constexpr int kCrowdAward = 26, kCrowd = 3;

constexpr HeroEffect kNoEnergy{prefab::NoEnergyPrefab, {0.12f, 0.06f, 0}, 0.62f, 0.0009f};
constexpr HeroEffect kChargeBlast{
    .prefab = prefab::ChargeBlastPrefab, .offset = {0, 0.08f, 0}, .life = 0.44f, .tilted = false};
constexpr HeroEffect kWhirlwind{
    .prefab = prefab::SpinEffectPrefab, .offset = {0, 0.1045f, 0.0614f}, .scaleX = 0.09f, .follows = true};

}  // namespace

void HeroSpin::Describe(PartType<HeroSpin> type) {
    type.Field("spinHoldBonuses", &HeroSpin::spinHoldBonuses);
    type.On(msg::HeroSpinChargeRoutine, &HeroSpin::Charge);
    type.On(msg::HeroSpinRoutine, &HeroSpin::Spin);
    type.On(msg::ChainRoutineA, &HeroSpin::FiveSweeps);
    type.On(msg::ChainRoutineB, &HeroSpin::SpinSweeps);
    type.On(msg::ChainRoutineC, &HeroSpin::ThreeSweeps);
}

void HeroSpin::HoldCheck() {
    if (hero.holdTimeA < kHoldToCharge || hero.experience->level < hero.stageState->unlockLevel1 || !hero.grounded ||
        !Doing(doing::kStepOne))
        return;
    if (hero.energy->energy >= hero.energy->costA) {
        hero.StartRoutine(msg::HeroSpinChargeRoutine);
    } else if (skillFailArmed) {
        skillFailArmed = false;
        View().Shake();
        AudioController::Play(sound::NoEnergySound);
        parts.fx.Spawn(kNoEnergy);
    }
}

// A lost release would leave the hero coiled for good (a plainly wrong result): so this does not ask the flags, which
// lag a frame, and it ends the charge even if a landing has taken its clip.
void HeroSpin::Release() {
    if (hero.releasePending) return;
    parts.stopper.Stop(stop::kSpinCharge);
    if (IsPlaying(clip::ChargeWindupClip)) Play(clip::StandClip);
    if (IsPlaying(clip::ChargeHoldClip)) hero.StartRoutine(msg::HeroSpinRoutine);
}

Routine HeroSpin::Charge() {
    parts.stopper.Stop(stop::kStep1);
    Play(clip::ChargeWindupClip);
    co_yield Seconds{0.16f};
    Play(clip::ChargeHoldClip);
    RandomCameraShake(View());
    AudioController::Play(sound::ChargeSound);
    parts.fx.Spawn(kChargeBlast);
    parts.fx.Glow(kChargeBlast.offset, msg::ChargeFxMessage);
}

Routine HeroSpin::Spin() {
    hero.energy->SpendA();
    parts.motor.FaceInput();
    parts.input.RestartCombo();
    // A whirlwind still out from the last spin is forgotten, not taken back: it stays, spent, till the stage ends.
    activeEffect = parts.fx.Spawn(kWhirlwind);
    Play(clip::SpinClip);
    AudioController::Play(sound::DrawWeaponSound);
    hero.StartRoutine(msg::ChainRoutineB);
    // The whirlwind stays with the hero, spent, till a later action takes it back.
    co_yield Seconds{kSpinSeconds + ByLevel(spinHoldBonuses, hero.chainLevel, 0)};
    Play(clip::SweepClipB);
    co_yield Seconds{Length(clip::SweepClipB)};
    Play(clip::StandClip);
}

void HeroSpin::DropEffect() {
    ReturnToPool(activeEffect);
    // Forgotten even when it is back in the pool already: kept, it could later send back another's instance (a
    // plainly wrong result).
    activeEffect = {};
}

Routine HeroSpin::SpinSweeps() {
    for (int left = static_cast<int>(ByLevel(kUpgradedSweeps, hero.chainLevel, kBaseSweeps)); left > 0; --left) {
        SweepBothSides(left == 1 ? msg::DamageMessageB : msg::DamageMessage);
        SendFacingMessageC();
        co_yield Seconds{kSweepBeat};
    }
}

bool HeroSpin::IsSpinning() const { return IsPlayingAny({clip::SpinClip, clip::SweepClipB}); }

Routine HeroSpin::SweepRoutine(Message onGround) {
    const HeroCast wide{0.05f, Striker::kChestHeight, parts.striker.Blade().radius * 1.5f, 0.3f};
    const bool counted = IsSpinning();
    const int ahead = parts.striker.Strike(wide, {hero.sweepDamage / 2, onGround});
    if (counted) sweepHitCount = ahead;  // else the crowd adds what the last counted sweep struck ahead
    co_yield kNextFrame;
    const int behind = parts.striker.BackSweep(onGround);
    if (IsSpinning() && sweepHitCount + behind >= kCrowd) parts.ledger.Award(kCrowdAward);
}

Routine HeroSpin::FiveSweeps() {
    for (int left = 5; left > 0; --left) {
        const Message damage = left == 1 ? msg::DamageMessageB : msg::DamageMessage;
        SweepBothSides(damage);
        parts.striker.BackSweep(damage);
        SendFacingMessageC();
        if (left > 1) co_yield Seconds{kSweepBeat};
    }
}

Routine HeroSpin::ThreeSweeps() {
    for (int i = 0; i < 2; ++i) {
        SweepBothSides(msg::DamageMessage);
        co_yield Seconds{0.1f};
    }
    SweepBothSides(msg::DamageMessageB);
}

}  // namespace cinder
