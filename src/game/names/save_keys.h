#pragma once

#include "platform/engine/name.h"

namespace cinder {

NAMES(save, stageProgress, nextSceneKey, unlockTier, musicEnabled, soundEnabled, killTotal);
NAMES(save, selectedHero, selectedCostume, heroLevel, statPoints, skillPoints, savedLevelA, savedLevelB, savedLevelC,
      savedHealthLevel,
      savedHealth,       // the current health, carried from stage to stage
      heroRecordValue);  // money
// Stems of the families below.
NAMES(save, costumeUnlock, upgradeLevel, awardOnceKey, firstClearFlag, bossClearFlag, badgeFlag, hintFlag);

namespace save {
/// The levels that stat points buy, in the hero screen's order.
inline constexpr SaveKey kStatLevels[] = {savedLevelA, savedHealthLevel, savedLevelB, savedLevelC};
/// The highest that points raise a stat level.
inline constexpr int kTopStatLevel = 35;
/// 1 once hero `n` is owned: the collection's entry. A recruit's notice and a stand's purchase save it, and a chest
/// reads it before it tells of its prize.
inline SaveKey HeroUnlockFlag(int n) { return selectedHero.Numbered(n); }
inline SaveKey CostumeUnlock(int n) { return costumeUnlock.Numbered(n); }
/// Hint flags 0 to 10, keys of their own apart from the recruits'. Set, flag 0 keeps the guide's page on heroes from
/// following a recruit's notice, and each marks its item of the stage shop as had (items 1, 2, then 4 to 12).
inline SaveKey HintFlag(int n) { return hintFlag.Numbered(n, 2); }
inline constexpr int kHintFlagCount = 11;
/// The hint flag that marks stage-shop item `item` as had: items 1 and 2, then 4 to 12, take the flags in turn.
inline SaveKey ShopItemFlag(int item) { return HintFlag(item < 3 ? item - 1 : item - 2); }
inline SaveKey UpgradeLevel(int n) { return upgradeLevel.Numbered(n, 2); }
/// 1 once award `n` is earned; every one-time award flag is of this family.
inline SaveKey AwardOnceKey(int n) { return awardOnceKey.Numbered(n, 2); }
inline SaveKey FirstClearFlag(int stage) { return firstClearFlag.Numbered(stage, 2); }
inline SaveKey BossClearFlag(int stage) { return bossClearFlag.Numbered(stage, 2); }
/// Once saved, lights special `n` + 3, whose icon is the sprite of the key's own name.
inline SaveKey BadgeFlag(int n) { return badgeFlag.Numbered(n); }
}  // namespace save

}  // namespace cinder
