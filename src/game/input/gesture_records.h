#pragma once

#include <span>
#include <vector>

#include "platform/engine/maths.h"

// What the gesture events carry. Points are screen pixels, origin lower left. A mouse button counts as one finger,
// with its number for a `fingerId`; a group of fingers has `fingerId` 0.
namespace cinder {

/// A finger by its id, or a mouse button by its number.
struct Pointer {
    int id = 0;
    bool isMouse = false;

    bool operator==(const Pointer&) const = default;
};

Vector2 Centroid(std::span<const Vector2> points);

/// A tap, or a long press.
struct TapRecord {
    TapRecord(int tapCount, Pointer pointer, Vector2 startPosition, Vector2 position);
    /// A group taps at the centroid of its fingers.
    TapRecord(int tapCount, int fingerCount, std::vector<Vector2> fingerPositions, std::vector<int> fingerIds);

    Vector2 startPosition, position;
    int tapCount;  ///< This tap's number in its sequence, from 1.
    int fingerCount = 1;
    std::vector<Vector2> fingerPositions;
    bool isMouse = false;
    int fingerId = 0;
    std::vector<int> fingerIds;
};

/// A step of a charge.
struct HoldRecord {
    HoldRecord(Pointer pointer, Vector2 position);
    HoldRecord(std::vector<Vector2> fingerPositions, std::vector<int> fingerIds);

    float value = 0;  ///< The charge level, 0 to 1.
    Vector2 position;
    int fingerCount = 1;
    std::vector<Vector2> fingerPositions;
    bool isMouse = false;
    int fingerId = 0;
    std::vector<int> fingerIds;
};

struct DragRecord {
    Vector2 position;
    Vector2 delta;  ///< Since the last move; at the start and the end, since the press.
    int fingerCount = 1;
    bool quick = false;  ///< At the end: the drag was a flick.
    bool isMouse = false;
    int fingerId = 0;
};

struct SwipeRecord {
    SwipeRecord(Pointer pointer, Vector2 startPosition, Vector2 endPosition, float startTime);
    float Length() const { return delta.Length(); }

    Vector2 startPosition, endPosition, delta;
    float angle, duration, speed;
    int fingerId;
    bool isMouse;
};

struct PinchRecord {
    float delta;  ///< Pixels; positive when the fingers close.
    Vector2 finger0, finger1;
};

struct TwistRecord {
    float delta;  ///< Degrees; positive is clockwise.
    Vector2 finger0, finger1;
};

}  // namespace cinder
