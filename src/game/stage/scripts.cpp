#include "platform/engine/script_type.h"

namespace cinder {

void RegisterStageScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
