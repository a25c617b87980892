#pragma once

#include "platform/engine/name.h"

// The battle rig: stage state, camera, pop-ups and the options panel.
namespace cinder {

namespace layer {
inline constexpr int kHud = 5;  ///< With its own camera, like the overlay (6), the pop-ups (7) and the fader (8).
}

NAMES(tag, FigureTag, ComboCounterTag, ComboLabelTag, ComboBannerTag, PopTextTag, SpecialIconTag, FlashSpriteTag,
      PopupCameraTag, OverlayCameraTag, ExtraAudioTag, DeviceNoticeTag);
NAMES(object, PopupBackdropName, BorderPoint,  // followed by two digits
      GuideTargetNameA, GuideTargetNameB, GuideTargetNameC, GuideTargetNameD);
NAMES(prefab, PopupPrefabA,  // a notice
      PopupPrefabB,          // the guide
      PopupBurstPrefab, CameraEffectPrefab, OffscreenMarkerLeft, OffscreenMarkerRight);
NAMES(save, popupOnceFlag, textureChoicePref, optionPreset,
      optionValue);  // followed by the item's number

// The stage state's routines, and what reaches it by name.
NAMES(msg, ComboRoutine, ComboTimeoutRoutine, ResultRoutine, AwardNoticeRoutine, DelayRoutineA, DelayRoutineB,
      BroadcastRoutineA, BroadcastRoutineB, CollectionPopupRoutine, CollectionPopupRoutineFast, SaveAndLeaveRoutine,
      HintMessage,   // a chest's hint, with the hero it frees: the collection notice
      PopupRoutine,  // with the notice's number, 1 to 6
      ValueSelectedMessage, StageEventMessageA, StageEventMessageB, ShowAward, RestartPickWindow,
      RestartExtraPickWindow, BroadcastToEnemies, SignalAllFighters, TogglePause, ClearPrefs, PlayFigureClip,
      ClearBordersMain, SetBordersMain, FadeMoverSpeed, SetMoverSpeed, HideSlidePanel, ShowFirstTutorialOnce, OpenPopup,
      UsePopupCameras, EnableAllCameras, OpenTutorialPage, SuspendBorders, ResumeBorders);
NAMES(msg, NotchedLayoutMessage, StandardLayoutMessage, HeroTutorialMessage);
// The combo banner's steps by name; letter routine k drives letter k.
NAMES(msg, FlashLetters, RestoreLetterColours, StopLetterRoutines, LetterRoutine1, LetterRoutine2, LetterRoutine3,
      LetterRoutine4, LetterRoutine5, LetterRoutine6, LetterRoutine7);
// Stage state to its pop-ups, each with a number, and the guide's replies.
NAMES(msg, InfoPageMessage, CollectibleMessage, TutorialPageMessage, GuideDoneMessage, GuideDoneMessage2,
      GuideDoneMessage3, GuideNoticeMessage, GuideCueMessageA, GuideCueMessageB);
// What the pop-ups' buttons and clips send.
NAMES(msg, ConfirmNotice, ShowGuideStep, FinishChapter, ReplayChapter);
// To the camera.
NAMES(msg, CameraFollowOn, CameraFollowOff, CameraShake, PlayCameraMove, ExitZoneCameraMessage);
// A carrier takes over the view: the camera follows it, unclamped and without leading.
NAMES(msg, CameraCueMessageA, CameraCueMessageB, CameraCueMessageC, CameraCueMessageD);
NAMES(msg, PlayClip, ShowValue, HideValue, GainItem, LogTextureCount, UnloadUnused, ClearRefs);

NAMES(clip, CameraShakeA, CameraShakeB, CameraShakeC, CameraShakeD, CameraShakeE, CameraShakeSmall, CameraShakeStrong,
      CameraMove,  // followed by two digits
      CameraEffectA, CameraEffectB, CameraEffectC, CameraEffectD, CameraPulse,
      RevealCameraClip);  // a floor giving way under the hero
NAMES(clip, ScreenFlashClipA, ScreenFlashClipB, ScreenFlashClipC, ScreenFlashClipD, ComboCounterClip, ComboLetterClip,
      PopTextClip, ValueClip, AwardBannerClip, GoSignClip);
NAMES(clip, PanelShowClip, PanelHideClip, PanelRestClip, DetailShowClip, DetailHideClip, DetailRestClip,
      SecondPageShowClip, SecondPageHideClip);
NAMES(clip, PopupOpenClip, ContentRevealClip, NoticeFigureClip, PageOpenClip, PageTurnClip, EndCardClip,
      GuideFigureClip, IconClipA, IconClipB, AmbientClipA, AmbientClipB, AmbientClipC,
      GuideClip);  // followed by two digits

NAMES(sprite, SpecialIconName, Award);  // each followed by a number
NAMES(sprite, LessonDodge, LessonCounter, LessonFinisher, LessonEscape, LessonStorm, LessonStormCharged, LessonSpirit,
      LessonSpiritCharged, LessonHero, LessonCompany);
NAMES(sound, ComboCheerSoundA, ComboCheerSoundB, SpecialSelectSound, NoticeSoundA, NoticeSoundB, AwardBannerSound);

}  // namespace cinder
