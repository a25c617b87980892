/*
 * Draws repeatable pseudo-random numbers by stepping a 64-bit state and mixing its bits. Random
 * and Looks pass their calls to two separate generators in the engine's state, so draws from one
 * leave the other's sequence alone.
 */
#include "platform/engine/random.h"

#include "platform/engine/engine_state.h"

namespace cinder {

std::uint32_t RandomGenerator::Next() {
    std::uint64_t mixed = state += 0x9e3779b97f4a7c15u;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebu;
    return static_cast<std::uint32_t>(mixed >> 32);
}

// Keeps 24 bits, which a float holds exactly; the largest, 0xffffff, gives 1.
float RandomGenerator::Value() { return static_cast<float>(Next() >> 8) / 0xffffff; }

int RandomGenerator::Range(int first, int excluded) {
    // Widened first, as the span of two ints can overflow an int. From 5 to 2 it is -3, and
    // offsets 0 to 2 give 5, 4 or 3.
    const std::int64_t span = std::int64_t{excluded} - first;
    if (span == 0) return first;
    const std::int64_t offset = Next() % (span < 0 ? -span : span);
    return static_cast<int>(span < 0 ? first - offset : first + offset);
}

float Random::Value() { return State().random.Value(); }
int Random::Range(int first, int excluded) { return State().random.Range(first, excluded); }
float Random::Range(float from, float to) { return State().random.Range(from, to); }

float Looks::Value() { return State().looks.Value(); }
int Looks::Range(int first, int excluded) { return State().looks.Range(first, excluded); }
float Looks::Range(float from, float to) { return State().looks.Range(from, to); }

Vector2 Random::InsideUnitCircle() {
    // Redraws points in the square's corners, which keeps the spread even; the number of draws
    // used therefore varies.
    for (;;) {
        const Vector2 point{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (Dot(point, point) <= 1) return point;
    }
}

}  // namespace cinder
