/*
 * Saves and restores one object's pose, mesh and colliders, each in an entry of its own. The table
 * kAspects gives each of them a flag, a tag suffix and a pair of functions; ForEachChosen visits
 * the rows whose flag is set and passes on the finished identifier. Start prepares the settings,
 * and until then SaveAll and LoadAll do nothing. Quitting, destruction and a timer lead to saving;
 * enabling, starting and resuming can lead to loading.
 */
#include <optional>

#include "kits/save/save_values.h"
#include "kits/save/scene/saved_components.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// One thing about an object that is kept in an entry of its own.
struct Aspect {
    // The name of the script field that switches this aspect on.
    const char* flag;
    // Must differ from row to row, or two aspects would share an entry. Entries saved under an old
    // suffix are not found after it changes.
    const char* tagSuffix;
    void (*save)(GameObject& object, SaveIdentifier entry);
    void (*load)(GameObject& object, SaveIdentifier entry);
};

// The getter and setter are template arguments, so the lambdas capture nothing and can become the
// plain function pointers that Aspect holds.
template <class T, T (GameObject::*get)() const, void (GameObject::*set)(T)>
constexpr Aspect PoseAspect(const char* flag, const char* tagSuffix) {
    return {flag, tagSuffix, [](GameObject& object, SaveIdentifier entry) { SaveApi::Save(entry, (object.*get)()); },
            [](GameObject& object, SaveIdentifier entry) { (object.*set)(SaveApi::Load<T>(entry)); }};
}

template <class C>
constexpr Aspect ColliderAspect(const char* flag, const char* tagSuffix) {
    return {flag, tagSuffix,
            [](GameObject& object, SaveIdentifier entry) {
                // Without the collider nothing is written, and an entry from an earlier save stays
                // as it was. Loading, by contrast, adds a missing collider and reads into it.
                if (const Ref<C> collider = object.Get<C>()) SaveApi::Save(entry, collider);
            },
            [](GameObject& object, SaveIdentifier entry) { SaveApi::LoadInto(entry, GetOrAddComponent<C>(object)); }};
}

void SaveMesh(GameObject& object, SaveIdentifier entry) {
    if (const auto filter = object.Get<MeshFilter>(); filter && filter->mesh) SaveApi::Save(entry, filter->mesh);
}

void LoadMesh(GameObject& object, SaveIdentifier entry) {
    // Replaces the pointer and leaves the previous mesh as it was for anything else that holds it.
    GetOrAddComponent<MeshFilter>(object)->mesh = SaveApi::Load<std::shared_ptr<saved::Mesh>>(entry);
}

// A row's position is also its index in `chosen`, whose size and field names come from this table,
// so a new row brings its own flag along.
constexpr std::array kAspects = {
    PoseAspect<Vector3, &GameObject::Position, &GameObject::SetPosition>("savePosition", ".position"),
    PoseAspect<Quaternion, &GameObject::Rotation, &GameObject::SetRotation>("saveRotation", ".rotation"),
    PoseAspect<Vector3, &GameObject::LocalScale, &GameObject::SetLocalScale>("saveScale", ".scale"),
    Aspect{"saveMesh", ".mesh", SaveMesh, LoadMesh},
    ColliderAspect<SphereCollider>("saveSphereCollider", ".sphere"),
    ColliderAspect<BoxCollider>("saveBoxCollider", ".box"),
    ColliderAspect<CapsuleCollider>("saveCapsuleCollider", ".capsule"),
    ColliderAspect<MeshCollider>("saveMeshCollider", ".meshCollider"),
};

