#pragma once

#include <string>

#include "platform/engine/script.h"

namespace cinder {

/// Numbers its object in the order of waking. Numbers are never given twice, and the list never shrinks.
class SavedObjectRegistry final : public Script {
public:
    static void Describe(ScriptType<SavedObjectRegistry>& type);
    static int NextId();
    /// -1 if it is not listed.
    static int IndexOf(const SavedObjectRegistry& component);
    static Ref<SavedObjectRegistry> FindByTransform(Ref<GameObject> transform);
    /// Empty for a number never given; throws if its object has been destroyed.
    static Ref<GameObject> FindById(int id);

    int id = 0;
    std::string prefabName;  ///< Empty for an object of the scene.
};

}  // namespace cinder
