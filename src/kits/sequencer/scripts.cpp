#include "platform/engine/script_type.h"

namespace cinder {

void RegisterSequencerScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
