#pragma once

#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/error.h"
#include "platform/engine/type_name.h"
#include "platform/engine/value.h"

namespace cinder {

enum class Space { Self, World };

/// A node of the scene: a transform, a tag, a layer and the scripts attached to it.
class GameObject final : public Tracked {
public:
    /// A new empty, active object.
    static Ref<GameObject> Create(std::string_view name, Ref<GameObject> parent = {});
    /// Takes effect at the end of the step.
    void Destroy();
    void DestroyAfter(float seconds);
    /// Spares this root object when the scene changes.
    void KeepAcrossScenes() { keptAcrossScenes = true; }

    ObjectName GetName() const { return name; }
    void SetName(ObjectName value);
    Tag GetTag() const { return tag; }
    void SetTag(Tag value);
    int Layer() const { return layer; }
    /// From 0 to 31.
    void SetLayer(int value);
    /// Grows with the order of creation.
    std::uint64_t Id() const { return id; }

    /// True while this object and all its ancestors are switched on.
    bool IsActive() const { return active; }
    bool IsActiveSelf() const { return activeSelf; }
    /// Switching off ends the routines, clips and tweens of the object and its descendants.
    void SetActive(bool value);
    /// Also sets the own switch of every descendant.
    void SetActiveRecursively(bool value);

    Ref<GameObject> Parent() const { return parent; }
    void SetParent(Ref<GameObject> newParent, bool keepWorldPose = true);
    /// Valid until the hierarchy changes.
    std::span<GameObject* const> Children() const { return children; }
    /// Changes whenever a child comes, goes or is renamed, so that what was found among them can be kept.
    std::uint32_t ChildrenVersion() const { return childrenVersion; }
    /// A child by name or path, active or not; empty if there is none.
    Ref<GameObject> FindChild(ObjectName path) const;
    /// The nearest descendant of that name, at any depth.
    Ref<GameObject> FindDescendant(ObjectName descendant) const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { Move(localPosition, value); }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value) { Move(localRotation, value); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { Move(localScale, value); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
    Vector3 Position() const { return !stale && (kept & kPositionKept) ? worldPosition : WorkOutPosition(); }
    void SetPosition(Vector3 value);
    Quaternion Rotation() const { return !stale && (kept & kRotationKept) ? worldRotation : WorkOutRotation(); }
    void SetRotation(Quaternion value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    Vector3 WorldScale() const;
    Matrix LocalToWorld() const;

    void SetX(float x) { SetPosition(Position().WithX(x)); }
    void SetY(float y) { SetPosition(Position().WithY(y)); }
    void SetZ(float z) { SetPosition(Position().WithZ(z)); }
    void SetLocalX(float x) { SetLocalPosition(localPosition.WithX(x)); }
    void SetLocalY(float y) { SetLocalPosition(localPosition.WithY(y)); }
    void SetLocalZ(float z) { SetLocalPosition(localPosition.WithZ(z)); }
    void SetScaleX(float x) { SetLocalScale(localScale.WithX(x)); }
    void SetScaleY(float y) { SetLocalScale(localScale.WithY(y)); }

    /// Both ignore scale.
    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 angles, Space space = Space::Self);
    void LookAt(Vector3 point, Vector3 up = kUp);
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// The first script of that class, base class or interface; empty if there is none. A removed one is not found.
    template <class T>
    Ref<T> Get() const {
        for (Script* script : scripts)
            if (T* match = dynamic_cast<T*>(script); match && !IsRemoved(script)) return match;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Ref<T>> matches;
        for (Script* script : scripts)
            if (T* match = dynamic_cast<T*>(script); match && !IsRemoved(script)) matches.push_back(match);
        return matches;
    }
    /// Searches this object, then its descendants, active or not.
    template <class T>
    Ref<T> GetInChildren() const {
        Ref<T> match = Get<T>();
        for (std::size_t i = 0; !match && i < children.size(); ++i) match = children[i]->GetInChildren<T>();
        return match;
    }
    Ref<Script> GetByClassName(std::string_view className) const;
    std::span<Script* const> Scripts() const { return scripts; }
    /// Attaches a script of a registered class; on an active object its `Awake` runs at once.
    template <class T>
    Ref<T> Add() {
        return static_cast<T*>(Add(typeid(T)));
    }
    Ref<Script> AddByClassName(std::string_view className);

    /// Reaches every script of an active object, at once. Says whether any answered.
    bool Send(Message message, const Value& value = {});
    /// Logs an error if the object is active and nobody answers.
    void SendRequired(Message message, const Value& value = {});
    /// Sends to this object, then to its descendants.
    void Broadcast(Message message, const Value& value = {});

private:
    friend class World;
    friend class Script;

    GameObject() = default;
    Script* Add(const std::type_info& type);
    // A template only so that `Script` is complete where it is used.
    template <class S>
    static bool IsRemoved(const S* script) {
        return script->removed;
    }

    // The world pose is kept once asked for, and forgotten when this object or an ancestor moves. A stale object's
    // descendants are all stale, so forgetting stops at the first one already forgotten, and skips the children
    // when none of them was asked since: most never are, and each visit would be a cache miss.
    void Moved() {
        if (!stale) ForgetWorldPose();
    }
    // Many scripts set the pose they already hold every step; the same bits keep what was worked out from them.
    template <class T>
    void Move(T& field, T value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Moved();
    }
    void ForgetWorldPose();
    void Freshen() const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;

    // What a step reads of most objects comes first, within two cache lines; names and the children after.
    GameObject* parent = nullptr;
    Vector3 localPosition, localScale = kOne;
    Quaternion localRotation;
    mutable Vector3 worldPosition, worldScale;
    mutable Quaternion worldRotation;
    enum Kept : std::uint8_t { kPositionKept = 1, kRotationKept = 2, kScaleKept = 4 };
    mutable bool stale = true, freshChildren = false;
    mutable std::uint8_t kept = 0;
    bool activeSelf = true, active = false, keptAcrossScenes = false, dying = false;
    std::uint32_t childrenVersion = 0;
    int layer = 0;
    std::vector<Script*, TrackedAllocator<Script*>> scripts;
    std::vector<GameObject*, TrackedAllocator<GameObject*>> children;
    ObjectName name;
    Tag tag;
    std::uint64_t id = 0;
};

/// Look-ups find active objects only, oldest first, and give an empty `Ref` if there is none.
Ref<GameObject> FindWithTag(Tag tag);
std::vector<Ref<GameObject>> FindAllWithTag(Tag tag);
/// By name, or by a path that starts at any object ("/" in front: at a root).
Ref<GameObject> Find(ObjectName path);
/// Like `FindWithTag` and `Find`, but a missing object throws an error that names it.
Ref<GameObject> Require(Tag tag);
Ref<GameObject> Require(ObjectName path);
/// The script on the tagged object; empty if either is missing.
template <class T>
Ref<T> FindWithTag(Tag tag) {
    const Ref<GameObject> found = FindWithTag(tag);
    return found ? found->Get<T>() : Ref<T>();
}
/// The script on the tagged object; a missing object, or one without that script, throws.
template <class T>
Ref<T> Require(Tag tag) {
    if (const Ref<T> found = Require(tag)->Get<T>()) return found;
    throw Error(Concat("the object tagged ", tag, " has no ", TypeName(typeid(T))));
}

/// Every object, active or not, oldest first. Valid until one is created or destroyed.
std::span<GameObject* const> AllObjects();
/// Changes whenever an object or a script comes or goes, or an object is renamed, so that what was sorted out of
/// `AllObjects` by class or name can be kept until then.
std::uint64_t ObjectsVersion();
template <class T>
std::vector<Ref<T>> FindAll(bool includeInactive = false) {
    std::vector<Ref<T>> matches;
    for (GameObject* candidate : AllObjects())
        if (includeInactive || candidate->IsActive())
            for (Script* script : candidate->Scripts())
                if (T* match = dynamic_cast<T*>(script)) matches.push_back(match);
    return matches;
}

/// Builds a prefab and runs its `Awake`s. An unknown name throws. Without a pose it keeps the prefab's own.
Ref<GameObject> Instantiate(PrefabName prefab, Ref<GameObject> parent = {});
Ref<GameObject> Instantiate(PrefabName prefab, Vector3 position, Quaternion rotation = {}, Ref<GameObject> parent = {});
bool PrefabExists(PrefabName prefab);

}  // namespace cinder
