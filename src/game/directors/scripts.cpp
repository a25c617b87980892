#include "platform/engine/script_type.h"

namespace cinder {

void RegisterDirectorScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
