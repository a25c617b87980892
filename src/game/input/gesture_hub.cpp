/*
 * Sorts reported gestures by finger count and raises the matching events of the shared
 * `Gestures()` set. Where a gesture has a two-finger event, that comes before the general
 * multi-finger one. Only taps can be held back: with a hub registered and `delayTaps` on, `Tap`
 * and `MultiTap` wait until the count reaches `maxTapCount` or the wait runs out, and a continuing
 * tap replaces the one before. The raising methods are static, so without a hub they still work
 * and report taps at once.
 */
#include "game/input/gesture_hub.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/prelude.h"

namespace cinder {
namespace {

struct SceneHub final : Service {
    Ref<GestureHub> instance;
};

template <class Record>
void Route(const Record& record, const GestureEvent<Record>& oneFinger, const GestureEvent<Record>& multiFinger) {
    (record.fingerCount < 2 ? oneFinger : multiFinger).Raise(record);
}

void ReportTap(const TapRecord& tap) { (tap.fingerCount == 1 ? Gestures().Tap : Gestures().MultiTap).Raise(tap); }

// Tap 2 of finger 0 continues tap 1 of finger 0, but not tap 1 of finger 1 or of mouse button 0.
bool Continues(const TapRecord& tap, const TapRecord& earlier) {
    return tap.tapCount == earlier.tapCount + 1 && tap.fingerCount == earlier.fingerCount &&
           tap.fingerId == earlier.fingerId && tap.isMouse == earlier.isMouse;
}

}  // namespace

GestureEvents& Gestures() { return Shared<GestureEvents>(); }

void GestureHub::Describe(ScriptType<GestureHub>& type) {
    type.Field("delayTaps", &GestureHub::delayTaps);
    type.Field("maxTapCount", &GestureHub::maxTapCount);
    type.Field("tapInterval", &GestureHub::tapInterval);
    type.On(msg::Awake, &GestureHub::Awake);
}

void GestureHub::Awake() { Shared<SceneHub>().instance = this; }

void GestureHub::DelayTaps(int maxTapCount, float tapInterval) {
    const Ref<GestureHub> hub = Shared<SceneHub>().instance;
    if (!hub) return;
    hub->delayTaps = true;
    hub->maxTapCount = maxTapCount;
    hub->tapInterval = tapInterval;
}

void GestureHub::RaiseTap(const TapRecord& tap) {
    const GestureEvents& events = Gestures();
    // These four never wait: even with the delay on, a double tap raises `SingleTap` for its first
    // tap and `DoubleTap` for its second.
    if (tap.fingerCount == 1 && tap.tapCount == 1) events.SingleTap.Raise(tap.position);
    if (tap.fingerCount == 1 && tap.tapCount == 2) events.DoubleTap.Raise(tap.position);
    if (tap.fingerCount == 2 && tap.tapCount == 1) events.TwoFingerSingleTap.Raise(tap.position);
    if (tap.fingerCount == 2 && tap.tapCount == 2) events.TwoFingerDoubleTap.Raise(tap.position);

    const Ref<GestureHub> hub = Shared<SceneHub>().instance;
    if (hub && hub->delayTaps)
        hub->QueueTap(tap);
    else
        ReportTap(tap);
}

// Each sequence reports its last tap, once: a tap replaces only the one it continues. One count shared by all
// sequences would swallow every later lone tap once a sequence had been broken off.
void GestureHub::QueueTap(const TapRecord& tap) {
    // Entries whose wait has ended or been stopped stay in the list until the next tap clears them
    // here.
    std::erase_if(heldTaps, [](const HeldTap& held) { return !held.wait.IsRunning(); });
    // Searched from the back, so that the newest matching tap is replaced. Stopping its wait keeps
    // it from being reported as well.
    const auto replaced =
        std::find_if(heldTaps.rbegin(), heldTaps.rend(), [&](const HeldTap& held) { return Continues(tap, held.tap); });
    if (replaced != heldTaps.rend()) replaced->wait.Stop();

    if (tap.tapCount == maxTapCount)
        ReportTap(tap);
    else
        heldTaps.push_back({tap, StartRoutine(TapWait(tap))});
}

// Takes the tap by value, as the run outlives the caller's record. With the default settings a
// first tap is reported after 0.35 * 2 = 0.7 seconds, unless a second one stops the wait.
Routine GestureHub::TapWait(TapRecord tap) {
    co_yield Seconds{tapInterval * static_cast<float>(maxTapCount)};
    ReportTap(tap);
}

void GestureHub::RaiseLongPress(const TapRecord& press) {
    if (press.fingerCount == 2) Gestures().TwoFingerLongPress.Raise(press.position);
    Route(press, Gestures().LongPress, Gestures().MultiLongPress);
}

void GestureHub::RaiseChargeStart(const HoldRecord& hold) {
    Route(hold, Gestures().ChargeStart, Gestures().MultiChargeStart);
}

void GestureHub::RaiseCharging(const HoldRecord& hold) {
    if (hold.fingerCount == 2) Gestures().TwoFingerCharging.Raise(hold);
    Route(hold, Gestures().Charging, Gestures().MultiCharging);
}

void GestureHub::RaiseChargeEnd(const HoldRecord& hold) {
    if (hold.fingerCount == 2) Gestures().TwoFingerChargeEnd.Raise(hold);
    Route(hold, Gestures().ChargeEnd, Gestures().MultiChargeEnd);
}

void GestureHub::RaiseDragStart(const DragRecord& drag) {
    Route(drag, Gestures().DragStart, Gestures().MultiDragStart);
}

void GestureHub::RaiseDrag(const DragRecord& drag) {
    if (drag.fingerCount == 2) Gestures().TwoFingerDrag.Raise(drag);
    Route(drag, Gestures().Drag, Gestures().MultiDrag);
}

void GestureHub::RaiseDragEnd(const DragRecord& drag) {
    if (drag.fingerCount == 2) Gestures().TwoFingerDragEnd.Raise(drag.position);
    Route(drag, Gestures().DragEnd, Gestures().MultiDragEnd);
}

Touch GestureHub::GetTouchByFingerId(int fingerId) {
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == fingerId) return touch;
    return {.tapCount = 0};
}

float GestureHub::AngleOf(Vector2 direction) {
    const float x = direction.x, y = direction.y;
    // Settling the axes first also keeps a zero vector, which gets 0, from being divided by its
    // length.
    if (x == 0) return y > 0 ? 90 : y < 0 ? 270 : 0;
    if (y == 0) return x > 0 ? 0 : 180;
    // The arcsine covers only -90 to 90, so the signs pick the quadrant: (-1, 1) gives 180 - 45 =
    // 135, (-1, -1) gives 180 + 45 = 225 and (1, -1) gives 360 - 45 = 315.
    const float a = std::asin(y / std::sqrt(x * x + y * y)) * kDegreesPerRadian;
    return x < 0 ? 180 - a : y > 0 ? a : 360 + a;
}

Vector2 GestureHub::ScreenToResolution(Vector2 point, Vector2 resolution) {
    return {std::trunc(point.x * resolution.x / static_cast<float>(Screen::Width())),
            std::trunc(point.y * resolution.y / static_cast<float>(Screen::Height()))};
}

}  // namespace cinder
