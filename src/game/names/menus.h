#pragma once

#include "game/names/names.h"

// The title and the menu's flow.
namespace cinder {

NAMES(msg, OpenShop, OpenCostumes, OpenHeroStatus, OpenAchievements, OpenOptions, OpenStageSelect);
NAMES(msg, HeroStatusRefreshMessage, ChapterPageMessage, ButtonLockMessage, StageButtonHighlightMessage,
      CameraMoveToMessage, SetStage, NextPage, PreviousPage);
NAMES(clip, MainMenuOutClip, MainMenuInClip, PanelOpenClip, OptionsOutClip, PromptClip);
NAMES(sound, MenuClickSound, MenuOpenSound, ConfirmSound, StageStartSound, StageChoiceSound, StageSelectOpenSound,
      ChapterButtonSound, MenuMusic, MenuAmbience);
NAMES(prefab, MenuSparkPrefab);
NAMES(save, cameraOptionFlag,  // the chapter last chosen on the map
      firstClearFlagFinal);

}  // namespace cinder
