/*
 * Gives the boss code, its directors and its stages one set of texts for the things they find by
 * name. The first argument of `NAMES` is the kind, read as a scope, as the shop reads
 * `clip::ShopMessageClip`; the identifiers after it serve as the texts themselves. Renaming a
 * constant therefore changes what is sent or looked up, and the asset or receiver of that name has
 * to change with it. `NAME_AS` is for a text that differs from its identifier. The kinds are
 * shared with the other name headers, so a name without a boss number stands among theirs.
 */
#pragma once

#include "platform/engine/name.h"

// What the bosses share, then what each has of its own.
namespace cinder {

// Cues for directors and cut-scenes.
NAMES(msg, BeginBattle, PlayBossIdleClip, PlayRoarClip, PlayAppearClip);
NAMES(msg, BossVanishMessageA, BossVanishMessageB);  // to the director
// Common to the bosses, so a change of text here reaches beyond one fight. The groups below add a
// boss's own clips, some for the same moments, such as `Boss02ClipDefeat` or `Boss03ClipAppear`.
NAMES(clip, BossClipIdle, BossClipWalk, BossClipHurt, BossClipAppear, BossClipRoar, BossClipDefeatA, BossClipDefeatB,
      BossClipDefeatC);
NAMES(sound, BossSoundDefeat, BossSoundVanish);

NAMES(prefab, Boss01, Boss01PrefabWaveBase, Boss01PrefabWavePiece);
// The `msg` kind holds routines started by name as well as plain messages.
NAMES(msg, Boss01LungeRoutine, Boss01WaveRoutine, Boss01SwipeRoutine);
// Routines and clips can't be paired by word alone: Lunge and Swipe occur in both lists, but the
// Wave routine has no clip of that word, and Stomp is no routine.
NAMES(clip, Boss01ClipLunge, Boss01ClipStomp, Boss01ClipSwipe, Boss01ClipCollapse);
NAMES(sound, Boss01SoundLunge, Boss01SoundWaveWindUp, Boss01SoundWave, Boss01SoundLoopA, Boss01SoundLoopB,
      Boss01SoundAppearEnd, Boss01SoundDefeat, Boss01SoundCollapse, Boss01SoundLand, Boss01SoundVoice);

NAMES(prefab, Boss02, Boss02PrefabShockwave, Boss02PrefabSmoke);
// The roll is split over three routines, its run, its turn and its end, while the flurry has a
// single one. Names without the boss's number are still in the common `msg` scope.
NAMES(msg, Boss02SwipeRoutine, Boss02FlurryRoutine, Boss02PunchRoutine, Boss02SlamRoutine, Boss02RollRoutine,
      Boss02RollTurnRoutine, Boss02RollEndRoutine, ShockwaveLaunchMessage, BossDropMessage, HeroNoticeRoutine,
      Boss02PuffDust, CompanionCallA, CompanionCallB);
// Flurry and Roll have the same four parts: a wind-up, the move itself, and ends A and B.
NAMES(clip, Boss02ClipSwipe, Boss02ClipFlurryWindUp, Boss02ClipFlurry, Boss02ClipFlurryEndA, Boss02ClipFlurryEndB,
      Boss02ClipPunch, Boss02ClipSlam, Boss02ClipRollWindUp, Boss02ClipRoll, Boss02ClipRollEndA, Boss02ClipRollEndB,
      Boss02ClipDefeat, Boss02ClipStep);
NAMES(object, Boss02Fist);
NAMES(sprite, Boss02GlowingFist);
NAMES(sound, Boss02SoundMove, Boss02SoundImpact, Boss02SoundStomp, Boss02SoundEffort, Boss02SoundRollCharge,
      Boss02SoundRollLoop, Boss02SoundStep, Boss02SoundVoice, Boss02SoundCry, Boss02SoundFall, Boss02SoundCollapse,
      Boss02SoundDrop, Boss02SoundShockwave);

NAMES(prefab, Boss03);
NAMES(msg, Boss03LeapRoutine, Boss03ComboRoutine, Boss03StompRoutine, BossShownMessage, BossDefeatMessage,
      BossClearMessageA, BossClearMessageB,
      Boss03PlainHit);  // a blow with its number and a flinch, heard by one ring; nothing sends it yet
NAMES(clip, Boss03ClipWindUp, Boss03ClipLeap, Boss03ClipAppear);
// The digit is the size of the set and the letter the place in it: 6A to 6F are six points, 2A and
// 2B two. The five sets make 6 + 5 + 4 + 3 + 2 = 20 names, so a set of another size needs its own
// digit and its full run of letters.
NAMES(object, ScatterPoint6A, ScatterPoint6B, ScatterPoint6C, ScatterPoint6D, ScatterPoint6E, ScatterPoint6F,
      ScatterPoint5A, ScatterPoint5B, ScatterPoint5C, ScatterPoint5D, ScatterPoint5E, ScatterPoint4A, ScatterPoint4B,
      ScatterPoint4C, ScatterPoint4D, ScatterPoint3A, ScatterPoint3B, ScatterPoint3C, ScatterPoint2A, ScatterPoint2B);
NAMES(sound, Boss03SoundWindUp, Boss03SoundLeap, Boss03SoundSlam, Boss03SoundRise, Boss03SoundScatter,
      Boss03SoundCroak);

NAMES(prefab, Boss04, Boss04PrefabShot, Boss04PrefabTrail);
NAMES(msg, Boss04SweepRoutine, Boss04StompRoutine, Boss04VolleyRoutine, Boss04FrenzyRoutine, Boss04SlamRoutine);
// The frenzy has its own idle, walk and hurt, beside the common `BossClipIdle`, `BossClipWalk` and
// `BossClipHurt`. A change to one trio leaves the other as it was.
NAMES(clip, Boss04ClipSweep, Boss04ClipStomp, Boss04ClipThrow, Boss04ClipShot, Boss04ClipSlam, Boss04ClipRecover,
      Boss04ClipRecoverEnd, Boss04ClipFrenzyIdle, Boss04ClipFrenzyWalk, Boss04ClipFrenzyHurt, Boss04ClipStep);
NAMES(sound, Boss04SoundStep, Boss04SoundEffort, Boss04SoundImpact, Boss04SoundSlam, Boss04SoundBurst, Boss04SoundRoar,
      Boss04SoundRecover);

NAMES(prefab, Boss05, Boss05PrefabDust, Boss05PrefabShockwave, Boss05PrefabChargeDust, Boss05PrefabShot,
      Boss05PrefabEmit);
// Its stage starts the first two: the stomp of its entrance, and the drop that begins the fight.
NAMES(msg, ShockwaveRoutine, EntranceRoutine, Boss05EmitRoutine, Boss05TripleShot, Boss05ChargeRoutine,
      Boss05MixedAttackRoutine);
NAMES(msg, Boss05DefeatCueMessage);  // to the director
NAMES(msg, ShockwaveHitMessage);     // to the hero, who needs no receiver
NAMES(clip, Boss05ClipStance, Boss05ClipLanding, Boss05ClipStomp, Boss05ClipJump, Boss05ClipBackStep, Boss05ClipCharge,
      Boss05ClipCollapseLanding, Boss05ClipDefeat, Boss05ClipQuake, Boss05ClipFallen);
// `NAMES` would have made the text "Boss05ClipEmit". The literal repeats the routine's spelling by
// hand, so renaming `Boss05EmitRoutine` in the `msg` list means changing it here too; the compiler
// doesn't tie the two together.
NAME_AS(clip, Boss05ClipEmit, "Boss05EmitRoutine");  // the routine plays the clip of its own name
NAMES(object, Boss05DriftMarker);
NAMES(sound, Boss05SoundDropIn, Boss05SoundCry, Boss05SoundEmit, Boss05SoundImpact, Boss05SoundLanding, Boss05SoundJump,
      Boss05SoundWhoosh, Boss05SoundCharge, Boss05SoundDefeat, Boss05SoundDefeatB, Boss05SoundCinder,
      Boss05SoundDefeatEnd, Boss05SoundHeavyHit, Boss05SoundHit, Boss05SoundHitImpact);

NAMES(prefab, Boss06, Boss06PrefabMarker);
// The rush carries its side in the name, one message for left and one for right.
NAMES(msg, EntranceMessage, Boss06StrikeRoutine, Boss06MarkerRoutine, Boss06LeapRoutine, Boss06ChargeRoutine,
      Boss06ChargeTurnRoutine, RushFacingLeftMessage, RushFacingRightMessage, Boss06PuffDust);
NAMES(msg, PlayEntranceClipA, PlayEntranceClipB, PartsActionA, PartsActionB);  // from his stage's entrance
NAMES(clip, Boss06ClipIntro, Boss06ClipStrike, Boss06ClipSummon, Boss06ClipLeap, Boss06ClipChargeWindUp,
      Boss06ClipCharge, Boss06ClipStep, Boss06ClipEntranceA, Boss06ClipEntranceB);
NAMES(sound, Boss06SoundWindUp, Boss06SoundStrikeA, Boss06SoundStrikeB, Boss06SoundShout, Boss06SoundLanding,
      Boss06SoundChargeStart, Boss06SoundChargeRun, Boss06SoundStep, Boss06SoundVoice, Boss06SoundCollapse);

NAMES(prefab, Boss07, Boss07PrefabSlam, Boss07PrefabBlast, Boss07PrefabShot, Boss07PrefabRocket, Boss07PrefabMarker);
NAMES(msg, Boss07SlamRoutine, Boss07BarrageRoutine, Boss07VolleyRoutine, Boss07BurrowRoutine, Boss07StrikeVolley,
      BarrageShotMessage);
NAMES(msg, FaceHeroAlways);  // from outside: the Sapper turns to the hero even while busy
NAMES(msg, Boss07DownMessage, Boss07IdleEndMessage, Boss07UnlockCueMessage, Boss07DefeatEndMessage);  // to the director
// Burrow and Emerge are two clips, though the `msg` list has only a burrow routine.
NAMES(clip, Boss07ClipSlam, Boss07ClipBarrage, Boss07ClipVolley, Boss07ClipBurrow, Boss07ClipEmerge, Boss07ClipStomp);
NAMES(sound, Boss07SoundHeave, Boss07SoundCue, Boss07SoundWindUp, Boss07Voice, Boss07SoundStomp, Boss07SoundLift,
      Boss07SoundLaunch, Boss07SoundShot, Boss07SoundCharge, Boss07SoundChargeLoop, Boss07SoundEmergeA,
      Boss07SoundEmergeB, Boss07SoundCollapse, Boss07SoundHit);

NAMES(prefab, Boss08, Boss08PrefabWarp, Boss08PrefabStrike);
// One routine stands against two attack clips, A and B, so its name doesn't tell which clip plays.
NAMES(msg, Boss08AttackRoutine);
NAMES(clip, Boss08ClipAttackA, Boss08ClipAttackB, Boss08ClipReappear, Boss08ClipEntrance);
NAMES(sound, Boss08SoundGrowl, Boss08SoundCastA, Boss08SoundCastB, Boss08SoundWarp, Boss08SoundPresence, Boss08SoundCry,
      Boss08SoundStrike);

NAMES(prefab, Boss09, Boss09PrefabWave, Boss09PrefabSprayShot, Boss09PrefabVolleyMarker, Boss09PrefabVolleyPiece,
      Boss09PrefabTeleport, Boss09PrefabShadow);
NAMES(msg, Boss09StrikeRoutine, Boss09WaveStrikeA, Boss09WaveStrikeB, Boss09SprayAttack, Boss09VolleyAttack,
      Boss09TeleportRoutine, Boss09SprayPose);
// The letters are part of the texts and don't run on: C, D, E, then G and H. Relettering them to
// close the gap would change what is sent.
NAMES(msg, PieceSetupMessageC, PieceSetupMessageD, PieceSetupMessageE, PieceSetupMessageG, PieceSetupMessageH);
NAMES(msg, Boss09FinalCueMessage);  // to the director
NAMES(clip, Boss09ClipStrike, Boss09ClipWaveA, Boss09ClipWaveB, Boss09ClipWindUp, Boss09ClipSprayA, Boss09ClipSprayB,
      Boss09ClipVolleyA, Boss09ClipVolleyB, Boss09ClipRecover, Boss09ClipPieceFlash, Boss09ClipPieceSpark);
NAMES(sound, Boss09VoiceA, Boss09VoiceB, Boss09VoiceC, Boss09SoundWhoosh, Boss09SoundWave, Boss09SoundShot,
      Boss09SoundCollapse, Boss09SoundCry);

NAMES(prefab, Boss10, Boss10PrefabSpark, Boss10PrefabSplash);
NAMES(msg, Boss10ChooseAttack, Boss10LeftAttack, Boss10RightAttack, Boss10CentreAttack, Boss10Summon,
      Boss10SpecialAttack, DismissMessage);
NAMES(msg, Boss10DefeatCueMessage, Boss10FinalCueMessage);  // to the director
// Left and right mirror each other with eight clips apiece. Wind-up and sweep come in two forms, a
// plain one and a `FromPose` one, so a new move that can also start from the held pose needs both,
// for both sides.
NAMES(clip, Boss10ClipLeftPose, Boss10ClipRightPose, Boss10ClipFromLeftPose, Boss10ClipFromRightPose,
      Boss10ClipLeftWindUp, Boss10ClipLeftWindUpFromPose, Boss10ClipLeftStrikeNear, Boss10ClipLeftStrikeFar,
      Boss10ClipLeftSweep, Boss10ClipLeftSweepFromPose, Boss10ClipRightWindUp, Boss10ClipRightWindUpFromPose,
      Boss10ClipRightStrikeNear, Boss10ClipRightStrikeFar, Boss10ClipRightSweep, Boss10ClipRightSweepFromPose,
      Boss10ClipSummon, Boss10ClipSpecialRaise, Boss10ClipSpecialRoar, Boss10ClipGlow);
// Unlike the list above, these say neither left nor right; the text alone doesn't tell which side
// is meant.
NAMES(clip, Boss10SideWindUp, Boss10SideWindUpFromPose, Boss10SideStrike, Boss10SideFarStrike, Boss10SideReturn,
      Boss10SidePound, Boss10SideLift, Boss10SideEntrance);
NAMES(sound, Boss10SoundHum, Boss10SoundWindUp, Boss10SoundReturn, Boss10SoundStrike, Boss10SoundPound, Boss10VoiceA,
      Boss10VoiceB, Boss10SoundEntrance, Boss10SoundSpark);

// The sprite-drawn engines that stand and break: the kiln mortar fires, the ore crusher only breaks.
NAMES(prefab, SpriteBoss, SpriteBossB, SpriteBossShotPrefab, SpriteBossMuzzlePrefab, SpriteBossPiecePrefab);
NAMES(msg, StartFiring, SpriteBossDefeatedMessage, SpriteBossBDefeatedMessage);
NAMES(clip, SpriteBossFireClip, SpriteBossHitClip);
NAMES(sound, SpriteBossFireSound, SpriteBossCrashSound);
// The two engines have separate sets, and the letters are not a full run: stage 4 of the B set has
// A and C. Code that steps through the letters would ask for a sprite that has no name here.
NAMES(sprite, SpriteBossDamagedA, SpriteBossDamagedB, SpriteBossDamagedC, SpriteBossWreckA, SpriteBossWreckB,
      SpriteBossBStage2A, SpriteBossBStage3A, SpriteBossBStage3B, SpriteBossBStage4A, SpriteBossBStage4C,
      SpriteBossBWreckA);

}  // namespace cinder
