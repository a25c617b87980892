/*
 * Builds the records that gesture events carry, with single pointers and finger groups filling the
 * same fields. Members are initialised in the order the header declares them, and some are
 * computed from earlier ones, so reordering the fields there can break the results.
 */
#include "game/input/gesture_records.h"

#include <utility>

#include "game/input/gesture_hub.h"
#include "platform/engine/clock.h"

namespace cinder {

// Needs at least one point, as the sum is divided by the count. (0, 0) and (10, 20) give (5, 10).
Vector2 Centroid(std::span<const Vector2> points) {
    Vector2 sum;
    for (Vector2 point : points) sum += point;
    return sum / static_cast<float>(points.size());
}

TapRecord::TapRecord(int tapCount, Pointer pointer, Vector2 startPosition, Vector2 position)
    : startPosition(startPosition),
      position(position),
      tapCount(tapCount),
      fingerPositions{position},
      isMouse(pointer.isMouse),
      fingerId(pointer.id),
      fingerIds{pointer.id} {}

TapRecord::TapRecord(int tapCount, int fingerCount, std::vector<Vector2> positions, std::vector<int> ids)
    : startPosition(Centroid(positions)),
      position(startPosition),
      tapCount(tapCount),
      fingerCount(fingerCount),
      fingerPositions(std::move(positions)),
      fingerIds(std::move(ids)) {}

HoldRecord::HoldRecord(Pointer pointer, Vector2 position)
    : position(position),
      fingerPositions{position},
      isMouse(pointer.isMouse),
      fingerId(pointer.id),
      fingerIds{pointer.id} {}

// The centroid and the count are read before the moves empty the vectors.
HoldRecord::HoldRecord(std::vector<Vector2> positions, std::vector<int> ids)
    : position(Centroid(positions)),
      fingerCount(static_cast<int>(ids.size())),
      fingerPositions(std::move(positions)),
      fingerIds(std::move(ids)) {}

// A swipe of no duration gets speed 0 instead of a division by zero; 300 pixels in 0.5 seconds
// give 600.
SwipeRecord::SwipeRecord(Pointer pointer, Vector2 startPosition, Vector2 endPosition, float startTime)
    : startPosition(startPosition),
      endPosition(endPosition),
      delta(endPosition - startPosition),
      angle(GestureHub::AngleOf(delta)),
      duration(Time::Now() - startTime),
      speed(duration > 0 ? delta.Length() / duration : 0),
      fingerId(pointer.id),
      isMouse(pointer.isMouse) {}

}  // namespace cinder
