#include "platform/engine/script_type.h"

namespace cinder {

void RegisterArenaDirector(ScriptRegistry& registry);

void RegisterDirectorScripts(ScriptRegistry& registry) { RegisterArenaDirector(registry); }

}  // namespace cinder
