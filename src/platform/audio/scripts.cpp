#include "platform/engine/script_type.h"

namespace cinder {

void RegisterAudioScripts([[maybe_unused]] ScriptRegistry& registry) {}

}  // namespace cinder
