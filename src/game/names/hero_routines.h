#pragma once

#include "platform/engine/name.h"

// The routines that the hero starts and stops by name. Nobody else sends these.
namespace cinder {

NAMES(msg, ComboStepRoutine01, ComboStepRoutine02, ComboStepRoutine03, ComboStepRoutine04,  // the plain combo
      ComboStepRoutine05,                                                                   // launcher
      ComboStepRoutine06,  // its two-hit follow-through
      ComboStepRoutine07,  // heavy thrust from rest
      ComboStepRoutine08,  // stabs
      ComboStepRoutine09,  // heavy thrust after a dive
      HeroStabsRoutine, HeroAirWheelRoutine, HeroHoverRoutine, HeroDiveRoutine, LandingSequence);
NAMES(msg, HeroSpinChargeRoutine, HeroSpinRoutine, ChainRoutineB);
NAMES(msg, HeroDodgeRoutine, SkillFollowSequence,  // out of reach during the dodge
      SkillAuraSequence,                           // taps ignored as a dodge or the freeze begins
      HeroFollowUpWindowRoutine);
NAMES(msg, GroundSkillSequence, SkillPressSequence,  // the charged skill from rest, and out of an attack
      AirSkillSequence, AirFollowSequenceA, AirFollowSequenceB, ChargeFollowSequence);
NAMES(msg, HitReactionSequence,  // no jump or dodge just after a hit
      HeroKnockBackRoutine, HeroGetUpRoutine, DeathSequence, HeroBreakFreeRoutine, HeroPutAwayRoutine);
NAMES(msg, SpecialFollowSequenceA, SpecialFollowSequenceB,  // the flash after the first special, and after a blow
      SpecialLoopSequence, PummelSequence);
NAMES(msg, SpecialStepRoutine02, SpecialStepRoutine03);  // the first special's leaping strike, and its closing three
NAMES(msg, LevelUpRoutine);                              // the level-up's aura and sparkle

}  // namespace cinder
