/*
 * Registers nothing and leaves the registry as it was.
 */
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterPoolScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
