#pragma once

#include "game/names/effects.h"
#include "game/names/hero.h"
#include "game/names/names.h"

// The hero's skills, health, levels and costumes.
namespace cinder {

NAMES(prefab, WavePiecePrefab, WavePieceBPrefab, SkillABurstPrefab, ObjectRainPrefab);                     // Ember
NAMES(prefab, FallingStrikePrefab, DropStrikePrefab, StrikeImpactPrefab, BlastPrefab, FormShatterPrefab);  // Storm
NAMES(prefab, StrikePrefab, AuraPrefab, FlashPrefab);                                                      // Spirit
NAMES(prefab, HealEffectA, HealEffectB, LevelAuraPrefabA, LevelAuraPrefabB, LevelAuraPrefabC, LevelUpBurstPrefab,
      LevelSparklePrefab);

NAMES(msg, StrikeStartMessage, StrikeStartMessageB,  // to a bolt: full strength, or half
      AuraStartMessage, AuraStartMessageB);          // to a Spirit flame: of the skill, or of the special
NAMES(msg, SpecialMoveB);                            // to the star of a shell that bursts; nothing answers it
NAMES(msg, HurtFlashRoutine, HealEffectRoutine);
NAMES(msg, SetCostume, PickRandomCostume, SceneRoutine, HideModel);

NAMES(sound, WaveSound, SkillASoundB, RelayHitSound, SpiritBoltSound, LevelUpSound, CostumeSwapSound);

NAMES(save, heroExp, heroExpTotal, skillUseCountA, skillUseCountB, skillUseCountC);

NAMES(sprite, Blade, Sheath, Tassel);  // each followed by the costume's number

// The arrival scene.
NAMES(clip, AltLoopClip, SceneLoopClip, SceneClipB, SceneStrikeClip, SceneHideClip, SceneAnimationClip);
NAMES(sound, SceneStrikeSound, SceneSound);

}  // namespace cinder
