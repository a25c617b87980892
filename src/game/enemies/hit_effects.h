#pragma once

#include "platform/engine/script.h"

// What a blow looks like on any enemy.
namespace cinder {

/// Spawns from the stage's pool as a child of `owner`, and takes the instance back after `life` seconds.
Ref<GameObject> SpawnAttachedFor(float life, PrefabName prefab, Ref<GameObject> owner, Vector3 offset,
                                 Quaternion rotation = {});

void SpawnSpark(Vector3 feet);
/// Three sparks, a tenth of a second apart.
Routine SparkBurstRoutine(Ref<GameObject> body);
/// Ten pieces of a broken body.
void SpawnDefeatObjects(Vector3 feet);
/// Three puffs behind the feet; `facing` is 1 or -1.
Routine DustRoutine(Ref<GameObject> body, float facing);

}  // namespace cinder
