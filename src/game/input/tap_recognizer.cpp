/*
 * Turns presses into taps, long presses and charges. Update offers each new finger to a touch
 * group and starts a TrackPress routine for each new pointer; a press that was short and still
 * goes on to PointerTap, while a group reports through GroupTap. Both paths meet in CountTap,
 * which numbers the tap within its sequence and raises it through the hub. The slots hold those
 * sequences between presses, until ForgetLapsed clears them.
 */
#include "game/input/tap_recognizer.h"

#include <algorithm>

#include "game/input/gesture_hub.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kChargeCancelDistance = 10;
/// The part of `maxTapTime` during which more fingers may join a group.
constexpr float kJoinShare = 0.5f;

}  // namespace

void TapRecognizer::Describe(ScriptType<TapRecognizer>& type) {
    type.Field("configureHub", &TapRecognizer::configureHub);
    type.Field("maxTapMovement", &TapRecognizer::maxTapMovement);
    type.Field("maxTapTime", &TapRecognizer::maxTapTime);
    type.Field("longPressTime", &TapRecognizer::longPressTime);
    type.Field("multiTapInterval", &TapRecognizer::multiTapInterval);
    type.Field("multiTapDistance", &TapRecognizer::multiTapDistance);
    type.Field("maxTaps", &TapRecognizer::maxTaps);
    // The charge settings sit inside `charge`, where a plain member pointer cannot reach, so
    // accessors hand out references to them.
    type.Field(
        "chargeMode", [](TapRecognizer & self) -> auto& { return self.charge.mode; });
    type.Field(
        "chargeDelay", [](TapRecognizer & self) -> auto& { return self.charge.delay; });
    type.Field(
        "chargeDuration", [](TapRecognizer & self) -> auto& { return self.charge.duration; });
    type.Field("maxGroupSpread", &TapRecognizer::maxGroupSpread);
    type.On(msg::Start, &TapRecognizer::Start);
    type.On(msg::Update, &TapRecognizer::Update);
    type.On(msg::AfterUpdate, &TapRecognizer::ForgetLapsed);
    type.On(msg::SetChargeMode,
            [](TapRecognizer& self, int mode) { self.charge.mode = static_cast<ChargeMode>(mode); });
}

void TapRecognizer::Start() {
    if (configureHub) GestureHub::DelayTaps(maxTaps, multiTapInterval);
}

void TapRecognizer::Update() {
    // One slot for each tracked button: the two slots limit tracking to buttons 0 and 1, so a
    // button's id always fits as an index.
    for (Pointer pointer : trackers.Untracked(static_cast<int>(mouseSlots.size()))) {
        if (!pointer.isMouse) JoinTouchGroup(pointer.id);
        trackers.Add(pointer, StartRoutine(TrackPress(pointer)));
    }
}

void TapRecognizer::ForgetLapsed() {
    // A lapsed slot is cleared whole, even one that reached the most taps, so group slots come free again.
    const auto expire = [this](std::span<TapSlot> slots) {
        // With the default interval of 0.35 s, a tap at 10 s is forgotten once the clock passes
        // 10.35 s.
        for (TapSlot& slot : slots)
            if (slot.lastTapTime + multiTapInterval < Time::Now()) slot = {};
    };
    expire(mouseSlots);
    expire(fingerSlots);
    expire(groupSlots);
    RemoveFinishedGroups();
}

void TapRecognizer::RemoveFinishedGroups() {
    // Only a group whose run has ended may go, as the run works on the group's own members.
    groups.remove_if([](const TouchGroup& group) { return group.IsFinished(); });
}

void TapRecognizer::JoinTouchGroup(int fingerId) {
    const Touch touch = GestureHub::GetTouchByFingerId(fingerId);
    // By default a group takes fingers while it is younger than 0.2 * 0.5 = 0.1 s. A finger that
    // none accepts founds its own, even if it stays alone.
    for (TouchGroup& group : groups)
        if (group.Age() < maxTapTime * kJoinShare && group.Accepts(touch, maxGroupSpread)) return group.Join(touch);
    groups.emplace_back(*this, touch);
}

Routine TapRecognizer::TrackPress(Pointer pointer) {
    std::optional<PointerSample> sample = SampleAtPress(pointer);
    const float pressTime = Time::Now();
    const Vector2 start = sample->position;
    Vector2 last = start, chargeAnchor = start;
    HoldCharge held(charge);
    bool longPressRaised = false;
    const auto stayed = [&] { return Distance(start, last) < static_cast<float>(maxTapMovement); };

    while (sample) {
        const Vector2 point = sample->position;
        // The anchor follows the pointer until charging begins, so earlier movement does not count
        // towards the cancel distance.
        if (!held.IsCharging()) chargeAnchor = point;
        // `last` is still the previous sample here: a charge broken by movement ends at the point
        // before the jump, and the long press below is judged by that point too.
        if (Distance(chargeAnchor, point) > kChargeCancelDistance)
            held.End({pointer, last});
        else
            held.Step({pointer, point});

        if (!longPressRaised && Time::Now() - pressTime > longPressTime && stayed()) {
            longPressRaised = true;
            GestureHub::RaiseLongPress({1, pointer, point, point});
        }
        last = point;
        co_yield kNextFrame;
        sample = SampleWhileHeld(pointer);
    }
    // Only the final distance from the start counts, so a finger that strays and comes back in
    // time still taps.
    if (Time::Now() - pressTime <= maxTapTime && stayed()) PointerTap(pointer, start, last);
    held.End({pointer, last});
}

bool TapRecognizer::IsNear(const TapSlot& slot, Vector2 point) const {
    return Distance(slot.lastTapPosition, point) < multiTapDistance;
}

void TapRecognizer::PointerTap(Pointer pointer, Vector2 start, Vector2 release) {
    const std::span<TapSlot> slots = pointer.isMouse ? std::span<TapSlot>(mouseSlots) : fingerSlots;
    // Finger ids from 5 up have no slot, and their single taps are dropped.
    if (pointer.id < std::ssize(slots)) CountTap(slots[pointer.id], {1, pointer, start, release});
}

void TapRecognizer::GroupTap(TapRecord tap) {
    auto slot = std::ranges::find_if(groupSlots, [&](const TapSlot& candidate) {
        return candidate.fingerCount == tap.fingerCount && IsNear(candidate, tap.position);
    });
    // A free slot is the oldest of all.
    if (slot == groupSlots.end()) slot = std::ranges::min_element(groupSlots, {}, &TapSlot::lastTapTime);
    CountTap(*slot, std::move(tap));
}

void TapRecognizer::CountTap(TapSlot& slot, TapRecord tap) {
    const bool continues = slot.fingerCount == tap.fingerCount && IsNear(slot, tap.startPosition) &&
                           slot.lastTapTime > Time::Now() - multiTapInterval;
    tap.tapCount = continues ? slot.tapCount + 1 : 1;
    // A full sequence stores 0 so that the next tap begins anew. With two taps at most, quick taps
    // in one place are raised as 1, 2, 1, 2.
    slot = {continues && tap.tapCount >= maxTaps ? 0 : tap.tapCount, Time::Now(), tap.startPosition, tap.fingerCount};
    GestureHub::RaiseTap(tap);
}

}  // namespace cinder
