/*
 * Subscribes a script to the shared drag events while it is enabled, and finds the flow controller
 * as it wakes.
 */
#include "game/menus/drag_follower.h"

#include "game/input/gesture_hub.h"
#include "platform/engine/prelude.h"

namespace cinder {

void DragFollower::Describe(ScriptType<DragFollower>& type) {
    type.On(msg::Awake, &DragFollower::Awake);
    type.On(msg::OnEnable, [](DragFollower& self) {
        Gestures().DragStart.Add(&self, &DragFollower::OnDragStart);
        Gestures().Drag.Add(&self, &DragFollower::OnDrag);
        Gestures().DragEnd.Add(&self, &DragFollower::OnDragEnd);
    });
    // Mirrors the additions one for one; a handler left behind would still be called on a disabled
    // script.
    type.On(msg::OnDisable, [](DragFollower& self) {
        Gestures().DragStart.Remove(&self, &DragFollower::OnDragStart);
        Gestures().Drag.Remove(&self, &DragFollower::OnDrag);
        Gestures().DragEnd.Remove(&self, &DragFollower::OnDragEnd);
    });
}

void DragFollower::Awake() { screenFlow = ScreenFlowController::Find(); }

}  // namespace cinder
