#pragma once

#include <array>
#include <list>

#include "game/input/hold_charge.h"
#include "game/input/pointer_trackers.h"
#include "game/input/touch_group.h"
#include "platform/engine/script.h"

namespace cinder {

NAMES(msg, SetChargeMode);

/// Recognises taps, long presses and charges: of every finger alone, and of fingers that land together.
class TapRecognizer final : public Script {
public:
    static void Describe(ScriptType<TapRecognizer>& type);

    /// Counts a group's tap into its sequence and raises it.
    void GroupTap(TapRecord tap);

    float maxTapTime = 0.2f, longPressTime = 0.8f;
    ChargeRules charge;

private:
    /// One sequence of taps.
    struct TapSlot {
        int tapCount = 0;
        float lastTapTime = -1;
        Vector2 lastTapPosition;
        int fingerCount = 0;  ///< 0 while the slot is free.
    };

    void Start();
    void Update();
    void ForgetLapsed();
    void RemoveFinishedGroups();
    void JoinTouchGroup(int fingerId);
    Routine TrackPress(Pointer pointer);
    void PointerTap(Pointer pointer, Vector2 start, Vector2 release);
    bool IsNear(const TapSlot& slot, Vector2 point) const;
    void CountTap(TapSlot& slot, TapRecord tap);

    bool configureHub = false;  ///< Makes the hub hold taps back until their sequence is complete.
    int maxTapMovement = 5, maxTaps = 2;
    float multiTapInterval = 0.35f, multiTapDistance = 20;
    float maxGroupSpread = 200;

    PointerTrackers trackers;
    std::array<TapSlot, 5> groupSlots, fingerSlots;
    std::array<TapSlot, 2> mouseSlots;
    std::list<TouchGroup> groups;  ///< A list, because their runs point into it.
};

}  // namespace cinder
