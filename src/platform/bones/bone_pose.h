#pragma once

#include "platform/engine/name.h"

namespace cinder {

/// What a pose says of one bone.
struct BonePose {
    float angle = 0, x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
    float air = 0;   ///< 1 frees the figure from the ground.
    SpriteName art;  ///< Shown in place of the bone's part.
};

}  // namespace cinder
