/*
 * Declares the names that the mini-game's code shares with its assets, grouped by kind; like the
 * other name headers it only declares.
 */
#pragma once

#include "game/names/names.h"

// The mini-game's clips, their events, bones and sounds.
namespace cinder {

NAMES(msg, Ready);
NAMES(msg, StepTriggerTag, ColorsOnTriggerTag, ColorsOffTriggerTag, ActionEndTriggerTag);
NAMES(msg, EnemyIdleTriggerTag1, EnemyIdleTriggerTag2, EnemyLandedTriggerTag, PanelEndTriggerTag, PopupEndTriggerTag);

// The same name is declared again below as a clip. The kind keeps the two apart, so a use must
// pick the right one.
NAMES(tag, AttackName);

NAMES(clip, PlayerIdleClipA, PlayerIdleClipB, PlayerRunStartClip, PlayerRunStopClip, PlayerAttackClip1,
      PlayerAttackClip2, PlayerAttackClip3, PlayerDeathClip, PlayerPowerUpClip);
NAMES(clip, EnemyEnterClip, EnemyChaseClip, EnemyHitClip, AttackName);
NAMES(clip, TitleOutroClip, GameOverPanelClip, PowerUpBannerClip, GaugeEmptyClip, GaugeFullClip, GaugeFillClip,
      PopupClipPrefix, NumberBumpClip);

NAMES(object, SoundColliderName1, SoundColliderName2, DigitNamePrefix, SeparatorBone1, SeparatorBone2);
// NAME_AS because the bone's own name, "weapon", differs from the identifier used in code.
NAME_AS(object, HeldWeaponBone, "weapon");

NAMES(sprite, ModeTexture1, ModeTexture2, BoneDigit);

NAMES(sound, GameOverSound, PowerUpSound, CollectSound, StepSound, SoundColliderSound1, SoundColliderSound2);

}  // namespace cinder
