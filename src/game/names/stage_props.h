#pragma once

#include "platform/engine/name.h"

// The stage objects that a stage cannot end without: what they tell the stage, and what it tells them.
namespace cinder {

NAMES(msg, HitCountPropBrokenMessage);
NAMES(clip, HitCountPropClip);
NAMES(sound, PropHitSoundC);

NAMES(sound, PropKnockSound, PropCrackSound, PropShatterSound);

// A row of charges that go off one after another.
NAMES(msg, ChainSequence);

// A sign that swings when struck, and breaks over the top.
NAMES(clip, SwingBoneClip, SwingClip);
NAMES(sound, SwingLoopSound, SwingStopSound, SwingTopSound);

// A spinning spray that settles, and a wobble that restarts.
NAMES(msg, StopEmitting, StartEmitting, SetEnergy5, SetEnergy15, SetEnergy25, Settle, Deactivate, Restart);
NAMES(clip, WobbleClip);

// A flip-book unit that blinks out and drops a pickup.
NAMES(msg, BlinkOutBoth, BlinkOutB);
NAMES(clip, SpiritFlickerClip);

// The laser beams and what switches them.
NAMES(msg, BeamsOn, BeamsOff, StartCycle, StopCycle, FireAll,
      CastHitMessage,        // to whatever a beam touches, before its damage
      CastHitStageMessage);  // to the stage, for each touch
NAMES(clip, BeamClip);
NAMES(sound, sfxLaserCycle);

// The lane unit: the stage picks its variant and commands it to strike.
NAMES(msg, LaneMessageA, LaneMessageB, LaneMessageC, LaneCommandMessage, CueMessage,
      SpawnCue);  // no sender: the unit's cue, for a stage that wants one
NAMES(msg, ActorArrivedMessageA, ActorArrivedMessageB, ActorArrivedMessageC, ActorHitMessageA, ActorHitMessageB,
      ActorHitMessageC, ImpactMessage);
NAMES(clip, RouteClip, PoseClipA, PoseClipB, ActorRunClip, ActorDefeatClip);
NAMES(prefab, ActorCuePrefab);
NAMES(sound, ActorHitSound, ActorCrySoundA, ActorCrySoundB);

// Scenery that idles on its own, now and then.
NAMES(clip, PropAClip, PropBClipA, PropBClipB, PropCClip1A, PropCClip1B, PropCClip2A, PropCClip2B, PropCClip3A,
      PropCClip3B, PropDClip, PropEStartClip, PropERepeatClip, LoopClipA, LoopClipB, LoopClipC, UpperLayerClip,
      LowerLayerClip, PropClip);
NAMES(sprite, BlinkSpriteA, BlinkSpriteB);
NAMES(msg, Activate);
NAMES(msg, Flash, Dim, Undim, ResetColor);
// A flicker's own steps, each callable by name.
NAMES(msg, SingleFlash, FlickerOnce, FlickerTwice, FlickerThrice, DimSideSprites, FlashSideSpritesA, FlashSideSpritesB);
NAMES(sound, FlickerSound);
NAMES(msg, Burst, BeginBurst, EndBurst, Break);
// What a crystal burst tells the cloud it breaks into; no cloud answers either yet.
NAMES(msg, SpecialMoveNameB, BoneEffectMessage);
NAMES(prefab, BurstFlashA, BurstDebris01, BurstDebris02, BurstDebris03, BurstDebris04, BurstDebris05, BurstDebris06,
      BurstDebris07, BurstDebris08, BurstDebris09, BurstDebris10, PropFlashPrefab, PropDebrisPrefab);

// A turret that a blow wakes. `ShotCue` is both its tick and its firing clip.
NAMES(sound, DefeatSound, ShotCue);
NAMES(prefab, TurretShotPrefab);

// Props and effects that only play a clip, and the sounds one of them makes.
NAMES(clip, EffectBoneClip, FastBoneClip, PropSpeedClip);
NAMES(msg, PlayRoutine);  // a clockwork burst's own run, besides at each spawn
NAMES(msg, PlaySounds);
// A prop that flashes a colour when told.
NAMES(msg, FlashColor, TweenColorCallback);
// A prop that runs, as its own, the timed sequence another object hands out.
NAMES(msg, Kick);
// A relay that triggers its five props, in order.
NAMES(msg, TriggerTargets);

}  // namespace cinder
