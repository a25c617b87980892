/*
 * Adds the figure, its animation and its bone collider to the script registry.
 */
#include "platform/bones/bone_animation.h"
#include "platform/bones/bone_collider.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterBoneScripts(ScriptRegistry& registry) { registry.Add<Figure, BoneAnimation, BoneCollider>(); }

}  // namespace cinder
