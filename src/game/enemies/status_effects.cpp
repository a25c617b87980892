/*
 * Times an enemy's burn and shock overlay and spawns the flames and smoke that go with them.
 * Starting either status goes through Begin, which restarts the one clock they share; Update then
 * advances that clock, ends what has run its duration and emits the particles. DueTick keeps a
 * separate timer and only returns the damage, so its caller has to take it off the hit points.
 */
#include "game/enemies/status_effects.h"

#include "game/combat/effects.h"
#include "game/combat/tint_controller.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kTickPeriod = 1;
constexpr int kTickUpgradeLevel = 3;
constexpr int kSparedHitPoints = 5;
constexpr float kFlameLife = 0.466f;

}  // namespace

void StatusEffects::StartTickStatus(float seconds) {
    ticking = true;
    // An overlay already running survives only if the kind allows it. With both flags set, Update
    // adds each step twice, so a 3-second duration is reached after about 1.5 seconds; whichever
    // status gets there resets the clock, and the other then runs 3 more seconds alone.
    overlaid = overlaid && burnLeavesOverlay;
    Begin(seconds, false);
}

void StatusEffects::StartOverlayStatus(float seconds) {
    overlaid = true;
    ticking = false;
    Begin(seconds, true);
}

void StatusEffects::Begin(float seconds, bool overlayShown) {
    time = 0;
    duration = seconds;
    ShowOverlay(overlayShown);
    if (tint && tintsAsItStarts) tint->SetStatusTint();
}

void StatusEffects::Clear() {
    EndKeepingTint();
    ClearTint();
}

void StatusEffects::EndKeepingTint() {
    ticking = overlaid = false;
    ShowOverlay(false);
}

void StatusEffects::ClearTint() const {
    if (tint) tint->ClearStatusTint();
}

void StatusEffects::ShowOverlay(bool shown) const {
    if (overlay) overlay->SetEnabled(shown);
}

int StatusEffects::DueTick(const StageState& stage, int hp) {
    if (!ticking) return 0;
    // Begin leaves this timer alone, so a new burn takes up the wait where the last one stopped.
    tickTimer += Time::Delta();
    if (tickTimer < kTickPeriod || stage.tickLevel < kTickUpgradeLevel) return 0;
    tickTimer = 0;
    // With a tickDamage of 10, 30 hit points lose 10 and 11 lose 10, but 8 lose only 3, to stop at
    // 5, and 4 lose nothing.
    return hp > stage.tickDamage ? stage.tickDamage : Max(hp - kSparedHitPoints, 0);
}

void StatusEffects::Update(Vector3 position, const StatusLook& look) {
    if (ticking) {
        time += Time::Delta();
        if (time >= duration) {
            ticking = false;
            time = 0;
            ClearTint();
        }
        // Outside the expiry check, so the step that ends the burn still counts towards its
        // particles.
        EmitFlame(position, look);
        EmitSmoke(position, look);
    }
    if (overlaid) {
        time += Time::Delta();
        if (time >= duration) {
            overlaid = false;
            time = 0;
            ShowOverlay(false);
            ClearTint();
        }
        EmitSmoke(position, look);
    }
}

void StatusEffects::EmitFlame(Vector3 position, const StatusLook& look) {
    flameTimer += Time::Delta();
    if (flameTimer < flameInterval) return;
    const Vector3 offset{Random::Range(-look.flameSpread, look.flameSpread),
                         Random::Range(look.flameLow, look.flameHigh), 0};
    const Ref<GameObject> flame = SpawnFor(kFlameLife, pool::StagePool, prefab::StatusEffectPrefabA, position + offset);
    if (flame)
        flame->SetScaleX(Random::Range(0, 2) != 0 ? -1 : 1);
    else if (look.flameRetries)
        return;
    flameInterval = Random::Range(0.15f, 0.2f);
    flameTimer = 0;
}

void StatusEffects::EmitSmoke(Vector3 position, const StatusLook& look) {
    smokeTimer += Time::Delta();
    if (smokeTimer < smokeInterval) return;
    const Vector3 offset{Random::Range(-0.02f, 0.02f), look.smokeHeight, look.smokeDepth};
    if (const auto smoke = Pool(pool::StagePool).Spawn(prefab::StatusEffectPrefabB, position + offset, kTilt)) {
        const float scale = smoke->LocalScale().x * Random::Range(0.5f, 0.8f);
        smoke->SetLocalScale({Random::Range(0, 2) == 0 ? -scale : scale, scale, scale});
    }
    // A puff the pool could not give is not tried again: unlike a retried flame, it waits out a
    // new interval.
    smokeInterval = Random::Range(0.06f, 0.08f);
    smokeTimer = 0;
}

}  // namespace cinder
