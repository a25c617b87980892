#include "game/enemies/hit_relay.h"

#include "game/combat/effects.h"
#include "game/enemies/enemy.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr int kReleasedHitPoints = 50;

}  // namespace

void HitRelay::Describe(ScriptType<HitRelay>& type) {
    type.Field("unitPrefabName", &HitRelay::unitPrefabName);
    type.Field("bodyRenderer", &HitRelay::bodyRenderer);
    type.On(msg::Awake, [](HitRelay& self) { self.stageState = StageState::Find(); });
    type.On(msg::HitSideAMessage, [](HitRelay& self) { self.hitSideA = true; });
    type.On(msg::HitSideBMessage, [](HitRelay& self) { self.hitSideB = true; });
    for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC})
        type.On(blow, [blow](HitRelay& self, int amount) { return self.RelayRoutine(blow, amount); });
    for (Message blow :
         {msg::DamageMessageD, msg::DamageMessageE, msg::BurstDamageMessage, msg::ShockwaveDamageMessage})
        type.On(blow, [](HitRelay& self, int amount) { return self.RelayRoutine(msg::DamageMessage, amount); });
}

Routine HitRelay::RelayRoutine(Message blow, int amount) {
    SetLayer(layer::kDead);
    bodyRenderer->SetEnabled(false);
    Break();
    const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(unitPrefabName, Position());
    unit->Get<Enemy>()->hp = kReleasedHitPoints;
    stageState->Send(msg::RelayTriggeredMessage);
    co_yield Seconds{0.001f};

    unit->Send(msg::RelayPreHitMessageA);
    unit->Send(msg::RelayPreHitMessageB);
    if (hitSideB) unit->Send(msg::HitSideBMessage);
    if (hitSideA) unit->Send(msg::HitSideAMessage);
    unit->Send(blow, amount);
    if (marker) ReturnToPool(marker);
    marker = {};
    Relayed();
}

}  // namespace cinder
