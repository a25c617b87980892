#pragma once

#include "game/names/effects.h"

namespace cinder {

// Clips of the hero's figure. Lengths are seconds at speed 1; "once" clips must end, because the hero
// cannot move while they play. The blade reaches 0.23 ahead of the feet (1.15 body heights).

// At rest and on the move.
NAMES(clip,
      // IdleClip (shared), loop: breathing stance
      // RunClip (shared), loop 0.5: the foot marker's y dips to 97 or less at each footfall
      // DashClip (shared), once 0.75: jump, tuck, open out
      // FallClip (shared), once 0.4: drops after an air blow
      StandClip,      // once 0.3: settles from a blow into the stance
      StandClipB,     // once 0.3: the same from a backhand blow
      PutAwayClip,    // once 0.45: hand to the scabbard, which it reaches at 0.25
      BlockingClipA,  // once 0.1: landing crouch
      SkillEndClip);  // once 0.2: rises from the crouch

// The combo. A strike clip opens on the blow itself, slash arc showing, and pulses the lunge bone.
NAMES(clip,
      ClipName02,           // once 0.08: step 1 wind-up
      StepOneStrikeClip,    // once 0.3: level cut
      StepOneClipA,         // once 0.08: step 1 wind-up in the air
      StepOneClipB,         // once 0.3: its cut, angled down
      StepTwoClip,          // once 0.09 (14 frames at 155/s): step 2 wind-up
      StepTwoStrikeClip,    // once 0.3: rising backhand
      StepTwoClipC,         // once 0.09 (14 frames at 155/s): step 2 wind-up in the air
      StepTwoClipB,         // once 0.3: its backhand
      StepThreeClip,        // once 0.1 (27 frames at 270/s): step 3 wind-up
      StepThreeStrikeClip,  // once 0.32: thrust
      StepThreeClipB,       // once 0.32: thrust in the air
      StepFourGroundClip,   // once 0.66, played at 1.15: overhead chop landing at 0.29
      StepFourClip,         // once 0.66, played at 1.15: the same in the air
      LauncherClip,         // once 0.36: crouch, rising cut at 0.24
      StepFiveClipB,        // once 1.0: high cut at 0.12, slam at 0.54
      HeavyStrikeClip,      // once 0.66: long draw back, lunging thrust at 0.3
      StepEightClip,        // once 0.18: coils for the stabs
      StepEightStrikeClip,  // once 0.5: stabs at 0, 0.12, 0.24 and 0.36
      AirWheelClip,         // once 0.45: somersault, blade out, cuts at 0, 0.12, 0.24, 0.36
      JumpStrikeClip,       // hold: blade raised, from 0.1 diving point first
      LandingStrikeClip,    // once 0.26, played at 0.6: blade driven into the ground
      ChargeWindupClip,     // once 0.2 (24 frames at 120/s): coils for the spin
      ChargeHoldClip,       // loop: holds the coil, trembling
      SpinClip,             // loop 0.24 (29 frames at 120/s): whirls, blade out on both sides
      SweepClipB,           // once 0.25: the last turn of the spin
      DodgeClip);           // once 0.6: forward roll; lunge bone 1 until 0.45, then 0

// Skills and special moves.
NAMES(clip,
      ChargeClip,        // once 0.26, played at 0.8: gathers power in the free hand
      ChargeStartClip,   // once 0.26, played at 0.8: the same out of a combo
      AirChargeClip,     // once 0.26, played at 0.8: the same in the air
      CastClip,          // once 0.4: palm thrust forward
      AirAttackClip,     // once 0.45: palm thrust down and forward in the air
      SkillClipA,        // loop: palm held out, channelling
      AirSkillClip,      // hold: stretched forward behind the blade, dashing
      SkillRecoverClip,  // once 0.35: skids to a stop, low
      FlashClip,         // once 1.8, played at 10 in slow motion: blade raised to the sky
      AirStrikeClip);    // once 0.33 (53 frames at 160/s): leaping wind-up of the first special

// Hurt, down and held. "Over" clips are played on layer 1, over idle and run.
NAMES(clip,
      // GetUpClip (shared), once 0.42, over: kips up from the back into a crouch
      HurtFrontClip,      // once 0.32, played at 1.15: flinches back
      HurtBackClip,       // once 0.32, played at 1.15: flinches forward
      KnockBackClipA,     // hold: flung backwards, arched
      KnockBackClipB,     // hold: tumbling, curled
      KnockDownClip,      // hold: flat on the back
      LieDownClip,        // hold: lies defeated
      ReviveClip,         // hold 2.0: is lifted from lying to upright
      GrabbedClip,        // loop, over: struggles in a grip
      RiseClip,           // once 0.35: bursts free, arms wide
      CapturedClip,       // hold 0.25, over: is snared
      CapturedLoopClip);  // loop, over: hangs in the snare

// Finishers; the victim stands 0.16 ahead.
NAMES(clip,
      // GrabClip (shared), hold 0.3: seizes the victim
      GrabHoldClip,       // hold 0.11: draws the blade back
      PummelClip,         // loop 0.15: one quick stab
      MountClip,          // hold 0.46: leaps on the victim and bears it down
      MountStrikeClip,    // hold 1.83: stabs down at 0.44 and 1.0, twists until 1.3
      MountFinishClip,    // once 0.4: back flip off the victim
      LiftClipA,          // hold 0.32: swings the victim overhead, down behind at 0.19
      LiftClipB,          // hold 0.32: and back, down in front at 0.19
      LiftClipC,          // hold 0.38: tosses the victim up at 0.18
      OverheadThrowClip,  // hold 2.4: impales at 0.42, lifts at 1.32, slams behind at 1.4, flings at 2.0
      PairClipA,          // once 0.2, over: shoulder barge
      PairClipB);         // once 0.5, over: follows through

// Stage cues.
NAMES(clip,
      SheatheClip,   // once 0.3: reaches up for something
      SheatheClipB,  // hold: holds it aloft
      SkillClipB,    // once 0.4: victory flourish
      SkillClipC,    // hold: victory pose, blade high
      RecoverClipB,  // once 0.8: startled, looks about
      StageClipD,    // loop, over: braces against a shaking floor
      StageClipE);   // loop, over: rides, crouched

// Sounds.
NAMES(sound,
      // ImpactSound (shared), the blade meets the ground
      // BounceSound (shared), a body bounces
      // NoEnergySound (shared), fizzle
      SwingSound,             // every cut
      UnsheatheSound,         // the blade leaves the scabbard
      SheatheSound,           // and clicks home
      DrawWeaponSound,        // whirl: spin, stabs, air attack, dive
      DodgeSound,             // jump and roll
      LandingSound,           // footstep and landing; soft
      KnockDownSound,         // and comes to rest
      HeldSound,              // the hero's grunt
      HurtSound,              // a blow lands
      BlastHitSound,          // burnt or shocked
      HeroSoundStruggle,      // seized, and breaking free
      ChargeSound,            // the spin is ready
      AirSkillSound,          // slash flurry of the first skill
      HeroSoundAirSkillC,     // slash flurry of the third skill
      SpecialLandingSoundA,   // the first flurry's landing
      SkillASoundA,           // first skill
      HeroSoundB,             // a shout
      FormSound,              // the skill form stomps
      FormSoundB,             // the skill form appears
      SkillFormEndSound,      // and crumbles
      HeroSoundSpecialStart,  // a special gathers for 1.4 s
      HeroSoundSpecialA,      // its release
      HeroSoundSpecialB, HeroSoundSpecialC,
      SpecialVoiceA,  // three battle cries
      SpecialVoiceB, SpecialVoiceC,
      SpecialLoopSound,       // loop: hum of the power-up
      SpecialEffectEndSound,  // the power-up ends
      HeroSoundFlashA,        // into slow motion
      HeroSoundFlashB,        // and out
      HeroSoundRevive,        // 2 s rising chime
      PunchSound,             // finisher blows
      StrikeSoundB, ThrowSound, MountSound, LiftSound,
      WeaponPropSound,  // something is picked up
      RecordSound,      // coin
      HealSound,        // heal pickup
      HealSoundB,       // potion
      BoostSoundA,      // attack boost
      BoostSoundB);     // energy boost

// Effects, all of the stage pool unless said and drawn facing right. A time is when the hero takes the
// effect back; the others must remove themselves. "x" and "scale" are what the hero sets on the root;
// "flat" effects are spawned without the 35 degree tilt.
NAMES(prefab,
      DustPuffPrefab,          // 0.6, flat, scale 1.3: dust at the feet
      NoEnergyPrefab,          // 0.62, x 0.0009: fizzle
      ChargeBlastPrefab,       // 0.44, flat: ring closing on the hero
      SpinEffectPrefab,        // x 0.09, on the hero: whirlwind 0.3 to each side
      SlashFxPrefab,           // 0.53, x 1, on the hero: slash arc
      HeroDamageNumberPrefab,  // 0.7: red number, text on the root
      RecordPopupPrefab,       // 0.7: gold number, text on the root
      HealPopupPrefab,         // 0.7: green number, text on the root
      HazardNumberPrefab,      // 0.7: amber number of a hazard's blow, text on the root
      HeroHitFxPrefab,         // 0.42, flat: star of a blow taken
      HurtFlashPrefab,         // 0.2, flat: red screen edge, spawned before the HUD at (0, 2.865, 0.149)
      HeroPrefabSkillA1,       // 0.55, flat, x 1: flurry slashes of the first skill
      HeroPrefabSkillA2,       // 0.6
      HeroPrefabSkillA3,       // 0.7
      HeroPrefabSkillA4,       // 0.6, tilted: the closing burst
      HeroPrefabSkillC1,       // the same four for the third skill
      HeroPrefabSkillC2, HeroPrefabSkillC3, HeroPrefabSkillC4,
      SkillFormPrefab,         // flat, x 1: the body that stands in for the hero
      HeroPrefabSpecialA,      // 0.16 of game time, scale 0.0006: power gathering
      HeroPrefabSpecialB,      // the same for the second special
      HeroPrefabSpecialSlash,  // scale 1 to 1.1: great slash
      HeroPrefabSpecialCross,  // scale 0.6 to 1.2: crossing streak
      HeroPrefabSpecialBurst,  // scale 0.24 to 0.26, x negative when facing right: burst
      HeroPrefabSpecialForm,   // 3.0, flat, x 1: the storm of the third special, the hero hidden in it
      HeroResourceAura,        // not pooled, flat: follows the hero until SpecialEffectEndMessage
      HeroPrefabReviveA,       // 2.1: column of light
      HeroPrefabReviveB,       // 1.3: blast
      HeroPrefabReviveC,       // 0.55: ring
      HeroPrefabMashPrompt,    // effect pool, flat: "tap fast", before the HUD
      ThrowPrefabA,            // 0.57, x 1: upward streak
      ThrowPrefabB,            // 0.38, x 1: overhead arc
      ThrowPrefabC,            // 0.48, x 1: ink splash
      ThrowPrefabD,            // 0.57, x 1: ground slam
      SequencePrefabA,         // 1.0, flat, x 1, on the hero: "!"
      SequencePrefabB,         // 1.5, flat, scale 1.29, on the hero: "?"
      SequencePrefabC);        // 1.3, flat, x 1, on the hero: bead of sweat

// Parts of the hero's prefab and figure.
NAMES(object, LungeChildName,  // its x scale is the root motion of the playing clip
      FootChildName, PropAnchorName, ModePropObjectName, WeaponPropName, WeaponBoneA, WeaponBoneB,
      WeaponBoneC,                          // sheathed: blade, scabbard, tassel
      DrawnBoneA, DrawnBoneB, DrawnBoneC);  // drawn: the same three
NAME_AS(object, SwordArmBone, "foreF");
NAMES(sprite, HeroOpenHand);     // the sword arm while it holds nothing
NAMES(object, MashPromptMount);  // of the battle rig: where a tablet places the escape prompt

// The gauge, the purse and the slow-motion overlay, as the hero drives them.
NAMES(sprite, GaugeSpriteA, GaugeSpriteB, GaugeSpriteC);
NAMES(clip, GaugeClipA, GaugeClipB, GaugeClipC, RecordBumpClip, SlowMotionOverlayClip);
NAMES(save, heroGauge, heroSpentTotal, heroCounterA, heroCounterB);

// To the hero: the button of a held skill was let go, or its energy ran out.
NAMES(msg, SkillReleaseSequence);
// Hero to the stage state's object.
NAMES(msg, SpecialBeginMessage, SpecialEndMessage, HideoutEnterMessage, HideoutLeaveMessage, SheatheMessage);
// Hero to its own object.
NAMES(msg, SkillFormStartMessage, SkillFormEndMessage, StrikeExtraMessage);
NAMES(msg, FacingRightMessageA, FacingLeftMessageA, FacingRightMessageB, FacingLeftMessageB, FacingRightMessageC,
      FacingLeftMessageC);
NAMES(msg, DashRightMessage, DashLeftMessage, SkillStartRightMessage, SkillStartLeftMessage, SkillHitRightMessage,
      SkillHitLeftMessage);
// Hero to the victim of a finisher.
NAMES(msg, FinisherStartMessage, PummelStartMessage, PummelHitMessage, ThrowMessage, BossHitMessageA, BossHitMessageB,
      BossHitMessageC, FinisherHitMessage, StaggerMessage, SlamMessage, OverheadThrowMessage, FinisherEndMessage);
// Hero to an effect it has spawned.
NAMES(msg, SpecialEffectEndMessage);

}  // namespace cinder
