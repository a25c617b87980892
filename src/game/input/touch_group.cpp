#include "game/input/touch_group.h"

#include <algorithm>

#include "game/input/gesture_hub.h"
#include "game/input/tap_recognizer.h"
#include "platform/engine/clock.h"

namespace cinder {
namespace {

/// Fingers that land, or lift, within this time do so together.
constexpr float kTogetherSeconds = 0.075f;
/// How much longer than one finger a group may take over a tap.
constexpr float kExtraTapSeconds = 0.1f;

}  // namespace

TouchGroup::TouchGroup(TapRecognizer& recognizer, const Touch& first) : recognizer(recognizer), startTime(Time::Now()) {
    Join(first);
    run = recognizer.StartRoutine(Run());
}

float TouchGroup::Age() const { return Time::Now() - startTime; }

// An id that the group holds already was reused after a lift: taking it would count one finger tapping twice as a
// two-finger group, a plainly wrong result.
bool TouchGroup::Accepts(const Touch& touch, float maxSpread) const {
    return std::ranges::all_of(fingerIds, [&](int id) {
        return id != touch.fingerId &&
               Distance(GestureHub::GetTouchByFingerId(id).position, touch.position) <= maxSpread;
    });
}

void TouchGroup::Join(const Touch& touch) {
    fingerIds.push_back(touch.fingerId);
    positions.push_back(touch.position);
}

Routine TouchGroup::Run() {
    HoldCharge charge(recognizer.charge);
    co_yield Seconds{kTogetherSeconds};
    if (fingerIds.size() < 2) co_return;

    const HoldRecord hold(positions, fingerIds);
    const auto allDown = [&] { return std::ssize(fingerIds) >= hold.fingerCount; };
    const auto tap = [&] { return TapRecord(1, hold.fingerCount, positions, hold.fingerIds); };
    bool still = true, longPressRaised = false;
    float firstLiftTime = -1;
    while (still) {
        const bool wereAllDown = allDown();
        std::erase_if(fingerIds, [&](int id) {
            const Touch touch = GestureHub::GetTouchByFingerId(id);
            if (touch.phase == TouchPhase::Moved) still = false;
            return touch.position == Vector2{};
        });
        if (wereAllDown && !allDown()) firstLiftTime = Time::Now();

        charge.Step(hold);
        if (!longPressRaised && Age() > recognizer.longPressTime && allDown()) {
            longPressRaised = true;
            GestureHub::RaiseLongPress(tap());
        }

        if (fingerIds.empty()) {
            if (firstLiftTime - startTime < recognizer.maxTapTime + kExtraTapSeconds) recognizer.GroupTap(tap());
            break;
        }
        if (!allDown() && Time::Now() - firstLiftTime > kTogetherSeconds) break;
        co_yield kNextFrame;
    }
    charge.End(hold);
}

}  // namespace cinder
