#pragma once

#include "platform/engine/name.h"

// The Beacon, the great lamp of the hall of hours: it sweeps the floor with its beam, and fights with four iron arms.
namespace cinder {

NAMES(prefab, EnemyUnit07, BeaconWarningMarker, BeaconArmImpact);

// What the stage's scene and cut-scenes tell the lamp.
NAMES(msg, ShowPoseA, ShowPoseB, ShowPoseC, StopBeam, ResetBeam, StartBodyLoop, HideDeployRenderers, OpenSequenceA,
      OpenSequenceB, DeployPartsA, DeployPartsB, DeploySequence, DeployAll, ActivateParts, BeamAttack);
NAMES(msg, SetBeamAlpha);  // the glow's tween
// An arm's attacks; each clip bears its routine's name.
NAMES(msg, LimbStrikeRoutine, LimbGrabRoutine);
NAMES(msg, LimbDefeatedMessage);  // to the stage, which must hear it

NAMES(clip, BeaconClipLoop, BeaconClipFlourish, BeaconClipPartA, BeaconClipPartB, BeaconClipOpenLoop,
      BeaconClipSweepLeft, BeaconClipSweepRight, BeaconClipEmitterRest, BeaconClipEmitterFire);
NAMES(clip, LimbClipIdle, LimbClipFlinch, LimbClipWreck);
// The claw's two looks.
NAMES(object, LimbClawBone);

NAMES(sound, BeaconSoundCue, BeaconSoundCharge, BeaconSoundFire, BeaconSoundBeamLoop, BeaconSoundDeploy,
      BeaconSoundEntrance);
NAMES(sound, LimbSoundSwing, LimbSoundImpact, LimbSoundHitA, LimbSoundHitB, LimbSoundHitC, LimbSoundHitD,
      LimbSoundDefeatA, LimbSoundDefeatB, LimbSoundDefeatC);

}  // namespace cinder
