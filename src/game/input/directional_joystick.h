#pragma once

#include "game/input/touch_zone.h"

namespace cinder {

/// The eight-way on-screen stick, on the object tagged `HudControlsTag`. `stickEnabled` gates every other control too.
class DirectionalJoystick final : public Script {
public:
    static void Describe(ScriptType<DirectionalJoystick>& type);

    void Enable() { stickEnabled = true; }
    void Disable();
    void ResetDirection();
    /// The screen point about which a finger's angle is measured, as of the last reading.
    Vector2 Center() const { return stickRect.Center(); }
    bool IsHeld() const { return fingerId != kNoFinger; }

    float dirX = 0, dirY = 0;  ///< Each -1, 0 or 1.
    float angle = 0;           ///< Degrees clockwise from straight up; kept after the finger lifts.
    bool stickEnabled = false;

private:
    void Start();
    void ReadTouch();
    void TurnKnob();
    void ReadTouches();
    void ReadMouse();
    void PointAt(Vector2 position);

    bool useMouse = false, horizontalOnly = false;
    float knobTurnRate = 9;
    MarkedArea markers;
    Rect stickRect, touchZone;
    int fingerId = kNoFinger;
    Ref<GameObject> heroObject;
};

}  // namespace cinder
