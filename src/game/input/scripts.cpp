/*
 * Adds the input scripts to the registry in one call: six by their class, and four more through
 * functions that are defined elsewhere.
 */
#include "game/input/directional_joystick.h"
#include "game/input/gesture_debug_text.h"
#include "game/input/gesture_hub.h"
#include "game/input/key_focus.h"
#include "game/input/tap_handler.h"
#include "game/input/tap_recognizer.h"
#include "platform/engine/script_type.h"

namespace cinder {

// Declared by hand, so each line must match its definition or linking fails. SwipeRecognizer, for
// one, sits in an unnamed namespace that no other file can name.
void RegisterPointerEventSource(ScriptRegistry& registry);
void RegisterMultiTouchTracker(ScriptRegistry& registry);
void RegisterSwipeRecognizer(ScriptRegistry& registry);
void RegisterPinchTwistRecognizer(ScriptRegistry& registry);

void RegisterInputScripts(ScriptRegistry& registry) {
    registry.Add<DirectionalJoystick, TapHandler, GestureHub, TapRecognizer, GestureDebugText, KeyFocus>();
    RegisterPointerEventSource(registry);
    RegisterMultiTouchTracker(registry);
    RegisterSwipeRecognizer(registry);
    RegisterPinchTwistRecognizer(registry);
}

}  // namespace cinder
