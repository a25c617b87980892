#pragma once

#include <functional>

#include "platform/engine/script.h"

namespace cinder {

struct Node;

/// The scripts of a kind on an object and on the descendants that are switched on, depth first.
template <class T>
std::vector<Ref<T>> SwitchedOnBelow(const GameObject& root) {
    std::vector<Ref<T>> found = root.GetAll<T>();
    for (const GameObject* child : root.Children())
        if (child->IsActiveSelf())
            for (const Ref<T>& script : SwitchedOnBelow<T>(*child)) found.push_back(script);
    return found;
}

/// The script of a kind on the parent of a script's object, if any.
template <class T>
Ref<T> OnParent(const Script& script) {
    const Ref<GameObject> parent = script.Object()->Parent();
    return parent ? parent->Get<T>() : Ref<T>();
}

/// Asks something of an item at a time. Each handler is asked in turn, and the last one's answer counts.
class ItemTimePredicate {
public:
    using Handler = std::function<bool(float time, Ref<GameObject> item)>;

    void Add(Handler handler) { handlers.push_back(std::move(handler)); }
    /// Throws when there is nobody to ask.
    bool operator()(float time, Ref<GameObject> item) const;

private:
    std::vector<Handler> handlers;
};

/// An object with two times; two objects with two numbers. The game itself makes neither.
struct ObjectTimeRecord {
    Ref<GameObject> object;
    float first = 0, second = 0;
};
struct ObjectPairRecord {
    Ref<GameObject> first, second;
    int firstNumber = 0, secondNumber = 0;
};

/// Works an object's own active flag. An empty reference throws.
struct ActiveFlagHelper {
    void Toggle(Ref<GameObject> object) const { object->SetActive(!object->IsActiveSelf()); }
    bool IsActiveFlag(Ref<GameObject> object) const { return object->IsActiveSelf(); }
    void SetActiveFlag(Ref<GameObject> object, bool active) const { object->SetActive(active); }
};

/// The path by which `Find` finds the object again: "/Root/Child".
std::string TransformPath(const GameObject& object);

/// Destroys an object, and takes it out of every search at once.
void Discard(GameObject& object);

/// Sets one of a script's fields from content.
void ReadField(Script& script, std::string_view field, const Node& value);

}  // namespace cinder
