#pragma once

#include "game/input/gesture_event.h"
#include "game/input/gesture_records.h"
#include "platform/engine/input.h"

namespace cinder {

/// Every gesture that a script can listen for: `Gestures().Drag.Add(this, &Map::Pan)`. An event fires only in a scene
/// that carries its recognizer. The plain events are for one finger, `Multi` for two or more.
struct GestureEvents final : Service {
    // TapRecognizer
    GestureEvent<TapRecord> Tap, LongPress, MultiTap, MultiLongPress;
    GestureEvent<Vector2> SingleTap, DoubleTap, TwoFingerSingleTap, TwoFingerDoubleTap, TwoFingerLongPress;
    GestureEvent<HoldRecord> ChargeStart, Charging, ChargeEnd, MultiChargeStart, MultiCharging, MultiChargeEnd;
    GestureEvent<HoldRecord> TwoFingerCharging, TwoFingerChargeEnd;
    // MultiTouchTracker
    GestureEvent<DragRecord> DragStart, Drag, DragEnd, MultiDragStart, MultiDrag, MultiDragEnd, TwoFingerDrag;
    GestureEvent<Vector2> TwoFingerDragEnd;
    // SwipeRecognizer
    GestureEvent<SwipeRecord> SwipeStart, Swiping, SwipeEnd, Swipe;
    // PinchTwistRecognizer
    GestureEvent<PinchRecord> Pinch;
    GestureEvent<TwistRecord> Twist;
    // PointerEventSource
    GestureEvent<Vector2> TouchDown, TouchUp, TouchHeld, MouseDown, MouseUp, MouseHeld;
    GestureEvent<Vector2> RightMouseDown, RightMouseUp, RightMouseHeld;
};

GestureEvents& Gestures();

/// Routes what the recognizers report by its finger count. A scene needs the script itself only to hold `Tap` and
/// `MultiTap` back until their sequence is complete.
class GestureHub final : public Script {
public:
    static void Describe(ScriptType<GestureHub>& type);

    static void RaiseTap(const TapRecord& tap);
    static void RaiseLongPress(const TapRecord& press);
    static void RaiseChargeStart(const HoldRecord& hold);
    static void RaiseCharging(const HoldRecord& hold);
    static void RaiseChargeEnd(const HoldRecord& hold);
    static void RaiseDragStart(const DragRecord& drag);
    static void RaiseDrag(const DragRecord& drag);
    static void RaiseDragEnd(const DragRecord& drag);

    /// Switches `delayTaps` on with these settings, if the scene has a hub.
    static void DelayTaps(int maxTapCount, float tapInterval);

    /// At (0, 0) if the finger is not on the screen.
    static Touch GetTouchByFingerId(int fingerId);
    /// Degrees from +x towards +y, in [0, 360).
    static float AngleOf(Vector2 direction);
    /// The whole pixel that shows a screen point on a display of that size.
    static Vector2 ScreenToResolution(Vector2 point, Vector2 resolution);

private:
    /// The latest tap of a sequence that may still go on.
    struct HeldTap {
        TapRecord tap;
        RunHandle wait;
    };

    void Awake();
    void QueueTap(const TapRecord& tap);
    Routine TapWait(TapRecord tap);

    bool delayTaps = false;
    int maxTapCount = 2;
    float tapInterval = 0.35f;
    std::vector<HeldTap> heldTaps;
};

}  // namespace cinder
