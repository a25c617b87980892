/*
 * Enters the menu scene's scripts in the engine's registry, four types directly and the rest
 * through one function for each group.
 */
#include "game/menus/gesture_camera.h"
#include "game/menus/map_buttons.h"
#include "game/menus/page_slider.h"
#include "game/menus/reset_buttons.h"
#include "game/menus/stage_select.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These five are declared here, not through a header, so their definitions must keep this
// namespace and signature or the program fails to link.
void RegisterAspectLayout(ScriptRegistry& registry);
void RegisterPanelButtons(ScriptRegistry& registry);
void RegisterTitleScreen(ScriptRegistry& registry);
void RegisterSaveNotice(ScriptRegistry& registry);
void RegisterPanelScripts(ScriptRegistry& registry);

void RegisterMenuScripts(ScriptRegistry& registry) {
    registry.Add<ScreenFlowController, GestureCamera, PageSlider, PageArrow>();
    RegisterAspectLayout(registry);
    RegisterMapButtons(registry);
    RegisterPanelButtons(registry);
    RegisterResetButtons(registry);
    RegisterStageSelect(registry);
    RegisterTitleScreen(registry);
    RegisterSaveNotice(registry);
    RegisterPanelScripts(registry);
}

}  // namespace cinder
