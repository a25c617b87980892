/*
 * Draws random points in a ball, and random poses built from them.
 */
#pragma once

#include "platform/engine/random.h"

namespace cinder {

inline Vector3 RandomInsideUnitSphere() {
    for (;;) {
        // Draws from the cube around the ball until a point falls inside: (0.9, 0.9, 0) gives 1.62
        // and is drawn again. About half pass.
        const Vector3 point{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
        if (Dot(point, point) <= 1) return point;
    }
}

struct RandomPose {
    explicit RandomPose(float radius) : position(RandomInsideUnitSphere() * radius) {
        const Vector3 forward = RandomInsideUnitSphere();
        rotation = Quaternion::LookRotation(forward, RandomInsideUnitSphere());
    }

    Vector3 position;
    Quaternion rotation;
};

}  // namespace cinder
