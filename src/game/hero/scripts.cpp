#include "platform/engine/script_type.h"

namespace cinder {

void RegisterHeroScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
