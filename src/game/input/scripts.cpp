#include "platform/engine/script_type.h"

namespace cinder {

void RegisterInputScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
