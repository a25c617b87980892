#include "platform/engine/script_type.h"

namespace cinder {

void RegisterWidgetScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
