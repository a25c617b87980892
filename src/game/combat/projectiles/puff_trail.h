#pragma once

#include "game/combat/effects.h"

namespace cinder {

/// How the smoke behind a missile looks.
struct PuffTrail {
    std::optional<FloatRange> x;  ///< The offset from the missile; with no range, none and no draw.
    FloatRange y;
    Vector3 scale;
    Message drift, tint;
};

/// One puff now, two more a moment later.
Routine EmitPuffs(Ref<GameObject> missile, PuffTrail trail);

}  // namespace cinder
