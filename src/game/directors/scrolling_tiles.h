#pragma once

#include <array>

#include "platform/engine/game_object.h"

namespace cinder {

/// Two tiles of a backdrop that scroll left and take turns: once an anchor has passed one, the other jumps a tile's
/// width beyond it. Each jumps at most once a step.
struct ScrollingTiles {
    /// `margin`: how far past a tile the anchor gets before the other jumps.
    void Leapfrog(float anchorX, float width, float margin = 0) const;
    /// A step's share of `speed`, to the left.
    void Scroll(float speed) const;

    std::array<Ref<GameObject>, 2> tiles;
};

}  // namespace cinder
