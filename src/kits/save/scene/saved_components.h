#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <vector>

#include "kits/save/saved_assets.h"
#include "platform/engine/physics.h"

// Components that the store can save beyond the engine's own. They only hold data: nothing draws or hits them.

namespace cinder {

class MeshFilter final : public Script {
public:
    static void Describe(ScriptType<MeshFilter>& type);

    std::shared_ptr<saved::Mesh> mesh;
};

class MeshRenderer final : public Script {
public:
    static void Describe(ScriptType<MeshRenderer>& type);

    std::shared_ptr<saved::Material> material;
};

class MeshCollider final : public Script {
public:
    static void Describe(ScriptType<MeshCollider>& type);

    std::shared_ptr<saved::Mesh> sharedMesh;
    bool convex = false;
    bool isTrigger = false;
};

class PolygonCollider2D final : public Script {
public:
    static void Describe(ScriptType<PolygonCollider2D>& type);

    /// Adds empty paths as far as needed.
    std::vector<Vector2>& Path(size_t index);

    bool isTrigger = false;
    Vector2 offset;
    bool usedByEffector = false;
    std::vector<std::vector<Vector2>> paths;
};

/// An object is its own transform, so `GameObject` counts as a component that is always there.
template <class T>
Ref<T> GetComponent(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &object;
    else
        return object.Get<T>();
}

template <class T>
Ref<T> GetOrAddComponent(GameObject& object) {
    if constexpr (!std::is_same_v<T, GameObject>) {
        if (!object.Get<T>()) object.Add<T>();
    }
    return GetComponent<T>(object);
}

/// A kind of component that scene data can hold, for code that learns which only as it runs.
struct SavedComponentKind {
    std::string_view name;
    std::type_index boxedType;
    std::type_index ownType;
    Tracked* (*get)(GameObject& object);
    Tracked* (*getOrAdd)(GameObject& object);
    std::any (*box)(Tracked& component);

    /// Each gives null if there is no such kind.
    static const SavedComponentKind* Of(const Tracked& component);
    static const SavedComponentKind* Named(std::string_view name);
    static const SavedComponentKind* Boxing(std::type_index boxedType);
};

/// Saved parents are data, so they may name the object itself or a descendant. Those are passed over.
void SetSavedParent(GameObject& object, Ref<GameObject> parent, bool keepWorldPose);

}  // namespace cinder
