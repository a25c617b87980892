#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Sets of the hero's named routines, and the sets that each interruption ends.
namespace stop {
enum : unsigned {
    kStep1 = 1 << 0,
    kStep2 = 1 << 1,
    kStep3 = 1 << 2,
    kStep4 = 1 << 3,
    kLauncher = 1 << 4,
    kFollowThrough = 1 << 5,
    kHeavy = 1 << 6,
    kStabs = 1 << 7,
    kHeavyAfterDive = 1 << 8,
    kStabSweeps = 1 << 9,
    kSpinCharge = 1 << 10,
    kSpin = 1 << 11,
    kSpinSweeps = 1 << 12,
    kGroundSkills = 1 << 13,
    kAirSkills = 1 << 14,
    kAirWheel = 1 << 15,
    kHover = 1 << 16,
    kDive = 1 << 17,
    kLanding = 1 << 18,
    kDodge = 1 << 19,
    kDodgeCover = 1 << 20,
    kDashBlock = 1 << 21,
    kPutAway = 1 << 22,

    kCombo = kStep1 | kStep2 | kStep3 | kStep4,
    kThrusts = kHeavy | kStabs | kHeavyAfterDive,
    /// What nearly every interruption ends.
    kAttacks = kCombo | kThrusts | kLauncher | kFollowThrough | kStabSweeps | kSpinSweeps | kGroundSkills | kAirWheel,

    kOnHit = kAttacks | kDodge | kDive | kAirSkills | kHover | kLanding | kSpinCharge | kSpin,
    kOnJump = kOnHit | kDashBlock,
    kOnDodge = (kOnJump & ~kDodge) | kPutAway,
    kOnAirMove = kAttacks | kDashBlock | kHover | kSpinCharge | kSpin | kLanding | kPutAway,
    kOnLanding = kAttacks | kDashBlock | kHover | kDive | kAirSkills,
    kEverything = kOnJump | kDodgeCover | kPutAway,
};
}  // namespace stop

/// Ends routines, and lowers the flags that they would have lowered themselves.
class StopLists : public HeroPart {
public:
    using HeroPart::HeroPart;

    void Stop(unsigned routines);
    /// Also ends a channelled aura and the spin's whirlwind.
    void Interrupt(unsigned routines);
    /// Clears the way for a finisher or a special move.
    void CancelActions();
};

}  // namespace cinder
