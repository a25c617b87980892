#pragma once

#include "platform/engine/name.h"

// The units of the last stages, which stand apart from the fighters: they count hits, not hit points.
namespace cinder {

// The two fixed giants that the skiff meets at the end of its stages.
NAMES(msg, BossStartMessage, SetSpriteAlpha);
NAMES(sound, UnitSoundHitA, UnitSoundHitB);

NAMES(prefab, EnemyUnit01, Unit01PrefabPulse);
NAMES(clip, Unit01ClipHatch, Unit01ClipAura, Unit01ClipHurtA, Unit01ClipHurtB, Unit01ClipHurtC, Unit01ClipIdle);
NAMES(sound, Unit01SoundPulseA, Unit01SoundPulseB, Unit01SoundHurt, Unit01SoundCollapse);

NAMES(prefab, EnemyUnit02, Unit02PrefabThrown);
NAMES(msg, Unit02ThrowRoutine, Unit02SpecialRoutineA, Unit02SpecialRoutineB, UnitFinishedMessage);
NAMES(clip, Unit02ClipHatch, Unit02ClipLoop, Unit02ClipThrow, Unit02ClipThrowEnd, Unit02ClipIdle, Unit02ClipSpecialA,
      Unit02ClipSpecialB, Unit02ClipSpecialEnd, Unit02ClipHurt);
NAMES(sound, Unit02SoundThrowA, Unit02SoundThrowC, Unit02SoundHurt, Unit02SoundSpecial, Unit02SoundCollapse);

// The small ones that come at the skiff along the lane, and are knocked away.
NAMES(msg, RideUnitHitRoutine, StopClips, PlayCall);
// From the ride's director.
NAMES(msg, RideCueMessageB, FromPointAMessage, FromPointBMessage, GroupTailMessage);
NAMES(clip, RideUnitClipMove, RideUnitClipHit, RideUnitClipDefeatA, RideUnitClipDefeatB, RideUnitClipDefeatC,
      RideUnitClipDefeatD);
NAMES(sound, RideUnitSoundHitA, RideUnitSoundHitB, RideUnitSoundCry);
NAMES(prefab, RideUnitPrefabKnockout);

NAMES(prefab, EnemyUnit03);
NAMES(clip, Unit03ClipRoot);
NAMES(sound, Unit03SoundCall);

NAMES(prefab, EnemyUnit05);
NAMES(clip, Unit05ClipRoot, Unit05ClipExtraA, Unit05ClipExtraB);

NAMES(prefab, EnemyUnit04, Unit04PrefabBurst, Unit04PrefabShatter, Unit04PrefabPiece1, Unit04PrefabPiece2,
      Unit04PrefabPiece3, Unit04PrefabPiece4, Unit04PrefabPiece5, Unit04PrefabPiece6, Unit04PrefabPiece7,
      Unit04PrefabPiece8);
NAMES(clip, Unit04ClipHit);
NAMES(sound, Unit04SoundBreak);

NAMES(prefab, EnemyUnit06);

NAMES(prefab, EnemyUnit10);
// A stage that sends the porters holds these: A smashes only while the renderer's object shows.
NAMES(object, Unit10StrikePointA, Unit10StrikePointB, Unit10StrikePointC, Unit10StrikePointD,
      Unit10StrikePointRenderer);
NAMES(clip, Unit10ClipWalkA, Unit10ClipWalkB, Unit10ClipKnock);
NAMES(sound, Unit10SoundCall, Unit10SoundStrikeA, Unit10SoundStrikeC1, Unit10SoundStrikeC2, Unit10SoundSmash1,
      Unit10SoundSmash2, Unit10SoundSmash3);

}  // namespace cinder
