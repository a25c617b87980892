#pragma once

#include "game/names/skills.h"

// The characters that the player drives besides the hero. The hero rides B, the brass lion, and C, the furnace
// colossus; D to G are played in his place.
namespace cinder {

NAMES(clip, clipStandby, clipIdle, clipRide, clipMount, clipDismount, clipHurt, clipGather, clipSkillStrike,
      clipSkillEnd);
NAMES(clip, clipStrike, clipPound);  // B
NAMES(clip, clipRun,                 // C; the chimney's smoke
      clipWindup1, clipWindup2, clipWindup3, clipWindup4, clipAttack1, clipAttack2, clipAttack3, clipAttack4,
      clipReturn1, clipReturn2, clipReturn4, clipSpecial, clipSpecialEnd, FootShakeClip);

NAMES(sound, sfxStepB, sfxMountB, sfxDismountB, sfxStrikeA, sfxStrikeB, sfxSkillA, sfxSkillB, sfxPoundA, sfxPoundB);
NAMES(sound, sfxMount, sfxDismount, sfxImpact, sfxCue, sfxSwing, sfxMotion, sfxHitA, sfxHitB, sfxStrikeTail,
      sfxSkillStrike, sfxSkillEnd, sfxSpecial);

NAMES(prefab, PartnerB, PartnerC, VacantMarkerPrefab, SlashEffectPrefab, DashEffectPrefab, PoundBlastPrefab);

NAMES(msg, PartnerStrikeMessage,  // C to whatever it hits
      BurstName,                  // C to the hero, at the end of its skill
      ShowDamageNumber, StopAllAttacks, ManageLinkBehaviour);
// D, the courier on her clockwork goat, whom the player keeps from harm while she rides a stage's run.
NAMES(clip, clipJump, clipHurtA, clipHurtB, clipPushed, clipFormChange, clipActionA, clipActionB, clipMoveLock);
NAMES(sound, sfxJump, sfxHurt, sfxPush, sfxAction, sfxHitStopA, sfxHitStopB);
NAMES(prefab, PartnerD);
NAMES(object, PushZoneMarker,  // the push zone begins 0.25 in front of it
      RecoilSpeedCarrier,      // clips animate its x scale: the speed of a recoil
      normalFormBoneA, normalFormBoneB, normalFormBoneC, altFormBoneA, altFormBoneB, altFormBoneC,
      formMaterial);  // the bone whose drawing turns to `formTextureB` on the way back to the normal form
NAMES(sprite, formTextureB);
NAMES(msg, PlayerCharacterDownMessage,  // to the stage: a character played in the hero's place is down
      PartnerDEndMessage,               // to D: the run is over, nothing pushes her any more
      HitStopRoutine, NormalFormRoutine, AltFormRoutine, DelayedAltForm, ActionRoutine, SpawnClipEffectA,
      SpawnClipEffectB, SpawnClipEffectC, Freeze, Unfreeze);
// F, the lamplighter in her flying skiff, who flies the last stages in the hero's place, shoots and gathers.
NAMES(clip, clipLoopA, clipLoopB, clipLoopBStart, clipFall, clipPeriodic);
NAMES(sound, sfxNumberPop, sfxHitTaken, sfxPeriodic);
NAMES(prefab, PartnerF, PeriodicEffectPrefab, PopPrefab);
NAMES(object, RunnerLeadPoint,  // the point that the stick steers and the body follows
      flashBone);
// What the last stages' directors tell F: stop and give back the controls, the loop of the run, the lead point,
// the flash of slowed time held open, the backdrop shown still, and two effects.
NAMES(msg, SuspendControl, ResumeControl, PlayStartClips, SetLoopSpeedFast, SetLoopSpeedSlow, SetBodyLocalPosition,
      BoostRoutine, EndBoost, ShowEffectClip, FreezeEffectClip, SpawnEffectA, SpawnEffectB, PushFlash, KnockBackRoutine,
      PeriodicEffectRoutine,
      CharacterDownStartMessage);  // to the stage, as F goes down
// What F and E tell their own object as a number pops over them: a sum gathered, a heal, a heal without the glow.
NAMES(msg, DamageNoticeMessage, HealNoticeMessage, QuietHealNoticeMessage);
// G, the gun cart that the hero rides through a stage's run, which the stage's shots aim at.
NAMES(clip, clipFidget, muzzleFlashClip);
NAMES(sound, sfxShot, sfxVehicleHurtA, sfxVehicleHurtB);
NAMES(prefab, PartnerG, ShotPrefab);
NAMES(msg, AttackRoutine, TakeHitA, TakeHitB, WreckRoutine, SetFacingSide1, SetFacingSide2,
      RigExitMessage,         // to G: drive off and end the run
      ExitRoutine,            // the same drive, by the routine's own name
      VehicleHitMessage,      // to the stage: the cart is struck or a fire bursts
      VehicleWreckedMessage,  // to the stage: the cart is wrecked
      RiderEjectMessage);     // to the hero, set down where he sat
// E, the street runner of the obstacle runs: she ducks the bar, leaps the hurdle and, charged, smashes both.
NAMES(clip, clipLand, clipDuck, clipTumbleA, clipTumbleB, clipDown, clipPowerUp, clipCharge, clipSmash);
NAMES(sound, sfxBarBreak, sfxBarHit, sfxObstacleHitA, sfxObstacleHitB, sfxRunLoop, sfxRunnerJump, sfxHurtB, sfxCrash,
      sfxSmashLoop, sfxPowerBeat, sfxPowerLoop);
NAMES(prefab, PartnerE);
NAMES(object, LowBarMarker, HurdleMarker, NearLaneObstacleMarker, FarLaneObstacleMarker, FinaleMarker);
NAMES(msg, BarBrokenMessage, RunnerHitMessage, RunnerHurtEndMessage, PowerUpStartMessage, PowerUpReadyMessage,
      SweepHitMessage, Land, InvulnerableRoutine, LaunchRoutine, ArmFinale, StopSmashLoop, Duck, UpdateIdleFlag);
NAMES(msg, AvatarFinaleMessage);  // from the run's stage, as it takes her controls for its finale
NAMES(msg, ShowDamage);           // a damage report from outside her run, with its amount
// D and F: a flinch by name, and the lock on their controls that stage scripts may set.
NAMES(msg, HurtFront, HurtBack, LockControls, UnlockControls);
// Their routines.
NAMES(msg, PartnerAttack, PartnerSkill, PartnerSpecial, PoundSweeps, ComboStep1, ComboStep2, ComboStep3, ComboStep4);

}  // namespace cinder
