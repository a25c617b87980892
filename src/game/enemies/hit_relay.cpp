/*
 * Turns a blow on a piece of scenery into a blow on an enemy that it releases. Each damage message
 * starts a routine of its own, which hides the scenery, spawns the enemy, waits, and then sends
 * the set-up messages, the sides and the blow in that order. Overlapping routines share the latest
 * enemy, the latest amount and the side flags, so a later blow can change what an earlier one
 * delivers.
 */
#include "game/enemies/hit_relay.h"

#include "game/combat/effects.h"
#include "game/enemies/enemy.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {

void HitRelay::Describe(ScriptType<HitRelay>& type) {
    type.Field("unitPrefabName", &HitRelay::unitPrefabName);
    type.Field("bodyRenderer", &HitRelay::bodyRenderer);
    type.Field("spawnPoint", &HitRelay::spawnPoint);
    type.Field("hitPoints", &HitRelay::hitPoints);
    type.Field("fullHealth", &HitRelay::fullHealth);
    type.Field("forwardsLatest", &HitRelay::forwardsLatest);
    type.Field("relayDelay", &HitRelay::relayDelay);
    type.Field("forwardAs", &HitRelay::forwardAs);
    type.Field("setsUpTwice", &HitRelay::setsUpTwice);
    type.Field("tellsStage", &HitRelay::tellsStage);
    type.On(msg::Awake, [](HitRelay& self) { self.stageState = StageState::Find(); });
    // The side flags are never cleared here, so a side once reported goes with every later blow
    // too.
    type.On(msg::HitSideAMessage, [](HitRelay& self) { self.hitSideA = true; });
    type.On(msg::HitSideBMessage, [](HitRelay& self) { self.hitSideB = true; });
    for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC})
        type.On(blow, [blow](HitRelay& self, int amount) { return self.RelayRoutine(blow, amount); });
    // These five lose their own kind and go on as a plain DamageMessage, unless `forwardAs` names
    // another.
    for (Message blow : {msg::DamageMessageD, msg::DamageMessageE, msg::BurstDamageMessage, msg::AreaDamageMessage,
                         msg::ShockwaveDamageMessage})
        type.On(blow, [](HitRelay& self, int amount) { return self.RelayRoutine(msg::DamageMessage, amount); });
}

Ref<GameObject> HitRelay::Release() {
    spawnedUnit = Pool(pool::UnitPool).Spawn(unitPrefabName, SpawnPlace()->Position());
    // With 0 the enemy is not even looked up, so only a relay that sets hit points needs a prefab
    // with an Enemy on it.
    if (hitPoints == 0) return spawnedUnit;
    const Ref<Enemy> enemy = spawnedUnit->Get<Enemy>();
    enemy->hp = hitPoints;
    if (fullHealth) enemy->maxHp = hitPoints;
    return spawnedUnit;
}

void HitRelay::RequireUnitPrefab() const { RequirePrefab(pool::UnitPool, unitPrefabName); }

void HitRelay::FindEffectsControllerAndStage() {
    Require<AudioController>(tag::AudioControllerTag2);
    stageState = StageState::Find();
}

Routine HitRelay::RelayRoutine(Message blow, int amount) {
    // Written before the wait, so a waiting routine sees later blows. If 5 and then 8 strike
    // within the delay, the latest enemy takes 5 and 8, or 8 twice with `forwardsLatest`.
    lastAmount = amount;
    SetLayer(layer::kDead);
    Struck();
    bodyRenderer->SetEnabled(false);
    Break();
    Release();
    if (tellsStage) stageState->Send(msg::RelayTriggeredMessage);
    co_yield Seconds{relayDelay};

    // Blows in quick succession all reach the latest enemy.
    const Ref<GameObject> unit = spawnedUnit;
    unit->Send(msg::RelayPreHitMessageA);
    if (setsUpTwice) unit->Send(msg::RelayPreHitMessageB);
    if (hitSideB) unit->Send(msg::HitSideBMessage);
    if (hitSideA) unit->Send(msg::HitSideAMessage);
    unit->Send(forwardAs ? forwardAs : blow, forwardsLatest ? lastAmount : amount);
    if (marker) ReturnToPool(marker);
    // Cleared so that another routine still waiting does not return the same marker to its pool
    // again.
    marker = {};
    Relayed();
}

}  // namespace cinder
