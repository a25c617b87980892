#include "game/input/hold_charge.h"

#include <limits>

#include "game/input/gesture_hub.h"
#include "platform/engine/clock.h"

namespace cinder {

HoldCharge::HoldCharge(const ChargeRules& rules) : rules(rules), referenceTime(Time::Now()) {}

float HoldCharge::Level() const {
    const float progress = (Time::Now() - referenceTime) / rules.duration;
    return Clamp01(falling ? 1 - progress : progress);
}

void HoldCharge::Step(HoldRecord hold) {
    hold.value = Level();
    if (state == State::Idle && Time::Now() - referenceTime > rules.delay) {
        state = State::Charging;
        GestureHub::RaiseChargeStart(hold);
    } else if (state == State::Charging && rules.mode == ChargeMode::Swing) {
        // Only the far end turns it: turning at either end would flip it between full and empty every frame while time
        // stands still, a plainly wrong result.
        if (hold.value == (falling ? 0 : 1)) {
            falling = !falling;
            referenceTime = Time::Now();
        }
        GestureHub::RaiseCharging(hold);
    } else if (state == State::Charging) {
        if (hold.value < 1)
            GestureHub::RaiseCharging(hold);
        else
            Fill(hold);
    }
}

void HoldCharge::Fill(const HoldRecord& hold) {
    // A mode sent from outside the four does nothing at full: the press goes on charging until it lets go.
    if (rules.mode > ChargeMode::Swing || rules.mode < ChargeMode::End) return;
    state = rules.mode == ChargeMode::Repeat ? State::Idle : State::Full;
    if (rules.mode == ChargeMode::Repeat) referenceTime = Time::Now();
    // A charge that has ended reads 0 from now on, should another mode take the press over.
    if (rules.mode == ChargeMode::End) referenceTime = std::numeric_limits<float>::infinity();
    if (rules.mode == ChargeMode::Hold)
        GestureHub::RaiseCharging(hold);
    else
        GestureHub::RaiseChargeEnd(hold);
}

void HoldCharge::End(HoldRecord hold) {
    if (state == State::Idle || (state == State::Full && rules.mode == ChargeMode::End)) return;
    state = State::Idle;
    hold.value = Level();
    GestureHub::RaiseChargeEnd(hold);
}

}  // namespace cinder
