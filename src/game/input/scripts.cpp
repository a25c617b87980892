#include "game/input/directional_joystick.h"
#include "game/input/tap_handler.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterInputScripts(ScriptRegistry& registry) { registry.Add<DirectionalJoystick, TapHandler>(); }

}  // namespace cinder
