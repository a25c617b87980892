#include "game/hud/option_buttons.h"
#include "game/hud/shop_buttons.h"
#include "game/hud/shop_panel.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterActionButtons(ScriptRegistry& registry);
void RegisterCountdownPanel(ScriptRegistry& registry);
void RegisterDefeatPanel(ScriptRegistry& registry);
void RegisterPauseMenu(ScriptRegistry& registry);
void RegisterStageReadouts(ScriptRegistry& registry);
void RegisterTouchControls(ScriptRegistry& registry);

void RegisterHudScripts(ScriptRegistry& registry) {
    registry.Add<PagedInfoPanelC, ValueButton, ToggleSpriteButton>();
    RegisterActionButtons(registry);
    RegisterCountdownPanel(registry);
    RegisterDefeatPanel(registry);
    RegisterOptionButtons(registry);
    RegisterPauseMenu(registry);
    RegisterStageReadouts(registry);
    RegisterTouchControls(registry);
}

}  // namespace cinder
