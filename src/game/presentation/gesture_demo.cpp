/*
 * Subscribes one script to the shared gesture events at Start and then only reacts to them, with
 * no update step of its own. Drag, twist and pinch records change the object's transform, while
 * the other gestures become lines of debug text. The script keeps no fields: the transform itself
 * holds the result so far.
 */
#include <cmath>

#include "game/input/gesture_debug_text.h"
#include "game/input/gesture_hub.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Lets its object be dragged, pinched and twisted, and names the other gestures in the log. A unit is a pixel.
class GestureDemo final : public Script {
public:
    static void Describe(ScriptType<GestureDemo>& type) { type.On(msg::Start, &GestureDemo::Start); }

private:
    static constexpr float kPixelsPerSize = 200, kSmallest = 0.5f, kLargest = 3;

    void Start() {
        GestureEvents& events = Gestures();
        // Each pair shares one handler, so one finger and several behave alike; the tap and long
        // press texts tell them apart by fingerCount.
        for (auto* event : {&events.Drag, &events.MultiDrag}) event->Add(this, &GestureDemo::Move);
        for (auto* event : {&events.Tap, &events.MultiTap}) event->Add(this, &GestureDemo::LogTap);
        for (auto* event : {&events.LongPress, &events.MultiLongPress}) event->Add(this, &GestureDemo::LogLongPress);
        for (auto* event : {&events.Charging, &events.MultiCharging}) event->Add(this, &GestureDemo::ShowCharge);
        events.Swipe.Add(this, &GestureDemo::LogSwipe);
        events.Pinch.Add(this, &GestureDemo::Resize);
        events.Twist.Add(this, &GestureDemo::Turn);
    }

    // World space keeps the drag along the same axes after Turn has rotated the object.
    void Move(const DragRecord& drag) { Translate({drag.delta.x, drag.delta.y, 0}, Space::World); }
    void Turn(const TwistRecord& twist) { Rotate({0, 0, -twist.delta}); }
    // Works from the current x scale and writes it to all axes. From scale 1, a delta of 50 gives
    // 0.75, and -500 would give 3.5 but stops at 3.
    void Resize(const PinchRecord& pinch) {
        SetLocalScale(kOne * Clamp(LocalScale().x - pinch.delta / kPixelsPerSize, kSmallest, kLargest));
    }

    void LogTap(const TapRecord& tap) { GestureDebugText::Log(Concat(tap.fingerCount, "-finger tap x", tap.tapCount)); }
    void LogLongPress(const TapRecord& press) {
        GestureDebugText::Log(Concat(press.fingerCount, "-finger long press"));
    }
    void LogSwipe(const SwipeRecord& swipe) {
        GestureDebugText::Log(Concat("Swipe at ", std::lround(swipe.angle), "°"));
    }
    void ShowCharge(const HoldRecord& hold) {
        GestureDebugText::LogSecond(Concat("Charge ", std::lround(hold.value * 100), "%"));
    }
};

}  // namespace

void RegisterGestureDemo(ScriptRegistry& registry) { registry.Add<GestureDemo>(); }

}  // namespace cinder
