#include "game/input/pointer_trackers.h"

#include <algorithm>

#include "game/input/gesture_hub.h"

namespace cinder {

PointerSample SampleAtPress(Pointer pointer) {
    if (pointer.isMouse) return {Input::MousePosition(), true};
    const Touch touch = GestureHub::GetTouchByFingerId(pointer.id);
    return {touch.position, touch.phase == TouchPhase::Moved};
}

std::optional<PointerSample> SampleWhileHeld(Pointer pointer) {
    if (pointer.isMouse) {
        // A button lets go when it is released, even in a frame with fingers down: else it would be tracked for good
        // (a plainly wrong result).
        if (!Input::GetMouseButton(pointer.id)) return {};
    } else {
        // Ids are reused at once: a touch that is only beginning is another finger, else one stroke would join two
        // fingers (a plainly wrong result).
        const Touch touch = GestureHub::GetTouchByFingerId(pointer.id);
        if (touch.position == Vector2{} || touch.phase == TouchPhase::Began) return {};
    }
    return SampleAtPress(pointer);
}

std::vector<Pointer> PointerTrackers::Untracked(int mouseButtons) {
    std::erase_if(trackers, [](const Tracker& tracker) { return !tracker.run.IsRunning(); });
    std::vector<Pointer> found;
    const auto offer = [&](Pointer pointer) {
        if (std::ranges::find(trackers, pointer, &Tracker::pointer) == trackers.end()) found.push_back(pointer);
    };
    for (const Touch& touch : Input::Touches()) offer({touch.fingerId, false});
    if (Input::Touches().empty()) {
        for (int button = 0; button < mouseButtons; ++button)
            if (Input::GetMouseButtonDown(button)) offer({button, true});
    }
    return found;
}

bool PointerTrackers::TracksAnyFinger() const {
    return std::ranges::any_of(trackers, [](const Tracker& tracker) { return !tracker.pointer.isMouse; });
}

}  // namespace cinder
