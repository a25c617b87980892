/*
 * Puts the HUD's script classes into the engine's registry through a single function. Five classes
 * are added directly, and the others through functions that sit with their definitions, so that
 * classes private to a file, such as PauseMenu, can be registered too.
 */
#include "game/hud/guide_popup.h"
#include "game/hud/option_buttons.h"
#include "game/hud/options_panel.h"
#include "game/hud/shop_buttons.h"
#include "game/hud/shop_panel.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These are declared by hand, so each signature must match its definition or the link fails.
void RegisterActionButtons(ScriptRegistry& registry);
void RegisterAwardBanner(ScriptRegistry& registry);
void RegisterCountdownPanel(ScriptRegistry& registry);
void RegisterTimerBoards(ScriptRegistry& registry);
void RegisterDefeatPanel(ScriptRegistry& registry);
void RegisterNoticePopup(ScriptRegistry& registry);
void RegisterPauseMenu(ScriptRegistry& registry);
void RegisterStageReadouts(ScriptRegistry& registry);
void RegisterTouchControls(ScriptRegistry& registry);

void RegisterHudScripts(ScriptRegistry& registry) {
    registry.Add<PagedInfoPanelC, ValueButton, ToggleSpriteButton, OptionsPanel, ActionEffectAnimator>();
    RegisterActionButtons(registry);
    RegisterAwardBanner(registry);
    RegisterCountdownPanel(registry);
    RegisterTimerBoards(registry);
    RegisterDefeatPanel(registry);
    RegisterNoticePopup(registry);
    RegisterOptionButtons(registry);
    RegisterPauseMenu(registry);
    RegisterStageReadouts(registry);
    RegisterTouchControls(registry);
}

}  // namespace cinder
