/*
 * Declares the names by which the title screen and the menu address their messages, clips,
 * sprites, prefabs, sounds and save entries; there is no logic here. The first argument of each
 * NAMES gives the kind of the names after it. The panels' header includes this one, so a name
 * added here also reaches the panels and must not repeat one of theirs of the same kind.
 */
#pragma once

#include "game/names/names.h"

// The title and the menu's flow.
namespace cinder {

NAMES(msg, OpenShop, OpenCostumes, OpenHeroStatus, OpenAchievements, OpenOptions, OpenStageSelect);
NAMES(msg, HeroStatusRefreshMessage, ChapterPageMessage, ButtonLockMessage, StageButtonHighlightMessage,
      CameraMoveToMessage, CameraJumpToMessage, SetStage, NextPage, PreviousPage, SetBackdropAlpha, SetPanelTintAlpha,
      SetCaptionAlpha, ZoomWindowRoutine);
NAMES(msg, FadeMenuPartIn, FadeMenuPartOut, SetMenuPartAlpha, SetShadowAlpha, ResetWithoutPrompt, PlayChapterSound);
NAMES(clip, ChapterShowClip, ChapterIdleClip, ChapterClipMarked, ChapterClipPlain);
NAMES(sprite, ChapterIdleSprite, ChapterSpriteMarked, ChapterSpritePlain);
NAMES(prefab, StageButtonPrefab);
NAMES(msg, Select, Refresh);  // what a stage button answers by message: a touch, and a new look of its stage

NAMES(msg, StartPressed, SetSplashAlpha, SetTitleFlashAlpha, SetVistaAlpha, SetLogoAlpha, SetEmblemAlpha,
      SetLanternsAlpha, SetTaglineAlpha, SetTitleGlowAlpha, SetPromptAlpha, SetSubPromptAlpha, SetLogoHeight);
NAMES(msg, UseWideDefault, UseNotchDefault, UseTabletDefault, PlaySplashSprite, PlayIntro, PlayPressFeedback);
NAMES(clip, TitleSplashClip, SplashSpriteClip, TitleClipA, TitleClipB, TitleClipC, TitleShakeClip, PressFigureClip);
NAMES(sound, TitleStartSound, TitleFlashSound, TitleEmblemSound, TitleReadySound, TitleMusic);
NAMES(msg, CloseSaveNotice, QuitFromNotice);

NAMES(clip, MainMenuOutClip, MainMenuInClip, PanelOpenClip, PanelCloseClip, PromptClip);
NAMES(sound, MenuClickSound, MenuOpenSound, ConfirmSound, StageStartSound, StageChoiceSound, StageSelectOpenSound,
      ChapterButtonSound, MenuMusic, MenuAmbience);
NAMES(prefab, MenuSparkPrefab);
// A save entry is stored under its name as spelled here, so renaming one leaves the value in
// existing saves unread.
NAMES(save, cameraOptionFlag,  // the chapter last chosen on the map
      firstClearFlagFinal);

}  // namespace cinder
