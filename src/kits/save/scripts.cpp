#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/saved_components.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterSaveSetup(ScriptRegistry& registry);
void RegisterSaveSceneObject(ScriptRegistry& registry);

void RegisterSaveScripts(ScriptRegistry& registry) {
    registry.Add<MeshFilter, MeshRenderer, MeshCollider, PolygonCollider2D>();
    registry.Add<AutoSaveObject, AutoSaveManager, AutoSavePrefabCatalogue>();
    RegisterSaveSetup(registry);
    RegisterSaveSceneObject(registry);
}

}  // namespace cinder
