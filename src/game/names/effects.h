#pragma once

#include "platform/engine/name.h"

// The effects that heroes, enemies and stages share, and what they can be told just after their spawn.
namespace cinder {

NAMES(prefab,
      GroundFxPrefab,     // tilted: a coloured glow that fades and leaves by itself
      RunDustPrefab,      // tilted, scale 0.15 to 0.6: a puff that fades and leaves by itself
      BreakEffectPrefab,  // tilted, scale 0.001 to 0.0015: a cloud that leaves by itself
      FlashEffectPrefab,  // 0.6 s, flat: a ring of dust
      ExplosionPrefab,    // 1.1 s, flat: a fireball
      DefeatBurstPrefab,  // 1 s, flat: the smoke in which a fighter vanishes
      DebrisPrefab,       // a part of a broken fighter
      WreckagePrefab,     // a part of a broken machine; takes a weight and one of 14 frames
      ArmourShardPrefab,  // bounces away by itself
      ScatterPrefab,      // a small crystal; bounces away by itself
      ScatterBPrefab,     // a large one
      ItemPickupPrefab,   // a blade on the ground; takes `ItemTypeMessage`
      ChestUnitPrefab);   // the enemy a trapped chest lets out

// To the glow: each chooses a colour. `SpawnSetupMessage` and `PoundDebrisMessage` are the fiery one.
NAMES(msg, PoundDebrisMessage, GroundFxMessage, GroundFxMessageB, GroundFxMessageC, GroundFxMessageD, GroundFxMessageE,
      ChargeFxMessage, SpecialCFxMessage);
NAMES(msg, SetAlpha);  // with an opacity, to a glow or a rising sprite

// To the puff: it drifts left (A) or right (B), or rises (A) and turns yellow (B).
NAMES(msg, FlipMessageA, FlipMessageB, AmbientFxMessageA, AmbientFxMessageB);
// To a rocket's puff: it rises or sinks, then turns grey. A broken hatchery's dust is sent the last, unanswered.
NAMES(msg, RisePuffMessage, FallPuffMessage, PuffStartMessage);

// To a part of a broken fighter: A, D and G are weights, the others looks.
NAMES(msg, ScatterMessageA, ScatterMessageB, ScatterMessageC, ScatterMessageD, ScatterMessageE, ScatterMessageF,
      ScatterMessageG, ScatterMessageH);
NAMES(msg, ScatterTargetMessage);  // to a small crystal, with the point that it flies away from
NAMES(msg, FirstStrikeMessage);    // to a falling bomb: its hit may set off the slow-motion flash
NAMES(msg, OfferTakenMessage);     // to a blade on the ground, when the hero takes it

// To a character's tint.
NAMES(msg, FlashA, FlashBShort, FlashBLong, FlashCSequence, FlashCSecondary, FlashAttackBoostShort, FlashRed, BlinkRed);

NAMES(sound, ImpactSoundA, ImpactSoundB, ImpactSoundC, HitSoundA, HitSoundC, BreakSound, StrikeImpactSound,
      BombBlastSound);

}  // namespace cinder