/// Keeps its object's pose, mesh and colliders under tags made from the object's name. It needs no manager.
class SaveSceneObject final : public Script {
public:
    static void Describe(ScriptType<SaveSceneObject>& type) {
        type.Field("saveOnDestroy", &SaveSceneObject::saveOnDestroy);
        type.Field("savePeriodically", &SaveSceneObject::savePeriodically);
        type.Field("interval", &SaveSceneObject::interval);
        type.Field("loadOnEnable", &SaveSceneObject::loadOnEnable);
        type.Field("loadOnStart", &SaveSceneObject::loadOnStart);
        type.Field("loadOnResume", &SaveSceneObject::loadOnResume);
        type.Field("disabled", &SaveSceneObject::disabled);
        // The accessor is called after the loop has ended, so it copies i. "saveMesh", the fourth
        // row, reaches chosen[3].
        for (size_t i = 0; i < kAspects.size(); ++i)
            type.Field(kAspects[i].flag, [i](SaveSceneObject& self) -> bool& { return self.chosen[i]; });
        type.Field("path", &SaveSceneObject::path);
        type.Field("location", &SaveSceneObject::location);
        type.Field("encrypt", &SaveSceneObject::encrypt);
        type.Field("password", &SaveSceneObject::password);
        type.Field("webUsername", &SaveSceneObject::webUsername);
        type.Field("webPassword", &SaveSceneObject::webPassword);
        type.On(msg::Start, &SaveSceneObject::Start);
        type.On(msg::OnApplicationQuit, [](SaveSceneObject& self) {
            // Set before saving, so that the destruction that follows a quit does not save again;
            // it also ends the periodic routine. Quitting saves whatever saveOnDestroy says.
            self.quitting = true;
            self.SaveAll();
        });
        type.On(msg::OnDestroy, [](SaveSceneObject& self) {
            if (self.saveOnDestroy && !self.quitting) self.SaveAll();
        });
        type.On(msg::OnEnable, [](SaveSceneObject& self) {
            if (self.loadOnEnable) self.LoadAll();
        });
        type.On(msg::OnApplicationPause, [](SaveSceneObject& self, bool paused) {
            if (self.loadOnResume && !paused) self.LoadAll();
        });
    }

private:
    void Start() {
        if (disabled) return;
        // The identifier may carry parameters of its own; the fields assigned below override those
        // they share with it.
        settings = SaveSettings::FromIdentifier(path);
        settings->location = location == SaveLocation::File ? SaveStore::Current().defaults.location : location;
        settings->encrypt = encrypt;
        settings->encryptionPassword = password;
        settings->webUsername = webUsername;
        settings->webPassword = webPassword;
        // Comes after the settings are complete, because both the routine and the loading depend
        // on them.
        if (savePeriodically) StartRoutine(PeriodicSave());
        if (loadOnStart) LoadAll();
    }

    Routine PeriodicSave() {
        while (!quitting) {
            // Waits before it saves, so with the default interval the first save comes 20 seconds
            // after the start. The interval is read again on each round, and a change counts from
            // the next wait.
            co_yield Seconds{interval};
            SaveAll();
        }
    }

    void ForEachChosen(auto visit) {
        // Every save and load passes through here, so this one test covers a disabled script as
        // well as a message that arrives before Start.
        if (disabled || !settings) return;
        // The key is nothing but the name, so objects that share a path need different names to
        // have separate entries.
        if (objectKey.empty()) objectKey = Object()->GetName().Text();
        for (size_t i = 0; i < kAspects.size(); ++i) {
            if (!chosen[i]) continue;
            // Not spliced into the identifier, where a name could pass for parameters.
            settings->path.tag = objectKey + kAspects[i].tagSuffix;
            // The tag in the shared settings is overwritten for each row, so the identifier is
            // built anew. An object "crate" with position and mesh chosen visits "crate.position",
            // then "crate.mesh".
            visit(kAspects[i], SaveIdentifier(path, *settings));
        }
    }

    void SaveAll() {
        ForEachChosen([&](const Aspect& aspect, SaveIdentifier entry) { aspect.save(*Object(), entry); });
    }

    void LoadAll() {
        ForEachChosen([&](const Aspect& aspect, SaveIdentifier entry) {
            // An aspect that was never saved leaves the object as the scene made it, and no
            // component is added for it.
            if (SaveApi::Exists(entry)) aspect.load(*Object(), entry);
        });
    }

    bool saveOnDestroy = true;
    bool savePeriodically = true;
    float interval = 20;
    bool loadOnEnable = true;
    bool loadOnStart = false;
    bool loadOnResume = false;
    bool disabled = false;
    // One flag per row of kAspects, all off at first, so nothing is saved until content chooses
    // something.
    std::array<bool, kAspects.size()> chosen{};
    std::string path = "objects.save";
    SaveLocation location = SaveLocation::File;  ///< `File` stands for the default location.
    bool encrypt = false;
    // Like the two web fields below, read from the store when the script is constructed; a later
    // change of the defaults does not reach it.
    std::string password = SaveStore::Current().defaults.encryptionPassword;
    std::string webUsername = SaveStore::Current().defaults.webUsername;
    std::string webPassword = SaveStore::Current().defaults.webPassword;

    std::string objectKey;  ///< The object's name at first use: a later renaming must not lose its entries.
    bool quitting = false;
    std::optional<SaveSettings> settings;  ///< From `Start` on.
};

}  // namespace

// The class is in an unnamed namespace, so other code gets at it through this registration, and
// content by the name given here.
void RegisterSaveSceneObject(ScriptRegistry& registry) { registry.AddAs<SaveSceneObject>("SaveSceneObject"); }

}  // namespace cinder
