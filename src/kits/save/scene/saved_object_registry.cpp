#include "kits/save/scene/saved_object_registry.h"

#include "platform/engine/script_type.h"
#include "platform/engine/service.h"

namespace cinder {
namespace {

/// An id is a position in this list.
struct RegisteredObjects final : Service {
    std::vector<Ref<SavedObjectRegistry>> list;
};

std::vector<Ref<SavedObjectRegistry>>& Registered() { return Shared<RegisteredObjects>().list; }

}  // namespace

void SavedObjectRegistry::Describe(ScriptType<SavedObjectRegistry>& type) {
    type.Field("prefabName", &SavedObjectRegistry::prefabName);
    type.On(msg::Awake, [](SavedObjectRegistry& self) {
        self.id = NextId();
        Registered().push_back(&self);
    });
}

int SavedObjectRegistry::NextId() { return static_cast<int>(Registered().size()); }

int SavedObjectRegistry::IndexOf(const SavedObjectRegistry& component) {
    for (int i = 0; i < NextId(); ++i)
        if (Registered()[i].Pointer() == &component) return i;
    return -1;
}

Ref<SavedObjectRegistry> SavedObjectRegistry::FindByTransform(Ref<GameObject> transform) {
    // Destroyed objects stay listed: reaching one must not fail the search (a crash) before a live one is found.
    for (Ref<SavedObjectRegistry> entry : Registered())
        if (entry && entry->Object() == transform) return entry;
    return {};
}

Ref<GameObject> SavedObjectRegistry::FindById(int id) {
    return id >= 0 && id < NextId() ? Registered()[id]->Object() : nullptr;
}

}  // namespace cinder
