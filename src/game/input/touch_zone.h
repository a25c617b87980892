#pragma once

#include "platform/engine/input.h"
#include "platform/engine/script.h"

namespace cinder {

class Camera;
class Reader;

inline constexpr int kNoFinger = -1;

/// The direction of a movement on the screen, in degrees clockwise from straight up, from -180 to 180.
float ScreenAngle(Vector2 offset);
/// True past any edge. A point on a far edge is neither beyond the zone nor contained in it.
bool IsBeyond(Rect zone, Vector2 point);

/// A screen rectangle spanned by three objects of the HUD, so that it follows the layout.
struct MarkedArea {
    void Read(Reader& reader);
    /// Keeps the HUD's camera from now on, so that a scene without one fails here rather than at the first touch.
    void FindCamera();
    Rect OnScreen() const;

    Ref<GameObject> top, bottomLeft, right;
    Ref<Camera> camera;
};

/// A screen rectangle that fires once for each stay of a finger in it.
class TouchZone {
public:
    void Read(Reader& reader);

    /// Says whether this touch fires the zone.
    bool Enter(const Touch& touch);
    /// Lets go if this is the holding finger, and it has lifted or left.
    void Leave(const Touch& touch);
    void Reset() { fingerId = kNoFinger; }
    bool IsHeld() const { return fingerId != kNoFinger; }

private:
    Rect area;
    int fingerId = kNoFinger;
};

}  // namespace cinder
