/*
 * Gives a blow its dust, sparks, sounds and debris through free functions that keep no state
 * between calls. Callers pass in the body, the feet or the dust system, and random draws vary the
 * result. Attached objects go back to the stage's pool after a set life, while debris is spawned
 * first and then set up by messages. ShoveOthers alone deals damage, to what a short cast behind
 * the body finds.
 */
#include "game/enemies/hit_effects.h"

#include "game/combat/effects.h"
#include "game/names/enemies.h"
#include "game/names/names.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

struct Piece {
    Message weight, look;
};
constexpr Piece kPieces[] = {
    {msg::ScatterMessageA, msg::ScatterMessageB}, {msg::ScatterMessageA, msg::ScatterMessageB},
    {msg::ScatterMessageA, msg::ScatterMessageC}, {msg::ScatterMessageD, msg::ScatterMessageE},
    {msg::ScatterMessageA, msg::ScatterMessageF}, {msg::ScatterMessageA, msg::ScatterMessageF},
    {msg::ScatterMessageD, msg::ScatterMessageF}, {msg::ScatterMessageG, msg::ScatterMessageH},
    {msg::ScatterMessageD, msg::ScatterMessageH}, {msg::ScatterMessageA, msg::ScatterMessageH},
};

// The x draw always falls behind the feet: from -0.01 to 0 with facing 1, from 0 to 0.01 with
// facing -1.
void SpawnDustPuff(Vector3 feet, float facing, float scale) {
    const Vector3 offset{Random::Range(0.f, -0.01f * facing), Random::Range(-0.04f, -0.02f),
                         Random::Range(0.07f, 0.09f)};
    SpawnPuff(feet + offset, kOne * scale, facing > 0 ? msg::FlipMessageA : msg::FlipMessageB);
}

}  // namespace

Ref<GameObject> SpawnAttachedFor(float life, PrefabName prefab, Ref<GameObject> owner, Vector3 offset,
                                 Quaternion rotation) {
    SpawnPool& stagePool = Pool(pool::StagePool);
    // The offset is added to the owner's position as it stands, not turned with the owner. A
    // failed spawn comes back empty, so callers must check before using it.
    const Ref<GameObject> instance = stagePool.SpawnUnder(prefab, owner->Position() + offset, rotation, owner);
    if (instance) stagePool.DespawnAfterUnder(instance, life, stagePool.GetGroup());
    return instance;
}

void PuffHitDust(ParticleSystem& dust, float rate) {
    dust.emissionRate = rate;
    dust.startSize = Random::Range(0.04f, 0.05f);
    dust.Play();
}

void PlayFighterHitSounds(int hp, float firstGrunt, SoundId cry) {
    // A cry needs a draw above 0.75, about one hit in four, and hit points not below zero: a blow
    // that leaves exactly 0 may still cry.
    if (Random::Value() > 0.75f && hp >= 0) AudioController::Play(cry ? cry : sound::EnemySoundCryA);
    AudioController::Play(Random::Value() <= firstGrunt ? sound::EnemySoundHitA : sound::EnemySoundHitB);
    AudioController::Play(sound::EnemySoundHitC);
}

void ShoveOthers(const GameObject& body, float facing, LayerMask mask) {
    constexpr float kRadius = 0.04f, kDistance = 0.02f;
    // With facing 1 the cast goes left, with -1 right, so it always sweeps the side that the body
    // has its back to.
    for (const RaycastHit& hit : Physics::SphereCastAll(body.Position(), kRadius, kLeft * facing, kDistance, mask))
        // The cast starts inside its own body, which may still stand on a layer that it knocks over: it would strike
        // itself (a plainly wrong result).
        if (hit.collider->Object().Pointer() != &body) hit.collider->Send(msg::DamageMessageD, 1);
}

void SpawnSpark(Vector3 feet) { SpawnHitSpark(feet + Vector3{0, Random::Range(0.038f, 0.12f), 0.0167f}); }

void SpawnDefeatObjects(Vector3 feet) {
    AudioController::Play(sound::EnemySoundScatter);
    for (const Piece& piece : kPieces) {
        const Ref<GameObject> spawned = Pool(pool::EffectPool).Spawn(prefab::DebrisPrefab, feet + kUp * 0.15f);
        // A piece that fails to spawn is skipped, and the rest still scatter.
        if (!spawned) continue;
        // Whichever fighter broke, a piece that cannot take its set-up is a broken prefab, and says so.
        spawned->SendRequired(piece.weight);
        spawned->SendRequired(piece.look);
    }
}

Routine DustRoutine(Ref<GameObject> body, float facing) {
    SpawnDustPuff(body->Position(), facing, 0.28f);
    co_yield Seconds{0.03f};
    // The position is read anew after the wait, so these two puffs appear where the body has got
    // to; the facing stays that of the start.
    SpawnDustPuff(body->Position(), facing, 0.25f);
    SpawnDustPuff(body->Position(), facing, 0.15f);
}

}  // namespace cinder
