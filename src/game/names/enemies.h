#pragma once

#include "platform/engine/name.h"

// What the fighters share, then what each has of its own.
namespace cinder {

// Routines, named so that a hit can stop them.
NAMES(msg, EnemyAttackRoutine, OutOfReachRoutine, EnemyGetUpRoutine, EnemyHoldRoutine, EnemyHoldGuardRoutine,
      EnemyKnockBackRoutine, EnemyFlinchRoutine);
// Orders that a director or a cut-scene may give a fighter.
NAMES(msg, RequestRetarget, RequestRandomTarget, JumpBackX, JumpBackZ, HopBackRoutine, EffectChoiceRoutine,
      TakeTickDamage, SetTargetLost, TurnLeft, TurnRight);
// What another script may ask of the small fry by name; nothing in the game asks it yet.
NAMES(msg, PlayIdle, HideBar, RelayDamageC, RandomCameraShake, FaceTarget, SetGrabState, StartRelaySequence);
NAMES(key, DebugHopKey);

NAMES(object, StatusOverlay, HitDust, BounceDust);
NAMES(object, StepMarker);  // follows a foot: a step sounds as it rises
// The parts that come off when a fighter breaks.
NAMES(object, EnemyBoneDefeatA, EnemyBoneDefeatB);

NAMES(clip, EnemyClipIdle, EnemyClipWalk, EnemyClipRun, EnemyClipDash, EnemyClipJump, EnemyClipLand, EnemyClipWindUpA,
      EnemyClipWindUpB, EnemyClipWindUpC, EnemyClipAttackA, EnemyClipAttackB, EnemyClipAttackC, EnemyClipHurtA,
      EnemyClipHurtB, EnemyClipHurtC, EnemyClipHurtD, EnemyClipRecover, EnemyClipStun, EnemyClipHeldA, EnemyClipHeldB,
      EnemyClipFallA, EnemyClipFallB, EnemyClipGetUp, EnemyClipGetUpEnd, EnemyClipDefeatDown);
NAMES(clip, EnemyClipSpawn);  // an entrance, played as it joins the fight

NAMES(prefab, EnemyPrefabDrop,  // the head that comes off
      EnemyPrefabHold,
      EnemyPrefabEffectE,   // anger
      EnemyPrefabEffectF);  // alarm

NAMES(sound, EnemySoundCryA, EnemySoundCryB, EnemySoundHitA, EnemySoundHitB, EnemySoundHitC, EnemySoundBounce,
      EnemySoundLand, EnemySoundStrike, EnemySoundDropA, EnemySoundDropB, EnemySoundScatter, EnemySoundHold,
      EnemySoundRelease,
      EnemySoundClank,     // metal struck: a blow the warder blocks, every blow on the drummer
      EnemySoundDefeatB);  // the ink spirits' last moan, the signalman's and the drudge's alike

// A fighter that may be left open to the hero's finisher, and plays the victim's part in it.
NAMES(msg, EnemyGuardRoutine, EnemyStaggerRoutine);
// Orders that a finisher may give the fighter it holds.
NAMES(msg, SnapToGround, SetUnguardable, SinkBelowGround, SetFlinching);
NAMES(clip, EnemyClipGuard, FinisherClipHoldA, FinisherClipHoldB, FinisherClipHit, FinisherClipStrike,
      FinisherClipPoseA, FinisherClipPoseB, FinisherClipThrow, FinisherMarkClip);

// The last is looked up as the ironclad starts, and spawned by nothing.
NAMES(prefab, EnemyFighterA, FighterAPrefabBurst, FighterAPrefabSlash, FighterAPrefabUnused);
NAMES(object, FighterABoneHelm, FighterABonePlate, FighterABoneShield);
NAMES(sound, FighterASoundHit, FighterASoundBurst);
NAMES(msg, ArmourStrikeRoutine, CloseInRoutine, ChaseRoutine, FeintRoutine, GuardCounterMessage, ApproachFlank,
      ApproachForFeint, StartThirdStrike, PlaySoftHitSound, CollapseMessage, FighterATauntRoutine);
NAMES(clip, FighterAClipStep, FighterAClipStepArmoured, FighterAClipIdleArmoured, FighterAClipWalkArmoured,
      FighterAClipRunArmoured, FighterAClipDashArmoured, FighterAClipLandArmoured, FighterAClipWindUpArmoured,
      FighterAClipWindUpBArmoured, FighterAClipWindUpCArmoured, FighterAClipAttackAArmoured,
      FighterAClipAttackBArmoured, FighterAClipAttackCArmoured, FighterAClipArmourWindupA, FighterAClipArmourWindupB,
      FighterAClipHoldArmouredA, FighterAClipHoldArmouredB, FighterAClipGuardHit, FighterAClipLandingStrike,
      FighterAClipFeint, FighterAClipFeintEnd, FighterAClipTaunt, FighterAClipTauntArmoured, FighterAClipGloat,
      FighterAClipGloatArmoured);

NAMES(prefab, EnemyFighterB, FighterBPrefabSlashA, FighterBPrefabSlashB);
NAMES(sound, FighterBSoundWindUp, FighterBSoundAttack);

NAMES(prefab, EnemyFighterC);
// It is released, not spawned: whoever releases it finishes setting it up.
NAMES(msg, ApplyStageStats, RegisterMessage, UnregisterMessage, FlinchMessage);

NAMES(prefab, EnemyFighterI, FighterIPrefabMover);
NAMES(msg, FighterIAttackRoutineB, FighterIAttackRoutineC, QuickStrike, PushMessage, DamageGateRoutine);
NAMES(clip, FighterIClipQuickStrike);
NAMES(sound, FighterISoundSwipe, FighterISoundGuard, FighterISoundCollapseA, FighterISoundCollapseB,
      FighterISoundAppear);

NAMES(prefab, BrawlerPrefabStreak, AttackBurstPrefab);
NAMES(prefab, EnemyFighterM, FighterMPrefabSummon, LandingImpact);
NAMES(msg, FighterMStreakAttack, UnitValueMessage, ThrowForceMessage, FighterMPuffDust,
      FighterMDirectedSideStep);  // a hop back that drifts sideways at the speed it is given
NAMES(msg, BrawlerIdleTauntRoutine);
// The volley runs under the name of the streaks it flings.
NAMES(msg, BrawlerPrefabStreak);
NAMES(clip, FighterMClipGrabWindUp, FighterMClipGrab, FighterMClipThrowWindUp, FighterMClipThrow, FighterMClipSummon,
      FighterMClipSummonEnd, FighterMClipStreak, FighterMClipLandStrike, FighterMClipAreaStrike, FighterMClipAdvance,
      FighterMClipStandUp, FighterMClipGloat, FighterMClipIdleA, FighterMClipIdleB);
NAMES(sound, FighterMSoundStrikeA, FighterMSoundStrikeB, FighterMSoundSwing, FighterMSoundAreaStrike, FighterMSoundJump,
      FighterMSoundDefeat, FighterMSoundHurt);
NAMES(prefab, EnemyFighterE);
// A boss's fragment is told where to jump, how long to follow on, where to, and its hit points; or to go.
NAMES(msg, MinionJumpMessage, MinionFollowTimeMessage, MinionFollowMessage, MinionHealthMessage, MinionRecallMessage);
NAMES(clip, FighterEClipJumpA, FighterEClipJumpB, FighterEClipJumpC, FighterEClipDefeat);
NAMES(sound, FighterESoundLand, FighterESoundDefeat, FighterESoundCry);

NAMES(prefab, EnemyFighterF);
NAMES(msg, FighterFGrabRoutine);
NAMES(clip, FighterFClipWindUp, FighterFClipBite, FighterFClipHopA, FighterFClipHopB, FighterFClipHopC,
      FighterFClipHopD, FighterFClipLatched, FighterFClipDefeat, FighterFClipSpawn);
NAMES(sound, FighterFSoundLand, FighterFSoundGnaw, FighterFSoundWindUp, FighterFSoundSwing, FighterFSoundLatch,
      FighterFSoundDefeat);

NAMES(prefab, EnemyFighterG, FighterGPrefabBolt);
NAMES(msg, FighterGShotRoutine);
NAMES(clip, FighterGClipWindUp, FighterGClipStrike, FighterGClipShot, FighterGClipDefeat);
NAMES(sound, FighterGSoundStep, FighterGSoundCry, FighterGSoundCue, FighterGSoundShot, FighterGSoundFall);

NAMES(prefab, EnemyFighterT, FighterTPrefabSlash);
NAMES(msg, FighterTRushRoutine, FighterTRushToPointRoutine, FighterTPoseRoutine, FighterTSwaggerRoutine,
      FighterTMoodsRoutine, FighterTFallBackRoutine,
      FighterTStrikeGroundedStep,  // one step in to strike a grounded target, whatever its layer
      FighterTSideRollStep,        // one step to beside the target, rolling in once there
      FighterTThirdComboRoutine, FighterTSideRoll, FighterTDodgeRollRoutine);
NAMES(clip, FighterTClipRush, FighterTClipStomp, FighterTClipPose, FighterTClipTaunt, FighterTClipSwagger,
      FighterTClipSwaggerEnd);
NAMES(sound, FighterTSoundHurt, FighterTSoundDefeat, FighterTSoundFinalBlow, FighterTSoundVoice, FighterTSoundJump,
      FighterTSoundLand, FighterTSoundLandKeys, FighterTSoundSwing, FighterTSoundHurtAlt, FighterTSoundVoiceAlt,
      FighterTSoundJumpAlt, FighterTSoundJeer, FighterTSoundJeerAlt, FighterTSoundDefeatAlt, FighterTSoundFinalBlowB);

NAMES(prefab, EnemyFighterJ, EnemyFighterJB, EnemyFighterJC, FighterJPrefabBolt, FighterJPrefabCrack,
      FighterJPrefabFlare, FighterJPrefabFlash, FighterJPrefabRoarSlash);
NAMES(msg, FighterJFollowRoutine, FighterJFollowMarkRoutine, FighterJRoarRoutine, FighterJFallBackRoutine,
      FighterJBurstStep,  // one step to beside the target, bursting once there
      FighterJBurstAttack, FighterJThirdComboRoutine, FighterJLockFacingLeft, FighterJLockFacingRight,
      FighterJSlashFanRoutine,  // the roar's four slashes
      ShotFlashMessage);        // to the flash beside its flare; nothing answers it
NAMES(clip, FighterJClipWindUpD, FighterJClipAttackD, FighterJClipLandingStrike, FighterJClipRoar, FighterJClipTaunt,
      FighterJClipAdvance, FighterJClipBurstWindUp, FighterJClipBurstStrike);
NAMES(sound, FighterJSoundHurt, FighterJSoundDefeat, FighterJSoundFinalBlow, FighterJSoundGuard, FighterJSoundVoice,
      FighterJSoundLeap, FighterJSoundLand, FighterJSoundLandSplash, FighterJSoundSwing, FighterJSoundTaunt,
      FighterJSoundFinalBlowB, FighterJSoundVoiceAlt, FighterJSoundHurtAlt, FighterJSoundDefeatAlt,
      FighterJSoundLeapAlt, FighterJSoundTauntAlt);

NAMES(prefab, EnemyFighterN);
NAMES(msg, FighterNStaggerRoutine, FighterNStreakAttack);
NAMES(clip, FighterNClipWindUpD, FighterNClipAttackD, FighterNClipStagger, FighterNClipLandStrike, FighterNClipAdvance,
      FighterNClipStreak, FighterNClipTaunt);
NAMES(sound, FighterNSoundSlash, FighterNSoundShout, FighterNSoundJump, FighterNSoundLand, FighterNSoundStagger,
      FighterNSoundRush);

NAMES(prefab, EnemyFighterU, EnemyFighterV, FighterVPrefabShot);
NAMES(msg, FighterVShotsRoutine, ForwardLaunchRoutine);
NAMES(clip, FighterUClipStrike, FighterUClipHover, FighterVClipShoot, FighterVClipRise, FighterVClipHoverForward,
      FighterVClipHoverBack);
NAMES(sound, FighterUSoundHover, FighterUSoundHoverOff, FighterUSoundStep, FighterVSoundSlash, FighterVSoundShot,
      FighterVSoundRise, FighterVSoundCryAlt, FighterVSoundDefeatAlt);

NAMES(prefab, EnemyUnitG);
NAMES(msg, UnitDownMessage);  // to the stage, as a unit goes
NAMES(clip, UnitGClipRiseA, UnitGClipRiseB, UnitGClipAttackA, UnitGClipAttackB);
NAMES(sound, UnitGSoundGurgle);

NAMES(prefab, EnemyUnit09, Unit09PrefabBurstA, Unit09PrefabBurstB, Unit09PrefabDrop);
NAMES(msg, Enter);  // a scene's call for a unit that waits hidden
// The attacks' clips bear their routines' names; each attack ends in one of the two sweeps.
NAMES(msg, Unit09AttackA, Unit09AttackB, Unit09SweepRightLeft, Unit09SweepLeftRight);
// A number follows each prefix: the drop's size, then its shade.
NAMES(msg, DropVariantPrefixA, DropVariantPrefixB);
NAMES(clip, Unit09ClipAppear, Unit09ClipVanish, Unit09ClipIdle, Unit09ClipFlinch, Unit09ClipAway);
NAMES(sound, Unit09SoundAttack1, Unit09SoundAttack2, Unit09SoundAttack3, Unit09SoundAppear, Unit09SoundVanish,
      Unit09SoundHitD);

NAMES(prefab, EnemyUnit11, Unit11PrefabSecondForm);
NAMES(object, Unit11Crack1, Unit11Crack2, Unit11Crack3, Unit11Crack4, Unit11Crack5, Unit11Crack6);
NAMES(msg, SetDirectionFromFacing);
NAMES(clip, Unit11ClipWalk, Unit11ClipFlinch);
NAMES(sound, Unit11SoundEnter, Unit11SoundHitA, Unit11SoundHitB, Unit11SoundDefeat);

NAMES(prefab, SpritePartAttacker);
NAMES(object, LeftBoundMarker, RightBoundMarker);  // where the runners of a stage leave it
NAMES(msg, RunLeft, RunRight, RunLeftRoutine, RunRightRoutine, PlayBobClipA, PlayBobClipB, PlaySwingClipC,
      PlaySwingClipD, RandomFlip, SetLook, Stop, SetupRoutine);  // SetLook takes a number, 01 to 14
NAMES(sprite, RunnerLook);                                       // numbered 01 to 14
NAMES(clip, RunnerBobClipA, RunnerBobClipB, RunnerSwingClipC, RunnerSwingClipD);
NAMES(sound, RunnerStepSoundA, RunnerStepSoundB, RunnerCrySound, RunnerLoopSound);

NAMES(prefab, EnemyUnitA, UnitAPrefabThrown);
NAMES(msg, ThrowApproach, UnitSettledMessage, UnitSettledDropMessage);
NAMES(clip, UnitAClipThrowWindUp, UnitAClipThrow);

NAMES(prefab, EnemyUnitE, UnitEPrefabAnchor, UnitEPrefabBurst, UnitEPrefabShot);
NAMES(msg, MarkDefeated);
// Unit E's seven attacks and its spark burst, each started by its name.
NAMES(msg, UnitEAttackRoutine, UnitEAttackRoutineB, UnitEAttackRoutineC, UnitEAttackRoutineD, UnitEAttackRoutineE,
      UnitEAttackRoutineF, UnitEAttackRoutineG, UnitEReleaseBurst);
NAMES(clip, UnitEClipWalkAhead, UnitEClipWalkBack, UnitEClipDefeat, UnitEClipAttackA, UnitEClipAttackB,
      UnitEClipAttackC, UnitEClipAttackD, UnitEClipAttackE, UnitEClipAttackF, UnitEClipAttackG);

NAMES(prefab, EnemyUnitF);
NAMES(msg, ActivateRelay, PlayRelayHitSound, MarkerTrigger);
NAMES(clip, UnitFClipRelease);
NAMES(sound, UnitFSoundAmbientA, UnitFSoundAmbientB);

NAMES(prefab, EnemyFighterK);
NAMES(sound, FighterKSoundStrike, FighterKSoundEntrance);

NAMES(prefab, EnemyFighterS,
      InkSpatterPrefabA,   // the drops that the fourth kind of drudge bursts into
      InkSpatterPrefabB);  // those of the other three
NAMES(msg, FighterSGrabRoutine, FighterSWalkPauseRoutine);
NAMES(clip, FighterSClipSwipe, FighterSClipGrab, FighterSClipStaggerA, FighterSClipStaggerB, FighterSClipAppear,
      FighterSClipDefeatA, FighterSClipDefeatB, FighterSClipDefeatC, FighterSClipWalkA, FighterSClipWalkB,
      FighterSClipWalkC, FighterSClipWalkD);
NAMES(sound, FighterSSoundAppear, FighterSSoundVoice, FighterSSoundStrike, FighterSSoundHurt);

NAMES(prefab, EnemyFighterR, FighterRPrefabDash, FighterRPrefabSlash);
NAMES(msg, FighterRTeleportRoutine, FighterRSlashVolleyRoutine, ChargeReleaseMessage, BlastStartMessage);
NAMES(clip, FighterRClipDashWindUp, FighterRClipDashCharge, FighterRClipSwipe, FighterRClipDashRecover,
      FighterRClipTeleportOut, FighterRClipTeleportIn);
NAMES(sound, FighterRSoundDash, FighterRSoundAppear, FighterRSoundBlink, FighterRSoundHurt, FighterRSoundDefeat,
      FighterRSoundFinalBlow, FighterRSoundBlast, FighterRSoundBurst);
NAMES(prefab, EnemyFighterQ);
NAMES(sound, FighterQSoundWindUp, FighterQSoundStrike, FighterQSoundIdle, FighterQSoundHurt, FighterQSoundDefeat);

NAMES(prefab, EnemyFighterW, FighterWPrefabPiece);
NAMES(msg, EnableExit, AttackPieceMessage, BlastPieceMessage);
NAMES(clip, FighterWClipAttack, FighterWClipDefeat, FighterWPieceSteamClip, FighterWPieceBlastClip);
NAMES(sound, FighterWSoundStep, FighterWSoundGrowl, FighterWSoundAppear, FighterWSoundWindUp, FighterWSoundSwing,
      FighterWSoundDeathCry, FighterWSoundClank);

NAMES(prefab, EnemyFighterO);
NAMES(clip, FighterOClipAttack);
NAMES(sound, FighterOSoundStep, FighterOSoundSlash, FighterOSoundSlashEnd, FighterOSoundDefeatA, FighterOSoundDefeatB);

NAMES(prefab, EnemyUnit12, Unit12PrefabGleam, Unit12PrefabCut);
NAMES(msg, Unit12StrikeRoutine, Unit12TeleportRoutine, SetMark, ClearMark);
NAMES(clip, Unit12ClipStrike, Unit12ClipAppear, Unit12ClipVanish, Unit12ClipFlinch, Unit12ClipSigil);
NAMES(sound, Unit12SoundAppear, Unit12SoundStrike, Unit12SoundCry);

}  // namespace cinder
