#include "game/input/directional_joystick.h"
#include "game/input/gesture_hub.h"
#include "game/input/tap_handler.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterMultiTouchTracker(ScriptRegistry& registry);

void RegisterInputScripts(ScriptRegistry& registry) {
    registry.Add<DirectionalJoystick, TapHandler, GestureHub>();
    RegisterMultiTouchTracker(registry);
}

}  // namespace cinder
