#pragma once

#include <cstdint>

#include "platform/engine/maths.h"

namespace cinder {

/// A small seeded generator. Looks and sounds keep their own, so that they never disturb the game's.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 1) : state(seed) {}

    std::uint32_t Next();
    float Value();
    int Range(int first, int excluded);
    float Range(float from, float to) { return from + (to - from) * Value(); }
    std::uint64_t State() const { return state; }

private:
    std::uint64_t state;
};

/// The game's one generator. C++ leaves the order of a call's arguments open: draw into locals, or inside braces.
namespace Random {
/// In [0, 1].
float Value();
/// Excludes the second bound; the bounds may be reversed.
int Range(int first, int excluded);
float Range(float from, float to);
Vector2 InsideUnitCircle();
}  // namespace Random

/// Scenery's own generator, seeded with the game's: a prop that idles at random never changes how a stage plays.
namespace Looks {
float Value();
int Range(int first, int excluded);
float Range(float from, float to);
}  // namespace Looks

}  // namespace cinder
