/*
 * Registers the kit's scripts in one call: the mesh and collider components and the scene saving
 * types directly, the rest through the functions declared below.
 */
#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/saved_components.h"
#include "kits/save/scene/saved_object_registry.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These are declared by hand, not through a header, so a parameter list that differs from the
// definition shows up only when linking.
void RegisterSaveSetup(ScriptRegistry& registry);
void RegisterSaveSceneObject(ScriptRegistry& registry);
void RegisterSpawnedPrefabsExample(ScriptRegistry& registry);
void RegisterRandomObjectsExample(ScriptRegistry& registry);
void RegisterWebExample(ScriptRegistry& registry);

void RegisterSaveScripts(ScriptRegistry& registry) {
    registry.Add<MeshFilter, MeshRenderer, MeshCollider, PolygonCollider2D>();
    registry.Add<AutoSaveObject, AutoSaveManager, AutoSavePrefabCatalogue, SavedObjectRegistry>();
    RegisterSaveSetup(registry);
    RegisterSaveSceneObject(registry);
    RegisterSpawnedPrefabsExample(registry);
    RegisterRandomObjectsExample(registry);
    RegisterWebExample(registry);
}

}  // namespace cinder
