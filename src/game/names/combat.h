#pragma once

#include "game/names/effects.h"

// Projectiles, hazards, props, pickups and the effects that only they use.
namespace cinder {

// Projectiles and hazards.
NAMES(msg, HitPointMessage, HitReactionMessage, HeroHitReactMessage, ExtraHitMessage, ContactHitMessage,
      UnitLaunchMessage, AnchorCueMessage);
NAMES(msg, SetDirection, SetSpeed, ExplodeMessage, Detonate, Vanish, Impact, StartRising, StartFalling, Halt,
      PrimeTimer, Blast, SetIdleTimer, ThrowChargeRoutine, SetChargePosition, ResetCharge);
NAMES(msg, PlayHitSoundA, SetWeakened, CheckLeftEdge, CompanionRoutineName, PlayMoveClipA, PlayMoveClipB, StopAnimation,
      TrapStrikeRoutine, Rearm, HideAll, UseEffectMode, UseNotifyMode, MoveTo, Finish, ItemTimeoutRoutine, EmitTrail);
NAMES(prefab, BombFlashPrefab, BombExplosionPrefab, BlastExplosionPrefab, BlastMarkPrefab, TrailPiecePrefab,
      HomingTrailPrefab, SpawnerEffectPrefab, ChargeDebrisPrefab, PropBurstPrefab, ItemBurstPrefab, SightShotPrefab,
      AreaBlastPrefab, AreaBlastEffect, TrapBurstPrefab);
NAMES(clip, BombIntroClip, BombLoopClip, BombExplodeClip, AreaBlastClip, ChargeFlightClip, ChargeRollClipA,
      ChargeRollClipB, TrapLaunchClip, TrapMoveClipA, TrapMoveClipB, TrapStrikeClip, SpawnerClipA, SpawnerClipB,
      PropIdleClip, ItemAppearClip, ItemPickupClip, ItemHoldClip);
NAMES(sound, BlastLandSound, ChargeThrowSound, ChargeRollSound, ProjectileLoopSound, FallStartSound, SightShotSound,
      TrapSoundA, TrapSoundB, TrapSoundC, ItemSound, ProximityLoopSound);
NAMES(object, PropChildName);
// The hazard zone and the door that takes the hero to the next room.
NAMES(msg, TakeHit, ProximityReachedMessage);
NAMES(clip, TriggerOpenClip);

// The bouncing bomb, told by its thrower where to go and when to go off.
NAMES(msg, Launch, SetBounceLimit, ResetFuse, SetFuseTime, MoveLeft, MoveRight, MoveLeftAtSpeed, MoveRightAtSpeed,
      SetVelocityX, SetVelocityZ, FuseSequence);
NAMES(sound, BombLoopSound);
// Area hits and sliding bursts. `FaceLeftMessage` and `GoLeftMessage` set their side too.
NAMES(msg, ClearLookups, ClearLookupsB, TrailRoutine, GoLeftSmall, GoRightSmall, FacingLeftMessage, FacingRightMessage,
      EffectStartMessage);
NAMES(clip, AttackClipA, AttackClipB);
NAMES(sound, BurstName, AreaBurstSound, BurstRiseSound);
NAMES(prefab, TrailPrefab);
NAMES(object, TriggerChildName);

// Ground units that bob up, scuttle and sink. `RapidUnitMessage` lets one bite again.
NAMES(msg, ArmRoutine, WalkLeft, WalkRight, RapidUnitMessage);
NAMES(clip, WalkClip1, WalkClip2, WalkClip3, KnockClip, SpawnBoneClip, HitBoneClip);
NAMES(sound, UnitAppearSound, UnitLoopSound);
NAMES(prefab, AppearEffectPrefab, LandingEffectPrefab, GroundUnitPrefab);
// The ink spitter that comes up, sprays and sinks by itself.
NAMES(clip, ShooterClipA, ShooterClipB, ShooterClipC, ShooterBoneClipB, ShooterBoneClipC);
NAMES(sound, ShooterCueSound);
// The walking actor of a stage, driven by name. Directors send WalkerClipB, WalkerClipC and GroundBurstPrefab.
NAMES(msg, SpawnFrontEffect, StrikeFront, StrikeBack, PlayWalkerClipA, PlayWalkerClipB, PlayWalkerClipC,
      DespawnStrikeEffect, ReleaseAndHide, ReturnToIdle, PlayWalkerClipD, PlayWalkClip, PlayRunClip, SetMoveState3,
      SetMoveState4, PlayWalkerClipE, PlayWalkerClipF, SetFacing1, SetFacing2, SetFacing3, SetFacing4, SetFacing5,
      SetFacing6, SetFacing7, SetFacing8, ReleaseShared, PlayHitSounds, PuffEffect, SpawnPuffA, SpawnPuffB,
      SpawnGroundBurst, ForgetFigure, WalkerClipB, WalkerClipC, GroundBurstPrefab);
NAMES(clip, WalkerClipA, WalkerClipB, WalkerClipC, WalkerClipD, WalkerClipE, WalkerClipF);
NAMES(prefab, FrontEffectPrefab, GroundBurstPrefab, PuffEffect);
NAMES(object, SwapBone);
// Its clip-animated counterpart, which can turn into an enemy.
NAMES(msg, SpawnStrikeEffect, BecomeUnit, ApplyMoveState, ComboA, ComboB, StartNamedSequence, PlayCallClip,
      PlayActorClip01, PlayActorClip02, PlayActorClip03, StopCallClip, SetStand, SetWalk, SetRun, SetRunBack, FaceLeft,
      FaceRight, CommonClipB);
NAMES(clip, ActorWalkClip, ActorClip01, ActorClip02, ActorClip03, ActorClip04, ActorClip05, ActorClip06, ActorClip07,
      ActorClip08, ActorClip09, ActorClip10, ActorClip11, ActorClip12, ActorClip13, ActorClip14, ActorClip15,
      ActorClip16, ActorClip17);
NAMES(sound, ComboSound, ActorSoundA, ActorSoundB);
NAMES(prefab, ActorUnitPrefab);

// Falling hazards, aimed shots and rolling bombs.
NAMES(msg, Enlarge, Shrink);
NAMES(prefab, ChipEffectPrefab, ShotBurstPrefab);
NAMES(object, ExitMarker);  // a rolling bomb or a walker leaves past it

// Scenery effects, spawners and movers.
NAMES(msg, Randomize, PlayClipA, PlayClipB, PlayClipC);
NAMES(clip, FadeSpriteClip, PropBoneClip1, PropBoneClip2, PropBoneClip3, PropBoneClip4, CritterClip, RelayClipA,
      RelayClipB, RelayClipC);
NAMES(prefab, TimedEffectPrefab, IntervalEffectPrefab);

// A prop that cracks by levels.
NAMES(msg, ObjectBrokenMessage, ResetIntact);
NAMES(sprite, CrackSprite1, CrackSprite2, CrackSprite3, CrackSprite4);
NAMES(sound, CrackSoundA, CrackSoundB, CrackSoundC, HitSoundB);
NAMES(clip, CrackableHitClip, PropShakeClip);
NAMES(sprite, DamageSprite1, DamageSprite2, DamageSprite3, DamageSprite4);

// A structure that comes down: its looks, its sounds and what it tells the stage.
NAMES(msg, StructureCollapseMessage, StructureDownMessage);
NAMES(sprite, StructureSprite75, StructureSprite50, StructureSprite25, StructureSpriteDown, StructureSpriteB75,
      StructureSpriteB50, StructureSpriteB25, StructureSpriteC50);
NAMES(sound, StructureHitSound, StructureShakeSound, CrumbleSound, HalfDamageSound, CollapseSound, FinalFallSound);
NAMES(clip, StructureHitClip, StructureCollapseClip);
NAMES(prefab, StructurePiecePrefab);  // followed by its number, 1 to 11

// Bone-drawn actors and props of a stage, driven by name.
NAMES(msg, WalkWithSecondFigure, FacePositive, FaceNegative, MarkerRoutine48, MarkerRoutine49, PlayAndDespawn,
      ForgetComponents, PlayPropClipB, PlayPropClipC, PlayPropClipD, ShowLookA, ShowLookB, PlayShooterClip,
      PlayFollowerClip, SpawnShadow);
NAMES(msg, ShooterBoneClipA);  // sent by stage scripts, named as the clip that it plays
NAMES(clip, SpawnRelayClipA, SpawnRelayClipB, SecondFigureClip, PropClipA, PropClipB, PropClipC, PropClipD,
      ShooterBoneClipA, FollowerClip);
NAMES(object, LookBoneA1, LookBoneA2, LookBoneA3, LookBoneB1, LookBoneB2, LookBoneB3);
// The spawner for trying fights out.
NAMES(msg, SpawnUnitB, SpawnUnitC, SpawnPickupA, SpawnPickupD);

// Pooled figures that play three clips, and the stage's way out.
NAMES(msg, PlayShort, PlayLong, ExitZoneHeroMessage);
NAME_AS(msg, NextSceneKeyMessage, "nextSceneKey");   // named as the save key, as the stages expect
NAME_AS(clip, EffectStartClip, "SceneExitMessage");  // named as the scene's exit message
NAMES(clip, EffectHoldClip, EffectEndClip);

// A volley out of the ground, and a spawner that lets an enemy out a second late.
NAMES(prefab, VolleyGroundPrefab, VolleyPiecePrefab, DelayedUnitPrefab);
NAMES(prefab, BurstName);  // named as the sound that goes with it
NAMES(clip, DelayedSpawnClip);
NAMES(sound, DelayedSpawnSound);

// A vent that blasts in front of itself, at the hero or at a stand-in.
NAMES(msg, MoveLeftAt);
// A hammer's slam and shock wave.
NAMES(msg, SlamAttack, ShockAttack, SlamEffectMessage, ShockEffectMessage);
NAMES(clip, SlamClip1, SlamClip2, SlamClip3, SlamEndClip1, SlamEndClip2, SlamEndClip3, ShockClip, ShockEndClip);
NAMES(prefab, SlamEffectPrefab);
NAMES(tag, FigureTagE, AltTargetTagB);
// Fighting figures that keep their model in their model child; `UnitPool` is also the name of a pool.
NAMES(tag, UnitPool, FigureTagA, FigureTagB, FigureTagC, FigureTagD, FigureTagF);

// Relays that let an enemy out.
NAMES(msg, HitClipRoutine, ActivateRoutine, UnitReleasedMessage, ClearRenderers, StartIdleSound, PlayHitSound);
NAMES(clip, RelayIdleClip, RelayHitClip, RelayBreakClip, DormantClip, ActivateClip, CommonClip);
NAMES(sound, RelayCueSound, HitSoundD, ActivateSoundA, ActivateSoundB, HitSound, SummonIdleSound);
// The moor's creels: the fights' start and end switch them off and on.
NAMES(msg, SetLayerAlive, SetLayerDead, SectionOnMessage, SectionOffMessage, ReleaseReferences, ReleasedHitMessage,
      ClearShadowPrefab, ClearAll, OpenRoutine, ArmHeroRoutine, LaunchLeft, LaunchRight);
NAMES(sound, UnitCallSoundA, UnitCallSoundB, BreakSoundB);

// What they tell the stage state's object, for a director that cares.
NAMES(msg, StageHitNoticeMessage, SpawnerNotifyMessage, ImpactReportMessage, BlastNoticeMessage, BounceReportMessage,
      ChestMessageA, ChestMessageB, ChestMessageC, PropBrokenMessage);

// Props, chests, stands and pickups.
NAMES(msg, RevealSequence, ShowClosed, Appear, Arm, ReleaseHero, WithdrawOffer, Collect, ReportToStage, HoldFlash);
NAMES(clip, PropHitClip, ChestHitClip, ChestOpenClip, ChestOpenSpriteClip, StandAppearClip, HazardClipA, HazardClipB,
      TrapAppearClip, ItemDropClip, BounceClipA, BounceClipB);
NAMES(sound, PropHitSound, PropHitSoundB, PropBreakSoundA, PropBreakSoundB, ChestSoundA, ChestSoundB, BurstSoundA,
      BurstSoundB);
NAMES(sprite, ChestSpritePlain, ChestSpriteSpecial);
// Each is followed by a number.
NAME_AS(sprite, HazardSpritePrefixA, "Treasure");
NAME_AS(sprite, HazardSpritePrefixB, "Snack");

// Tints.
NAMES(msg, ApplyCurrentColor, ClearReferences);

// Glows, puffs and other sprites.
NAMES(msg, Preset01, Preset02, Preset03, Preset04, Preset05, Preset06, Preset07, Preset08, Preset09, Preset10, Preset11,
      Preset12, CustomPreset, ShowFull, ResetLook, StartDrift);
NAMES(msg, DriftLeft, DriftRight, DriftUp, DriftDown, BurstUp, TintYellowFadeIn, TintViolet, TintGreen, TintSky,
      TintGrey, Hide, PickSprite);
NAMES(msg, FadeIn, ShowNow, HideNow, HideRenderer, SetFadeRate, SetMaxAlpha, StopFading, SetLooping, ClearLooping,
      PushUp, SetText, ForgetStageState, ResetFade);
NAMES(msg, ResetAlpha, RestoreAlpha, ResetEffect, Regrow);
// Drop what an effect holds: a blink or a gauge then stops working, a burst looks its prefabs up again.
NAMES(msg, DropSprite, ReleaseSpawned, ReleaseAll, ReleaseCamera);  // and `ClearReferences`
NAMES(msg, ShowState1, ShowState2, ShowState3, ShowState4, ShowState5, SetRoutineState, ReceiveState, CrossFadeRandom);
NAMES(clip, DamageNumberPopClip, MaterialFadeClip, BoneEffectClipA, BoneEffectClipC, SwitcherIntroClip,
      SwitcherStateClip, BaseClip, RandomFadeClip, UnscaledLoopClip, RandomPhaseClip, RandomStartClip);
NAMES(sound, HitEffectSoundA, HitEffectSoundB, HitEffectLoopSound);

// Debris: its look, its weight and its end.
NAMES(msg, ShowFrame,  // followed by the look's number, from 1
      PickGravityLight, PickGravityMedium, PickGravityHeavy, SetTilt, ClampSpin, StartRest, ResetFlight);

// Movers.
NAMES(msg, StartPop, StartLeft, StartRight, StopMoving, StartMoving, StartBoost, ResetSettings, ResetTimer);
NAMES(tag, ZoneTagA, ZoneTagB);

// Spawners.
NAMES(msg, SpawnBoneEffect, SpawnBurstSprite);  // a timed burst's cloud, at once
NAMES(msg, EnterModeA, EnterModeB, Shatter, SpeedUp, SetDuration, DropPositionMessage, SpawnHeroEffectA,
      SpawnHeroEffectB);
NAMES(prefab, PopUpEffectPrefab, VolleyShotPrefab, ModeAuraPrefabA, ModeAuraPrefabB, SweepShotPrefabC, SweepShotPrefabD,
      LauncherFollowerPrefab, FootstepEffectPrefab, StreamPiecePrefab, FallingObjectPrefabA, FallingObjectPrefabB,
      KeySpawnPrefabLeft, KeySpawnPrefabRight, KeyEffectPrefab, HeroEffectPrefabA, HeroEffectPrefabB);
NAMES(clip, BurstOpenClip, RandomBurstClip, CarrierClip, AttachedAppearClip, AttachedHitClip);
NAMES(pool, KeySpawnPool);
NAMES(key, SpawnShortcutKey, RandomCrossFadeKey);

}  // namespace cinder
