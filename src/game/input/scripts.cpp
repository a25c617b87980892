#include "game/input/directional_joystick.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterInputScripts(ScriptRegistry& registry) { registry.Add<DirectionalJoystick>(); }

}  // namespace cinder
