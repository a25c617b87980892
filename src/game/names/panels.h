#pragma once

#include "game/names/menus.h"

// The menu's hero, shop, blade and award panels.
namespace cinder {

NAMES(msg, SetFadeAlpha, SetFlashColor, SetFrameAlpha, HideMessages);
NAMES(clip, StatPopClip, FrameShowClip, FrameHideClip, NewMarkerClip, NewHeroClip, CursorClip, ShopMessageClip,
      CardLevelTwoClip, CardBumpClip, CardMaxClipA, CardMaxClipB, CardLockClip, CostumeMarkerClip);
NAMES(save, costumeScreenFlag,
      heroSeenFlag);  // numbered: the player has looked at that hero since recruiting them
NAMES(sprite, StatIconSprite);
NAMES(key, DebugKeyA, DebugKeyB);

}  // namespace cinder
