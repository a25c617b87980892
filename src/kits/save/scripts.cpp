#include "platform/engine/script_type.h"

namespace cinder {

void RegisterSaveScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
