#include "platform/engine/script_type.h"

namespace cinder {

void RegisterHudScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
