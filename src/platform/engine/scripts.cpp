#include "platform/engine/script_type.h"

namespace cinder {

void RegisterEngineScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
