#pragma once

// What the source files of this folder share. Other folders include "effects.h".
#include "game/combat/effects.h"
#include "game/names/combat.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

/// Runs a timer for one step. When it reaches the interval it starts again from 0 and says so.
inline bool Elapsed(float& timer, float interval) {
    timer += Time::Delta();
    if (timer < interval) return false;
    timer = 0;
    return true;
}

/// The script on the hero's object; a missing hero throws.
template <class T>
Ref<T> OnHero() {
    return Require(tag::PlayerTag)->Get<T>();
}

/// Tells the stage's director, if it listens.
inline void NotifyStage(Message message, const Value& value = {}) { Require(tag::StageStateTag)->Send(message, value); }

/// A pooled object's whole life, as a routine: waits, then returns it.
Routine ReturnAfter(float seconds, Ref<GameObject> instance);

/// Sets the x and y scale and keeps z.
inline void SetFlatScale(GameObject& object, float scale) {
    object.SetLocalScale({scale, scale, object.LocalScale().z});
}

/// Spawns a piece somewhere in a box that stands on `foot`.
Ref<GameObject> ScatterPiece(PoolName pool, PrefabName piece, Vector3 foot, float halfWidth, float height);

}  // namespace cinder
