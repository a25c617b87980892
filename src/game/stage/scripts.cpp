/*
 * Gathers the stage's scripts into one registry, adding some types directly and leaving others to
 * the functions declared below.
 */
#include "game/stage/camera_controller.h"
#include "game/stage/combo_banner.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_layout.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterAssetMemoryCleaner(ScriptRegistry& registry);
void RegisterDeviceFits(ScriptRegistry& registry);
// The marker, scene and utility scripts live in anonymous namespaces, so their types cannot be
// named here. If a definition's parameters change, these declarations must follow, or linking
// fails.
void RegisterOffscreenEnemyMarker(ScriptRegistry& registry);
void RegisterSceneChanges(ScriptRegistry& registry);
void RegisterSceneUtilities(ScriptRegistry& registry);

void RegisterStageScripts(ScriptRegistry& registry) {
    registry.Add<StageState, CameraController, StageLayout, BannerTextAnimator, SavedLevelStats>();
    registry.Add<StageResultPanel>();
    RegisterAssetMemoryCleaner(registry);
    RegisterDeviceFits(registry);
    RegisterOffscreenEnemyMarker(registry);
    RegisterSceneChanges(registry);
    RegisterSceneUtilities(registry);
}

}  // namespace cinder
