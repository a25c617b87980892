/*
 * Registers the scripts of the menu panels, six types directly and the rest through two functions.
 */
#include "game/menus/costume_card.h"
#include "game/menus/costume_screen.h"
#include "game/menus/hero_buttons.h"
#include "game/menus/hero_status_screen.h"
#include "game/menus/upgrade_card.h"
#include "game/menus/upgrade_shop_screen.h"
#include "platform/engine/script_type.h"

namespace cinder {

// A parameter changed at the definition must change here too, or the link fails.
void RegisterAchievementEntry(ScriptRegistry& registry);

void RegisterPanelScripts(ScriptRegistry& registry) {
    registry.Add<HeroStatusScreen, UpgradeShopScreen, UpgradeCard, CostumeScreen, CostumeCard, TextPanel>();
    RegisterHeroButtons(registry);
    RegisterAchievementEntry(registry);
}

}  // namespace cinder
