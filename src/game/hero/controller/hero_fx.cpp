/*
 * Spawns the hero's visual effects, placed and turned to suit where he stands and faces. Spawn
 * turns a HeroEffect into a pooled object, and DustPuff builds on it; the other methods set up
 * their own text, glow or dust routine.
 */
#include "game/hero/controller/hero_parts.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

Ref<GameObject> HeroFx::Spawn(const HeroEffect& effect) {
    SpawnPool& stagePool = Pool(pool::StagePool);
    const Vector3 position = Ahead(effect.offset);
    // The roll is mirrored with the hero: 30 degrees become -30 when Facing() is -1.
    const Quaternion rotation = Quaternion::Euler(effect.tilted ? kTiltDegrees : 0, 0, effect.roll * Facing());
    const Ref<GameObject> spawned = effect.follows
                                        ? stagePool.SpawnUnder(effect.prefab, position, rotation, hero.Object())
                                        : stagePool.Spawn(effect.prefab, position, rotation);
    // A scaleX of 0 keeps the scale the object came with, and a life of 0 schedules no despawn
    // here.
    if (effect.scaleX != 0) spawned->SetScaleX(effect.scaleX * Facing());
    if (effect.life > 0) stagePool.DespawnAfter(spawned, effect.life);
    return spawned;
}

void HeroFx::Glow(Vector3 offset, Message look) { SpawnGlow(Ahead(offset), look); }

void HeroFx::Popup(PrefabName prefab, const std::string& text) {
    const Quaternion rotation = hero.modelTransform->Rotation();
    const Vector3 position = hero.Position() + rotation * Vector3{0, 0.22f, -0.01f};
    SpawnFor(0.7f, pool::StagePool, prefab, position, rotation)->Get<TextMesh>()->SetText(text);
}

void HeroFx::DustPuff(float ahead, float mirror) {
    Spawn({.prefab = prefab::DustPuffPrefab, .offset = {ahead, -0.003f, 0}, .life = 0.6f, .tilted = false})
        ->SetLocalScale(Vector3{mirror, 1, 1} * 1.3f);
}

void HeroFx::KickUpDust() { hero.StartRoutine(RunDustRoutine(hero.Object(), Facing())); }

}  // namespace cinder
