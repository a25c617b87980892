/*
 * Once per update, raises one event for each listed touch through the shared gesture events, and
 * turns to mouse buttons 0 and 1 only when no touch is listed.
 */
#include "game/input/gesture_hub.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

using PointEvent = GestureEvent<Vector2>;

// Raises at most one event per call: down wins over up, and up over held, so a step that reports a
// press does not report the hold as well.
void PollButton(int button, const PointEvent& down, const PointEvent& up, const PointEvent& held) {
    if (Input::GetMouseButtonDown(button))
        down.Raise(Input::MousePosition());
    else if (Input::GetMouseButtonUp(button))
        up.Raise(Input::MousePosition());
    else if (Input::GetMouseButton(button))
        held.Raise(Input::MousePosition());
}

/// Reports every touch, or on an untouched screen the two main mouse buttons, as they are in each step.
class PointerEventSource final : public Script {
public:
    static void Describe(ScriptType<PointerEventSource>& type) { type.On(msg::Update, &PointerEventSource::Update); }

private:
    void Update() {
        const GestureEvents& events = Gestures();
        for (const Touch& touch : Input::Touches()) {
            // Phases other than these two, Moved among them, count as held.
            if (touch.phase == TouchPhase::Began)
                events.TouchDown.Raise(touch.position);
            else if (touch.phase == TouchPhase::Ended)
                events.TouchUp.Raise(touch.position);
            else
                events.TouchHeld.Raise(touch.position);
        }
        // Even a touch in its Ended step keeps the buttons from being polled.
        if (!Input::Touches().empty()) return;
        PollButton(0, events.MouseDown, events.MouseUp, events.MouseHeld);
        PollButton(1, events.RightMouseDown, events.RightMouseUp, events.RightMouseHeld);
    }
};

}  // namespace

void RegisterPointerEventSource(ScriptRegistry& registry) { registry.Add<PointerEventSource>(); }

}  // namespace cinder
