#include "platform/engine/script_type.h"

namespace cinder {

void RegisterCombatScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
