#pragma once

#include "platform/engine/name.h"

// What directors, cut-scenes and bosses can ask of the hero, besides the walks and blows of "messages.h".
namespace cinder {

NAMES(msg, HeroVictoryMessage, PlayerCueMessage);  // the victory pose begins, and ends
NAMES(msg, FaceLeftMessage, FaceRightMessage, ForceRunAnimOn, ForceRunAnimOff, AutoRunRightOn, AutoRunRightOff,
      FreezeVertical, UnfreezeVertical,
      FollowGround,                 // with an object, whose height becomes the ground's
      ToggleFlagOn, ToggleFlagOff,  // obstacles block the hero, or do not
      ShowAux, HideAux,             // the display on the hero's own object
      ModelShownNoStrike,           // feet raise dust
      ModelHiddenStrike,            // they do not
      ReleaseCaught,                // a snare lets go
      ScaleKnockVelocity,           // with a factor, just after a blow
      FillGauge, LeavePartnerB, LeavePartnerC, LeaveHideout);

// Poses and marks over the head.
NAMES(msg, SpawnSequenceFxA, SpawnSequenceFxB, SpawnSequenceFxC, PlayHurtBackClip, PlayDashClip, PlayRecoverClip,
      PlayGrabbedClip, PlayClipD, StopClipD, PlayClipE, StopClipE, PlayClipJ, StopClipJ, ResumeClipJ, PlayClipPair,
      PlaySoundA, PlaySoundB, PlaySoundC);

NAMES(msg, ActionRoutine01,  // four slash arcs that hurt nobody
      ActionRoutine03,       // with a snare's object: caught, even in a knock-back, and left hanging
      ActionRoutine07,       // the first cut, hitting nothing
      ActionRoutine08,       // rises from a grab
      ActionRoutine14,       // puts the weapon away and reaches up
      ActionRoutine15,       // the same, and takes the stage's prop at once
      ActionRoutine16,       // the same, a moment later
      ActionRoutine20,       // a hop
      ActionRoutine30,       // blown away to the left, to stay down
      ActionRoutine33,       // shows the weapon in a moment
      ActionRoutine40,       // with a holder's object: grabbed, and turned to face it
      ActionRoutine42,       // skids to a stop and stays frozen
      ActionRoutine44,       // seizes the nearest enemy
      ActionRoutine46,       // four sweeps of a third of the sweep damage each
      ChainRoutineA,         // five sweeps to both sides
      ChainRoutineC,         // three
      SlowMotionRoutine);    // a hit-stop

}  // namespace cinder
