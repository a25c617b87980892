#include "platform/bones/bone_animation.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterBoneScripts(ScriptRegistry& registry) { registry.Add<Figure, BoneAnimation>(); }

}  // namespace cinder
