#include "platform/engine/script_type.h"

namespace cinder {

void RegisterMenuScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
