#include "platform/engine/script_type.h"

namespace cinder {

void RegisterBoneScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
