/*
 * Saves and loads a scene's AutoSaveObjects as one entry when the configured event arrives, and
 * finds them by id or by game object. Engine messages pass through LoadOn and SaveOn, which act
 * only if the event is the chosen one; Save and Load then hand the manager itself to SaveApi.
 * Instance answers from a shared slot that Awake fills and disabling empties. The catalogue maps a
 * prefab id back to the prefab's name.
 */
#include "kits/save/scene/auto_save_manager.h"

#include "kits/save/save_values.h"
#include "platform/content/catalog.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

// Holds the manager that Instance returns, outside any one manager, so that it can be reached
// without a reference to the scene.
struct ManagerSlot final : Service {
    Ref<AutoSaveManager> manager;
};

}  // namespace

void AutoSavePrefabCatalogue::Describe(ScriptType<AutoSavePrefabCatalogue>& type) {
    type.Field("prefabs", &AutoSavePrefabCatalogue::prefabs);
}

// Reads the ids from the prefabs' catalogue data, so no prefab has to be instantiated. If two
// carry the same id, the earlier one in the list wins.
PrefabName AutoSavePrefabCatalogue::Find(std::string_view prefabId) const {
    for (PrefabName prefab : prefabs) {
        const Node* node = Catalog::Of("prefabs").Find(prefab.Text());
        // A missing step turns the node to null, and the remaining steps then keep it null.
        for (std::string_view step : {"AutoSaveObject", "prefabId"}) node = node ? node->Find(step) : nullptr;
        if (node && node->Text() == prefabId) return prefab;
    }
    return {};
}

// Takes the store's defaults as they are at construction; the fields described below can then
// replace them.
AutoSaveManager::AutoSaveManager()
    : encrypt(SaveStore::Current().defaults.encrypt),
      encryptionPassword(SaveStore::Current().defaults.encryptionPassword) {}

void AutoSaveManager::Describe(ScriptType<AutoSaveManager>& type) {
    type.Field("loadEvent", &AutoSaveManager::loadEvent);
    type.Field("saveEvent", &AutoSaveManager::saveEvent);
    type.Field("filePath", &AutoSaveManager::filePath);
    type.Field("tag", &AutoSaveManager::tag);
    type.Field("encrypt", &AutoSaveManager::encrypt);
    type.Field("encryptionPassword", &AutoSaveManager::encryptionPassword);
    type.Field("destroyPrefabInstancesBeforeLoad", &AutoSaveManager::destroyPrefabInstancesBeforeLoad);
    type.Field("sceneObjects", &AutoSaveManager::sceneObjects);
    type.Field("prefabCatalogue", &AutoSaveManager::prefabCatalogue);
    type.On(msg::Awake, &AutoSaveManager::Awake);
    type.On(msg::Start, [](AutoSaveManager& self) { self.LoadOn(LoadEvent::Start); });
    type.On(msg::OnApplicationPause, &AutoSaveManager::OnPause);
    type.On(msg::OnApplicationQuit, [](AutoSaveManager& self) { self.SaveOn(SaveEvent::Quit); });
    // Of its two ways of going away, being disabled lets go of the slot and being destroyed saves.
    type.On(msg::OnDisable, [](AutoSaveManager&) { Shared<ManagerSlot>().manager = nullptr; });
    type.On(msg::OnDestroy, [](AutoSaveManager& self) { self.SaveOn(SaveEvent::Destroy); });
}

// Searches only while the slot is empty. Finding no manager leaves it empty, so the next call
// searches again.
Ref<AutoSaveManager> AutoSaveManager::Instance() {
    Ref<AutoSaveManager>& cached = Shared<ManagerSlot>().manager;
    if (cached) return cached;
    const std::vector<Ref<AutoSaveManager>> all = FindAll<AutoSaveManager>();
    return cached = all.empty() ? nullptr : all.front();
}

void AutoSaveManager::Awake() {
    Shared<ManagerSlot>().manager = this;
    // Scene objects get into the indexes here, from the list; run-time instances of prefabs
    // register themselves when they wake.
    for (Ref<AutoSaveObject> object : sceneObjects)
        if (object) Register(*object);
}

void AutoSaveManager::OnPause(bool paused) {
    if (paused)
        SaveOn(SaveEvent::Pause);
    else
        LoadOn(LoadEvent::Resume);
}

void AutoSaveManager::LoadOn(LoadEvent event) {
    if (event == loadEvent) Load();
}

void AutoSaveManager::SaveOn(SaveEvent event) {
    if (event == saveEvent) Save();
}

// Both indexes must learn of an object, or one of the two lookups misses it. A second object with
// the same id takes the place of the first.
void AutoSaveManager::Register(AutoSaveObject& object) {
    objectsById[object.id] = &object;
    RegisterTransform(object);
}

void AutoSaveManager::RegisterTransform(AutoSaveObject& object) { objectsByTransform[object.Object()->Id()] = &object; }

Ref<AutoSaveObject> AutoSaveManager::GetById(std::string_view id) const {
    // The map compares with std::less<>, so the lookup needs no temporary std::string.
    const auto found = objectsById.find(id);
    return found == objectsById.end() ? nullptr : found->second;
}

Ref<AutoSaveObject> AutoSaveManager::GetByTransform(const GameObject& transform) const {
    const auto found = objectsByTransform.find(transform.Id());
    return found == objectsByTransform.end() ? nullptr : found->second;
}

// Save and Load both build their settings here, so that a load looks under the tag, and with the
// password, that the save used.
SaveSettings AutoSaveManager::EntrySettings() const {
    SaveSettings settings;
    settings.encrypt = encrypt;
    settings.encryptionPassword = encryptionPassword;
    settings.path.tag = tag;
    return settings;
}

void AutoSaveManager::Save() { SaveApi::Save({filePath, EntrySettings()}, Ref<AutoSaveManager>(this)); }

void AutoSaveManager::Load() {
    // Has to come before the loading, which would otherwise have its own instances destroyed. It
    // happens even if there is no entry to load.
    if (destroyPrefabInstancesBeforeLoad) DestroyPrefabInstances();
    const SaveSettings settings = EntrySettings();
    if (SaveApi::Exists({filePath, settings})) SaveApi::LoadInto({filePath, settings}, Ref<AutoSaveManager>(this));
}

void AutoSaveManager::DestroyPrefabInstances() {
    const auto isInstance = [](const auto& entry) { return entry.second && entry.second->HasPrefabId(); };
    for (const auto& entry : objectsById) {
        if (!isInstance(entry)) continue;
        // The second index is keyed by the game object's id, so that is read before the object is
        // destroyed.
        objectsByTransform.erase(entry.second->Object()->Id());
        entry.second->Object()->Destroy();
    }
    // Left until after the loop, since erasing the current entry would invalidate the loop's
    // iterator.
    std::erase_if(objectsById, isInstance);
}

}  // namespace cinder
