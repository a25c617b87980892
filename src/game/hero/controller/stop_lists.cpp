/*
 * Turns a mask of `stop` bits into the end of the hero's named routines. `CancelActions` calls
 * `Interrupt`, which calls `Stop`, so one walk over the table serves all three. `Stop` also puts
 * right the state that the motor, dodge and figure parts hold for those routines, since a routine
 * cut short cannot do it.
 */
#include "game/hero/controller/hero_parts.h"

namespace cinder {
namespace {

struct Entry {
    unsigned bit;
    Message routine;
};
// A bit may have several rows: `kGroundSkills` ends three routines. `kPutAway` has none, as `Stop`
// ends it through the figure.
constexpr Entry kRoutines[] = {
    {stop::kStep1, msg::ComboStepRoutine01},
    {stop::kStep2, msg::ComboStepRoutine02},
    {stop::kStep3, msg::ComboStepRoutine03},
    {stop::kStep4, msg::ComboStepRoutine04},
    {stop::kLauncher, msg::ComboStepRoutine05},
    {stop::kFollowThrough, msg::ComboStepRoutine06},
    {stop::kHeavy, msg::ComboStepRoutine07},
    {stop::kStabs, msg::ComboStepRoutine08},
    {stop::kHeavyAfterDive, msg::ComboStepRoutine09},
    {stop::kStabSweeps, msg::HeroStabsRoutine},
    {stop::kSpinCharge, msg::HeroSpinChargeRoutine},
    {stop::kSpin, msg::HeroSpinRoutine},
    {stop::kSpinSweeps, msg::ChainRoutineB},
    {stop::kGroundSkills, msg::GroundSkillSequence},
    {stop::kGroundSkills, msg::SkillPressSequence},
    {stop::kGroundSkills, msg::SkillReleaseSequence},
    {stop::kAirSkills, msg::AirSkillSequence},
    {stop::kAirSkills, msg::AirFollowSequenceA},
    {stop::kAirSkills, msg::AirFollowSequenceB},
    {stop::kAirSkills, msg::ChargeFollowSequence},
    {stop::kAirWheel, msg::HeroAirWheelRoutine},
    {stop::kAirWheel, msg::ActionRoutine46},
    {stop::kHover, msg::HeroHoverRoutine},
    {stop::kDive, msg::HeroDiveRoutine},
    {stop::kLanding, msg::LandingSequence},
    {stop::kDodge, msg::HeroDodgeRoutine},
    {stop::kDodgeCover, msg::SkillFollowSequence},
    {stop::kDashBlock, msg::HitReactionSequence},
};

}  // namespace

void StopLists::Stop(unsigned routines) {
    // Asked before the loop, which stops this routine too; asked after it, the cover would not be
    // ended.
    if (routines & stop::kDodgeCover && hero.IsRunning(msg::SkillFollowSequence)) parts.dodge.EndCover();
    for (const Entry& entry : kRoutines)
        if (routines & entry.bit) hero.StopRoutine(entry.routine);
    // Stopped, the routines that raise these would leave the jump and the dodge blocked till the next blow, or the hero
    // hanging in the air (a plainly wrong result).
    if (routines & stop::kDashBlock) hero.dashBlock = false;
    if (routines & stop::kHover) parts.motor.hovering = false;
    if (routines & stop::kPutAway) parts.figure.CancelPutAway();
}

// The mask limits only the routines: the aura and the whirlwind end even with a mask of 0.
void StopLists::Interrupt(unsigned routines) {
    parts.skills.EndChannel();
    Stop(routines);
    parts.spin.DropEffect();
}

// `kEverything` holds every single bit of the enum, so each row of the table matches and each flag
// in `Stop` is lowered.
void StopLists::CancelActions() {
    parts.motor.DropAirState();
    parts.input.ClearQueue();
    Interrupt(stop::kEverything);
}

}  // namespace cinder
