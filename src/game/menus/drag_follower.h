#pragma once

#include "game/input/gesture_records.h"
#include "game/menus/screen_flow_controller.h"

namespace cinder {

/// A part of the menu that hears of one-finger drags while it is enabled.
class DragFollower : public Script {
public:
    /// Binds `Awake`, `OnEnable` and `OnDisable`.
    static void Describe(ScriptType<DragFollower>& type);

protected:
    void Awake();
    virtual void OnDragStart(const DragRecord& drag) = 0;
    virtual void OnDrag(const DragRecord& drag) = 0;
    virtual void OnDragEnd(const DragRecord&) {}

    Ref<ScreenFlowController> screenFlow;
};

}  // namespace cinder
