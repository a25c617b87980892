/*
 * Changes a scene at random and carries its objects over from one run to the next. The manager
 * holds the two lists that the other scripts share: the scene's fixed objects and the spawned
 * ones. Three routines spawn or destroy, rescale and reparent objects from these lists. The saver
 * writes both lists on pause and on quit, each to its own file, and reads them back at start. The
 * other scripts reach the manager through `Instance`, so the scene must hold one.
 */
#include <ranges>

#include "kits/save/examples/random_pose.h"
#include "kits/save/save_values.h"
#include "kits/save/scene/saved_components.h"
#include "kits/save/scene/saved_object_registry.h"
#include "platform/content/catalog.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

using Objects = std::vector<Ref<GameObject>>;

constexpr float kInitialDelay = 3;
constexpr float kRepeatInterval = 1;
// With this many spawned, a round destroys instead of adding. A whole tree goes at once, so 10 may
// drop to 7 in one round.
constexpr size_t kMostSpawned = 10;
constexpr size_t kFewestToReparent = 5;
constexpr float kSpawnRadius = 10;
constexpr int kNoParent = -1;

// Returns a copy, so the result outlives a change to the list. `at` throws if no item lies at or
// after `first`, so an empty list must not get here. It relies on the integer `Range` leaving out
// its upper bound.
template <class T>
T PickFrom(const std::vector<T>& items, int first = 0) {
    return items.at(Random::Range(first, static_cast<int>(items.size())));
}

/// Knows the scene's own objects, and makes and destroys the others.
class ExampleObjectManager final : public Script {
public:
    static void Describe(ScriptType<ExampleObjectManager>& type) {
        type.Field("fixedObjects", &ExampleObjectManager::fixedObjects);
        type.Field("prefabs", &ExampleObjectManager::prefabs);
    }

    // Searches the scene anew on each call and takes the first manager found.
    static ExampleObjectManager& Instance() { return *FindAll<ExampleObjectManager>().at(0); }

    /// The last of `prefabs` with that name, or none.
    const PrefabName* FindPrefab(std::string_view name) const {
        // Searches from the back, so with the names A, B, A it finds the third. The pointer leads
        // into `prefabs` and holds only until that list changes.
        const auto found = std::ranges::find(prefabs | std::views::reverse, name, &PrefabName::Text);
        return found == prefabs.rend() ? nullptr : &*found;
    }

    // Both checks come before anything is made, so a bad name leaves no half-registered object
    // behind. `SaveGroup` dereferences the registry of every object in `spawned` without a test,
    // and the second check is what upholds that.
    Ref<GameObject> SpawnByName(std::string_view name, Vector3 position = {}, Quaternion rotation = {}) {
        const PrefabName* prefab = FindPrefab(name);
        if (!prefab) throw Error(Concat("The example has no prefab '", name, "'"));
        if (!Catalog::Of("prefabs").Get(name).Find("SavedObjectRegistry"))
            throw Error(Concat("The prefab '", name, "' has no SavedObjectRegistry"));
        return spawned.emplace_back(Instantiate(*prefab, position, rotation));
    }

    // Takes the handle by value, as erasing from `spawned` would shift or end an element passed by
    // reference. Children go too, since `Reparent` may have hung other spawned objects here: each
    // must leave the list, or a later save would visit a destroyed object. A child that is not in
    // the list is just destroyed.
    void DestroyTree(Ref<GameObject> root) {
        std::erase(spawned, root);
        for (GameObject* child : root->Children()) DestroyTree(child);
        root->Destroy();
    }

    Objects fixedObjects;
    std::vector<PrefabName> prefabs;
    // Not a described field: it starts empty and is filled by `SpawnByName` alone, both for new
    // objects and for restored ones.
    Objects spawned;
};

/// Keeps changing the scene, so that there is something to save.
class SaveRandomObjectsExample final : public Script {
public:
    static void Describe(ScriptType<SaveRandomObjectsExample>& type) {
        type.On(msg::Start, [](SaveRandomObjectsExample& self) {
            for (Action action : {SpawnOrDestroy, Rescale, Reparent}) self.StartRoutine(Repeat(action));
        });
    }

private:
    using Action = void (*)(ExampleObjectManager&);

    // The first action comes after 3 seconds, then one each second, without end. The manager is
    // looked up again every round rather than kept across the waits.
    static Routine Repeat(Action action) {
        co_yield Seconds{kInitialDelay};
        for (;;) {
            action(ExampleObjectManager::Instance());
            co_yield Seconds{kRepeatInterval};
        }
    }

    static void SpawnOrDestroy(ExampleObjectManager& objects) {
        if (objects.spawned.size() >= kMostSpawned) return objects.DestroyTree(PickFrom(objects.spawned));
        const PrefabName prefab = PickFrom(objects.prefabs);
        const RandomPose pose(kSpawnRadius);
        objects.SpawnByName(prefab.Text(), pose.position, pose.rotation);
    }

