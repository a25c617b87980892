#include "platform/engine/script_type.h"

namespace cinder {

void RegisterFrameRateTexts(ScriptRegistry& registry);
void RegisterMiniGameScripts(ScriptRegistry& registry);

void RegisterPresentationScripts(ScriptRegistry& registry) {
    RegisterFrameRateTexts(registry);
    RegisterMiniGameScripts(registry);
}

}  // namespace cinder
