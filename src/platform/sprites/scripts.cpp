#include "platform/engine/script_type.h"

namespace cinder {

void RegisterSpriteScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
