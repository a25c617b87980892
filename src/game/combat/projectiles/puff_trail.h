#pragma once

#include "game/combat/effects.h"

namespace cinder {

/// How the smoke behind a missile looks.
struct PuffTrail {
    FloatRange x, y;  ///< The offset from the missile.
    Vector3 scale;
    Message drift, tint;
};

/// One puff now, two more a moment later.
Routine EmitPuffs(Ref<GameObject> missile, PuffTrail trail);

}  // namespace cinder
