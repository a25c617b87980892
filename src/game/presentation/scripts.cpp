/*
 * Calls the registration functions of the presentation scripts in turn, so that the caller needs
 * only one.
 */
#include "platform/engine/script_type.h"

namespace cinder {

// Declared here without headers, so a signature that differs from its definition shows up only at
// link time.
void RegisterFrameRateTexts(ScriptRegistry& registry);
void RegisterSmallUtilities(ScriptRegistry& registry);
void RegisterPoolDemos(ScriptRegistry& registry);
void RegisterGestureDemo(ScriptRegistry& registry);
void RegisterMiniGameScripts(ScriptRegistry& registry);

void RegisterPresentationScripts(ScriptRegistry& registry) {
    RegisterFrameRateTexts(registry);
    RegisterSmallUtilities(registry);
    RegisterPoolDemos(registry);
    RegisterGestureDemo(registry);
    RegisterMiniGameScripts(registry);
}

}  // namespace cinder
