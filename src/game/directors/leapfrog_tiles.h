#pragma once

#include "game/directors/arena.h"

namespace cinder {

/// Two floor tiles that leapfrog each other to stay under something that may walk either way. Called once a frame,
/// they move one tile length each time the follower passes a tile.
struct LeapfrogTiles {
    Span range;    ///< Outside it, bounds excluded, the tiles stay put.
    float length;  ///< Of one tile, and so of each leap.
    float margin;  ///< How far past a tile's x the follower gets before the other leaps over it.

    void Follow(float x, GameObject& rear, GameObject& front) const {
        if (x <= range.left || x >= range.right) return;
        if (x > front.Position().x + margin) {
            rear.SetX(front.Position().x);
            front.SetX(front.Position().x + length);
        }
        if (x < rear.Position().x + margin) {
            front.SetX(rear.Position().x);
            rear.SetX(rear.Position().x - length);
        }
    }
};

}  // namespace cinder
