/*
 * Supplies the steps that giants share: hurting what touches them, taking blows, and the pieces
 * from which a fall is built. A blow enters through `TakeHit`, which counts it, shows it and, once
 * hit points run out, starts the `DefeatRoutine` that the concrete giant provides. `Awake` and
 * `FindPartner` must run before the steps that use the stage or the partner, and `camera`, which
 * neither of them sets, must be filled before the first blow.
 */
#include "game/enemies/great_unit.h"

#include "game/combat/effects.h"
#include "game/enemies/defeat_timeline.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/effects.h"
#include "game/names/messages.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kContactRadius = 0.2f;
constexpr int kContactDamage = 10;
/// Its blows come from far to its right, so that what it knocks is knocked left.
constexpr float kBlowFrom = 10;
constexpr float kHurtSoundFrom = 0.85f;
constexpr float kHitRaysLife = 0.41f, kHitStarLife = 0.16f, kHitEffectsAbove = 0.035f;

}  // namespace

void GreatUnit::Describe(ScriptType<GreatUnit>& type) {
    type.Field("hp", &GreatUnit::hp);
    type.Field("body", &GreatUnit::body);
    type.Field("bodyRenderer", &GreatUnit::bodyRenderer);
    type.Field("boneAnimation", &GreatUnit::bones);
    type.Field("bar", &GreatUnit::bar);
    type.Field("hitMask", &GreatUnit::hitMask);
    // Whatever the blow, it costs one hit point.
    type.On(msg::DamageMessage, &GreatUnit::TakeHit);
}

void GreatUnit::Awake() {
    // A body given through the fields is kept; otherwise the unit's own object serves as the place
    // for strikes, flashes and layers.
    if (!body) body = Object();
    Require<AudioController>(tag::AudioControllerTag);
    stage = StageState::Find();
    shell = Get<Animation>();
}

void GreatUnit::FindPartner() { partner = Require(tag::PartnerFTag); }

void GreatUnit::RequireHitPrefabs() const {
    for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::GroundFxPrefab})
        RequirePrefab(pool::StagePool, each);
}

// Does not look at `active`, so the caller decides when touching hurts.
void GreatUnit::ContactHit() const {
    const Vector3 at = body->Position();
    for (const Ref<Collider>& hit : Physics::OverlapSphere(at, kContactRadius, hitMask)) {
        hit->Send(msg::DamageMessage, kContactDamage);
        hit->Send(msg::HitPointMessage, at + kRight * kBlowFrom);
    }
}

void GreatUnit::TakeHit() {
    hp -= 1;
    RandomUnitShake(*camera);
    SpawnUnitHitEffects(body->Position() + kUp * kHitEffectsAbove);
    bones->Send(msg::DamageShownMessage);
    bar.NoteHit();
    AudioController::Play(sound::UnitSoundHitA);
    AudioController::Play(sound::UnitSoundHitB);
    if (Random::Value() >= kHurtSoundFrom) AudioController::Play(traits.hurtSound);
    // With `hp` at 1, a blow brings it to 0 and starts the fall; another takes it to -1 and still
    // flashes and sounds, but `falling` stops a second routine.
    if (hp <= 0 && !falling) {
        falling = true;
        StartRoutine(DefeatRoutine());
    }
}

void GreatUnit::LeaveTheFight() {
    active = false;
    body->SetLayer(layer::kDead);
    partner->SetLayer(layer::kDead);
}

void GreatUnit::Burst() const { DefeatBlast(body->Position(), *camera); }

void GreatUnit::TellIfPartnerStands() const {
    // A partner at 0 health sends nothing.
    if (partner->Get<PlayerHealth>()->health >= 1) stage->Send(msg::LinkedUnitDownMessage);
}

void GreatUnitRemains::Describe(ScriptType<GreatUnitRemains>& type) {
    // Switches off the parent, so the whole giant goes and not just this body.
    type.On(msg::UnitFinishedMessage, [](GreatUnitRemains& self) { self.Object()->Parent()->SetActive(false); });
}

void RandomUnitShake(CameraController& camera) {
    // A roll of 0.5 goes on to pick a shake, while 0.7 returns before the second draw.
    if (const float roll = Random::Value(); roll < 0.3f || roll >= 0.7f) return;
    if (const float pick = Random::Value(); pick > 0 && pick < 0.5f)
        camera.ShakeClipB();
    else
        camera.ShakeClipC();
}

void SpawnUnitHitEffects(Vector3 at, Ref<GameObject> parent) {
    SpawnPool& pool = Pool(pool::StagePool);
    for (const auto& [prefab, life] :
         {std::pair{prefab::HitEffectPrefabA, kHitRaysLife}, std::pair{prefab::HitEffectPrefabB, kHitStarLife}}) {
        const Ref<GameObject> effect = parent ? pool.SpawnUnder(prefab, at, {}, parent) : pool.Spawn(prefab, at);
        // A spawn may come back empty, and then there is nothing to time out.
        if (effect) pool.DespawnAfter(effect, life);
    }
}

}  // namespace cinder
