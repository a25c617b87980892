#pragma once

#include <map>
#include <string>
#include <vector>

#include "kits/save/save_settings.h"
#include "kits/save/scene/auto_save_object.h"

namespace cinder {

class SaveReader;
class SaveWriter;

/// The prefabs from which saved run-time objects are made again.
class AutoSavePrefabCatalogue final : public Script {
public:
    static void Describe(ScriptType<AutoSavePrefabCatalogue>& type);
    /// The first prefab whose root carries that prefab id, or no name.
    PrefabName Find(std::string_view prefabId) const;

    std::vector<PrefabName> prefabs;
};

/// Saves and loads its scene's `AutoSaveObject`s as one entry. One per scene.
class AutoSaveManager final : public Script {
public:
    enum class LoadEvent { Start, Resume, Never };
    enum class SaveEvent { Quit, Pause, Destroy, Never };
    friend const char* EnumNames(LoadEvent) { return "start resume never"; }
    friend const char* EnumNames(SaveEvent) { return "quit pause destroy never"; }

    AutoSaveManager();
    static void Describe(ScriptType<AutoSaveManager>& type);
    static Ref<AutoSaveManager> Instance();

    void Register(AutoSaveObject& object);
    void RegisterTransform(AutoSaveObject& object);
    Ref<AutoSaveObject> GetById(std::string_view id) const;
    Ref<AutoSaveObject> GetByTransform(const GameObject& transform) const;

    void Save();
    void Load();
    /// The value of the entry, for its handler.
    void WriteAll(SaveWriter& writer);
    void ReadAll(SaveReader& reader);

    LoadEvent loadEvent = LoadEvent::Start;
    SaveEvent saveEvent = SaveEvent::Quit;
    std::string filePath = "scenes.save";
    std::string tag = "scene";
    bool encrypt;
    std::string encryptionPassword;
    bool destroyPrefabInstancesBeforeLoad = false;
    std::vector<Ref<AutoSaveObject>> sceneObjects;
    Ref<AutoSavePrefabCatalogue> prefabCatalogue;

private:
    void Awake();
    void OnPause(bool paused);
    void LoadOn(LoadEvent event);
    void SaveOn(SaveEvent event);
    SaveSettings EntrySettings() const;
    void DestroyPrefabInstances();

    std::map<std::string, Ref<AutoSaveObject>, std::less<>> objectsById;
    std::map<std::uint64_t, Ref<AutoSaveObject>> objectsByTransform;  ///< By `GameObject::Id`, so oldest first.
};

}  // namespace cinder
