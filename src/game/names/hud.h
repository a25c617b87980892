#pragma once

#include "game/names/names.h"

// The battle HUD's buttons and windows.
namespace cinder {

NAMES(tag, JumpButtonTag, PauseMenuTag, PartnerCharacterTag);

NAMES(msg, ControlsOffMessage, SwipeAction);
// Sent to the attack and jump buttons, to hand them to a partner that stands in for the hero.
NAMES(msg, FindPartnerE, FindPartnerF, FindPartnerG, FindReceiverA, FindReceiverB);
NAMES(msg, SetGlow);
// What the tapping challenge tells the stage.
NAMES(msg, ShowTapPromptMessage, HideTapPromptMessage, TapHitMessage, TapProgressMessage, TapCompleteMessage,
      TapSequenceEndMessage);
// To the countdown panel.
NAMES(msg, StartCountdown, StopCountdown, CheckTimeAward, ShowPanel, HidePanel);

// To the timer boards of the two timed extra stages, and what they tell the stage.
NAMES(msg, ShowReady, HideReady, ShowTimeBoard, StartTiming, CheckRecord, StopTiming, PresentResult);
NAMES(msg, TimeUpMessage, TimerStartedMessage);
NAMES(clip, timerShowClip, timerBoardFrameClip, timerBoardClip, bonusShowClip, bonusShowClipB, timeUpClip, timeUpClipB,
      countShowClip);
NAMES(sound, BonusTickSound, BonusDoneSound, TimeUpSound);

NAMES(clip, ItemFlashClip, ItemSelectedClip, ItemIdleClip, PauseMenuClip, DefeatPanelClip, SwitchIconClip,
      LoadingFigureClip);
NAMES(clip, OfferFrameClip, MarkClip, BuyPulseClip, CountBumpClip);

NAMES(sprite, ValueLitSprite, ToggleSpriteA, ToggleSpriteB, OwnedMarkSprite, MaxedMarkSprite);
// Each followed by a number.
NAMES(sprite, Costume, HeroIcon, UpgradeIcon, StatKindSprite);

NAMES(sound, ValueClickSound, CountdownTickSound,
      CountdownCallSound);  // followed by 1 to 10

NAMES(save, nextSceneIndex);

}  // namespace cinder
