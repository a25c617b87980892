#pragma once

// What the source files of this folder share. Other folders include "effects.h".
#include "game/combat/effects.h"
#include "game/names/combat.h"
#include "game/names/layers.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

/// The script on the hero's object; a missing hero throws.
template <class T>
Ref<T> OnHero() {
    return Require(tag::PlayerTag)->Get<T>();
}

/// Tells the stage's director, if it listens.
inline void NotifyStage(Message message, const Value& value = {}) { Require(tag::StageStateTag)->Send(message, value); }

/// Sets the x and y scale and keeps z.
inline void SetFlatScale(GameObject& object, float scale) {
    object.SetLocalScale({scale, scale, object.LocalScale().z});
}

}  // namespace cinder
