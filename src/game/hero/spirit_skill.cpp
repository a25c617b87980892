/*
 * Strikes ahead of the hero, lays an aura that hurts at intervals, and burns a field around the
 * hero for a few seconds. The short entry methods differ in reach and in whether they ask for
 * energy first, then hand over to Strike or Aura. Aura and BurnFieldRoutine prime tickTimer, the
 * one timer that TickFlame and TickField both count up and reset. From level 3 the damage is
 * raised, for good in Strike but only for the tick in TickFlame.
 */
#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"
#include "game/names/skills.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kMasteryLevel = 3;
constexpr float kMasteryFactor = 1.3f;
/// Mastered bolts grow with every cast: unbounded, the stat would overflow and strike for nonsense, a plainly wrong
/// result. The cap leaves room for critical hits to multiply it.
constexpr float kStrongestBolt = 1e8f;
constexpr float kTickInterval = 0.18f;
constexpr float kFarFlame = 0.23f, kNearFlame = 0.02f;
constexpr float kMarkHeight = 0.06f;
constexpr float kFlashLife = 0.3f;

/// The beats of the burning field: `.` only glows, `s` shakes the view, `F` also flashes it.
constexpr std::string_view kFieldBeats = ".Fss.FsssF.sFs.sFss";
constexpr float kFieldBeat = 0.15f;
constexpr float kFieldSides[] = {0, 1, -1};

// The product is cut to a whole number: 5 gives 6.5 and so 6, while a stat of 1 to 3 stays as it
// is.
int Mastered(int damage) { return static_cast<int>(Min(kMasteryFactor * static_cast<float>(damage), kStrongestBolt)); }
int RollTick(int damage) { return Max(1, Random::Range(damage - 1, damage + 1)); }

}  // namespace

void HeroSkillEffects::StrikeC() {
    if (!CanPay(playerEnergy->costD)) return;
    playerEnergy->SpendD();
    Strike(0.23f, msg::StrikeStartMessage);
}

void HeroSkillEffects::StrikeProc() { Strike(0.25f, msg::StrikeStartMessageB); }

void HeroSkillEffects::LandingBlast() { Strike(0.06f, msg::StrikeStartMessage); }

void HeroSkillEffects::Strike(float reach, Message strength) {
    CountUseC();
    // Written back, so each mastered cast builds on the last: 100 becomes 130, then 169.
    if (levelC >= kMasteryLevel) hero->attackStatC = Mastered(hero->attackStatC);
    cameraController->Shake();
    const float side = Facing();
    if (side == 0) return;
    SpawnPiece(prefab::StrikePrefab, OnGround(reach * side), side, 0.76f)->Send(strength);
    SpiritFlash((reach + 0.01f) * side, (reach - 0.01f) * side);
}

void HeroSkillEffects::StartAura() {
    if (!CanPay(playerEnergy->costD)) return;
    Aura(kFarFlame, 0.22f);
}

void HeroSkillEffects::LandingAura() { Aura(kNearFlame, -0.01f); }

void HeroSkillEffects::Aura(float reach, float markReach) {
    CountUseC();
    // Starting full makes the first TickFlame call strike at once instead of after 0.18 s.
    tickTimer = kTickInterval;
    hero->damageTickOn = true;
    cameraController->Shake();
    playerEnergy->SpendQuarter();
    const float side = Facing();
    if (side == 0) return;
    aura = SpawnPiece(prefab::AuraPrefab, OnGround(reach * side), side);
    SpiritFlash((reach + 0.01f) * side, markReach * side);
    aura->Send(msg::AuraStartMessage);
}

void HeroSkillEffects::SpiritFlash(float flashOffset, float markOffset) const {
    SpawnPiece(prefab::FlashPrefab, OnGround(flashOffset), 1, kFlashLife);
    Mark(OnGround(markOffset, kMarkHeight), msg::GroundFxMessageC);
}

void HeroSkillEffects::BurnSpark() {
    Mark(OnGround(Random::Range(-0.14f, 0.14f), kMarkHeight), msg::GroundFxMessageC);
    // Each ring already leaves 0.3 s after it is set; sending the last one off again at every beat would end a flash
    // reused since, elsewhere, before its time (a plainly wrong result).
    if (aura) aura->SetScaleX(1);
}

Routine HeroSkillEffects::BurnFieldRoutine() {
    fieldTickDamage = 5 * hero->skillTickDamage;
    tickTimer = kTickInterval;
    cameraController->Shake();
    // Each pass overwrites aura, so after the loop it holds the ring at -0.15, the one that
    // BurnSpark rescales.
    for (float side : kFieldSides) {
        aura = SpawnPiece(prefab::AuraPrefab, OnGround(0.15f * side), 1);
        SpiritFlash(0.24f, 0.14f * side);
        aura->Send(msg::AuraStartMessageB);
    }
    // Nineteen beats of 0.15 s keep this going for about 2.85 s.
    for (char beat : kFieldBeats) {
        co_yield Seconds{kFieldBeat};
        BurnSpark();
        if (beat != '.') cameraController->Shake();
        if (beat == 'F') stageState->PlayFigureClip(5);
    }
}

void HeroSkillEffects::TickFlame() {
    tickTimer += Time::Delta();
    if (tickTimer < kTickInterval) return;
    const int damage = RollTick(levelC >= kMasteryLevel ? Mastered(hero->skillTickDamage) : hero->skillTickDamage);
    const float offset = (hero->releasePending ? kNearFlame : kFarFlame) * Facing();
    // Leaving before the reset keeps the timer full, so the tick is tried again on the next call.
    if (offset == 0) return;
    AreaHit(OnGround(offset, 0.1f), 1, msg::StunHitMessage, damage);
    tickTimer = 0;
    Mark(OnGround(offset, kMarkHeight), msg::GroundFxMessageC);
}

void HeroSkillEffects::TickField() {
    tickTimer += Time::Delta();
    if (tickTimer < kTickInterval) return;
    const int damage = RollTick(fieldTickDamage);
    if (Facing() == 0) return;
    AreaHit(OnGround(0), 2, msg::StunHitMessage, damage);
    // Time past the interval is dropped: with steps of 0.05 s a tick falls on every fourth call,
    // 0.2 s apart.
    tickTimer = 0;
}

}  // namespace cinder