    // Each factor lies between -1 and 1, so an object can shrink, flatten or be mirrored, but
    // never grows past its unscaled size.
    static void Rescale(ExampleObjectManager& objects) {
        PickFrom(objects.fixedObjects)->SetLocalScale(RandomInsideUnitSphere());
    }

    // The oldest spawned object gets the new parent. Picking from index 1 on keeps it from
    // becoming its own parent: with five objects the choice is among 1 to 4.
    static void Reparent(ExampleObjectManager& objects) {
        if (objects.spawned.size() >= kFewestToReparent)
            SetSavedParent(*objects.spawned.front(), PickFrom(objects.spawned, 1), true);
    }
};

/// Saves both groups of objects, each to its own file, and restores them at start.
class ExampleObjectSaver final : public Script {
public:
    static void Describe(ScriptType<ExampleObjectSaver>& type) {
        type.Field("scenePrefix", &ExampleObjectSaver::scenePrefix);
        type.Field("spawnedPrefix", &ExampleObjectSaver::spawnedPrefix);
        type.On(msg::Start, &ExampleObjectSaver::LoadAll);
        type.On(msg::OnApplicationQuit, &ExampleObjectSaver::SaveAll);
        type.On(msg::OnApplicationPause, &ExampleObjectSaver::SaveAll);
    }

private:
    // Builds the key of one value in a file: "spawnedObjects.save", "id" and 2 give
    // "spawnedObjects.save?tag=id2".
    static std::string Entry(const std::string& file, const auto&... tag) { return Concat(file, "?tag=", tag...); }

    void SaveAll() {
        SaveGroup(scenePrefix, ExampleObjectManager::Instance().fixedObjects);
        SaveGroup(spawnedPrefix, ExampleObjectManager::Instance().spawned);
    }

    void LoadAll() {
        LoadGroup(scenePrefix);
        LoadGroup(spawnedPrefix);
    }

    // Writes the count, then five values per object under its index. `LoadGroup` must use the same
    // tags and types, so change the two together.
    static void SaveGroup(const std::string& file, const Objects& group) {
        SaveApi::Save(Entry(file, "count"), static_cast<int>(group.size()));
        for (size_t i = 0; i < group.size(); ++i) {
            const Ref<SavedObjectRegistry> own = group[i]->Get<SavedObjectRegistry>();
            SaveApi::Save(Entry(file, "id", i), own->id);
            SaveApi::Save(Entry(file, "prefab", i), own->prefabName);
            SaveApi::Save(Entry(file, "active", i), group[i]->IsActiveSelf());
            SaveApi::Save(Entry(file, "transform", i), group[i]);
            // A parent without a registry has no id to save, so it is stored like no parent at
            // all.
            const Ref<SavedObjectRegistry> parent = SavedObjectRegistry::FindByTransform(group[i]->Parent());
            SaveApi::Save(Entry(file, "parent", i), parent ? parent->id : kNoParent);
        }
    }

    // Without a file, as on a first run, the scene stays as it is. Only entries below the count
    // are read: if a group of 8 is later saved as 5, what is left under 5 to 7 is ignored.
    static void LoadGroup(const std::string& file) {
        if (!SaveApi::Exists(file)) return;
        for (int i = 0, count = SaveApi::Load<int>(Entry(file, "count")); i < count; ++i) {
            const int id = SaveApi::Load<int>(Entry(file, "id", i));
            const auto prefab = SaveApi::Load<std::string>(Entry(file, "prefab", i));
            // An empty prefab name marks an object that the scene itself brings, so it is looked
            // up by id. Any other is made again, which also puts it back in `spawned` for the next
            // save.
            const Ref<GameObject> object = prefab.empty() ? SavedObjectRegistry::FindById(id)
                                                          : ExampleObjectManager::Instance().SpawnByName(prefab);
            object->SetActive(SaveApi::Load<bool>(Entry(file, "active", i)));
            SaveApi::LoadInto(Entry(file, "transform", i), object);
            // `kNoParent` must stay an id that no object uses, so that the lookup finds nothing
            // and the parent is left alone.
            const int parentId = SaveApi::Load<int>(Entry(file, "parent", i));
            if (const Ref<GameObject> parent = SavedObjectRegistry::FindById(parentId))
                SetSavedParent(*object, parent, true);
        }
    }

    std::string scenePrefix = "fixedObjects.save";
    std::string spawnedPrefix = "spawnedObjects.save";
};

}  // namespace

void RegisterRandomObjectsExample(ScriptRegistry& registry) {
    registry.AddAs<ExampleObjectManager>("ExampleObjectManager");
    registry.AddAs<SaveRandomObjectsExample>("SaveRandomObjectsExample");
    registry.AddAs<ExampleObjectSaver>("ExampleObjectSaver");
}

}  // namespace cinder
