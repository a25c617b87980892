/*
 * Declares names and holds no behaviour. Each list files its identifiers under the kind given
 * first: msg for the operations, clip, sound and sprite for what is played or drawn, tag and save
 * for a marker and a stored entry. Scripts then refer to a name through its kind, in the way
 * msg::Update is written.
 */
#pragma once

#include "game/names/names.h"

// The operations that scenes and clips call on the small widgets, and what those play.
namespace cinder {

NAMES(tag, ToggleTargetTag);
NAMES(save, itemCounter);

NAMES(msg, FadeSpriteIn, HideSprite, ClearSprite, ForgetHero, Pulse, SetValue, ShowBadge, HideBadge, ShowPrompt,
      PulseDismissMessage, Use, Reload);
NAMES(msg, PlayEffectClip, ReplayEffectClip, PlayAppearSound, StartColorTween, SetTweenColor, SetPopSpeed,
      ShowNoticeRoutine, SetNoticeAlpha, SetNoticeWidth, ApplyDriverAlpha, RestartDriverClip, ForgetMaterial);
NAMES(msg, Relay, SendMessageA, SendMessageB, SendMessageC, SendMessageD, SendMessageE);
NAMES(msg, PlayToggleA, PlayToggleB, FireLinked, Trigger, FlasherRevealRoutine, ShowAllRenderers, ShowSpriteA,
      ShowSpriteB, ShowSpriteC, RevealPair, HidePair, PlayThirdClip, RestartOwnClip, ShowMark, CaptureStat);
NAMES(msg, WidgetShowRoutine, RestartShow, ShowCompanion, FadeWidgetIn, FadeWidgetOut, SelectLargeB);
NAMES(msg, ShowSmallTailA, ShowSmallTailB, ShowLargeTailA, ShowLargeTailB, RefreshLabel, ShowRandomText, DisableSlot);

// One identifier may stand under two kinds, as HostClip1 does in the stage names, once as a prefab
// and once as a clip. Check the kind as well as the word before renaming an entry.
NAMES(clip, PromptPulseClip, PopClip, NoticeClip, ScaleDriverClip, ToggleClipA, ToggleClipB, LinkedEventClip,
      FlasherClip, SwitcherPairClipA, SwitcherPairClipB, ObjectCClip, OwnClip, SwitchClipA, SwitchClipB);
NAMES(clip, WidgetClip, WidgetQueueClipA, WidgetQueueClipB, CompanionClip);
NAMES(clip, VariedEffectClipA, VariedEffectClipB, VariedEffectClipC, VariedEffectClipD);

// The corner of the key focus, drawn top left.
NAMES(sprite, KeyFocusCorner);

NAMES(sound, WidgetAppearSound, FlasherCueA, FlasherCueB, CompanionSoundA, CompanionSoundB);

}  // namespace cinder
