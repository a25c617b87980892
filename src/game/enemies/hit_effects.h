#pragma once

#include "platform/engine/script.h"

// What a blow looks like on any enemy.
namespace cinder {

class ParticleSystem;

inline constexpr float kFlinchDustRate = 30, kLaunchDustRate = 40;

/// Spawns from the stage's pool as a child of `owner`, and takes the instance back after `life` seconds.
Ref<GameObject> SpawnAttachedFor(float life, PrefabName prefab, Ref<GameObject> owner, Vector3 offset,
                                 Quaternion rotation = {});

void PuffHitDust(ParticleSystem& dust, float rate);
/// The first grunt sounds on draws up to `firstGrunt`, the second above it. Now and then it cries: with its own
/// `cry`, or with the one that any fighter may give.
void PlayFighterHitSounds(int hp, float firstGrunt = 0.85f, SoundId cry = {});
/// A thrown body knocks over whoever is at its back in this step.
void ShoveOthers(const GameObject& body, float facing, LayerMask mask);

void SpawnSpark(Vector3 feet);
/// Ten pieces of a broken body.
void SpawnDefeatObjects(Vector3 feet);
/// Three puffs behind the feet; `facing` is 1 or -1.
Routine DustRoutine(Ref<GameObject> body, float facing);

}  // namespace cinder
