#pragma once

#include "game/input/gesture_records.h"

namespace cinder {

/// What a full charge does: end, stay full until the release, end and charge anew, or swing between 1 and 0.
enum class ChargeMode { End, Hold, Repeat, Swing };
constexpr const char* EnumNames(ChargeMode) { return "End Hold Repeat Swing"; }

struct ChargeRules {
    ChargeMode mode = ChargeMode::End;
    float delay = 0.15f;  ///< Held this long, a press starts to charge.
    float duration = 2;   ///< From level 0 to 1, the delay included.
};

/// The level that grows while a finger or a group is held. It raises the charge events with the records it is given.
class HoldCharge {
public:
    /// The press begins now. The rules must outlive it.
    explicit HoldCharge(const ChargeRules& rules);

    bool IsCharging() const { return state == State::Charging; }
    void Step(HoldRecord hold);
    /// Ends a charge that has not reported its end. If the press goes on, the next step resumes at the same level.
    void End(HoldRecord hold);

private:
    enum class State { Idle, Charging, Full };

    float Level() const;
    void Fill(const HoldRecord& hold);

    const ChargeRules& rules;
    State state = State::Idle;
    bool falling = false;
    float referenceTime;
};

}  // namespace cinder
