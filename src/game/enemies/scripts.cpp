#include "platform/engine/script_type.h"

namespace cinder {

void RegisterEnemyScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
