/*
 * Small helpers for asking handlers, naming and removing objects, and setting script fields by
 * name.
 */
#include "kits/sequencer/hierarchy.h"

#include "platform/engine/script_type.h"

namespace cinder {

bool ItemTimePredicate::operator()(float time, Ref<GameObject> item) const {
    if (handlers.empty()) throw Error("the predicate has no handler");
    bool answer = false;
    for (const Handler& handler : handlers) answer = handler(time, item);
    return answer;
}

std::string TransformPath(const GameObject& object) {
    // Recurses to the root first, so names come out from the top down, each behind its own slash.
    return Concat(object.Parent() ? TransformPath(*object.Parent()) : "", '/', object.GetName());
}

void Discard(GameObject& object) {
    object.SetActive(false);
    // Detached before it is destroyed, so a walk over the former parent's children no longer meets
    // it.
    object.SetParent({});
    object.Destroy();
}

void ReadField(Script& script, std::string_view field, const Node& value) {
    const FieldInfo* info = script.Class().FindField(field);
    if (!info) value.Fail(Concat("unknown field '", field, "' of ", script.ClassName()));
    Reader reader(value, script.Object().Pointer());
    info->read(info->closure, script, reader);
}

}  // namespace cinder
