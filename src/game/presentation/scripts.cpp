#include "platform/engine/script_type.h"

namespace cinder {

void RegisterPresentationScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
