#pragma once

#include <optional>
#include <vector>

#include "game/input/gesture_records.h"
#include "platform/engine/input.h"
#include "platform/engine/routine.h"

namespace cinder {

/// Where a pointer is in this step. The mouse always counts as moved.
struct PointerSample {
    Vector2 position;
    bool moved = false;
};

/// Where a pointer is in the step in which its tracker starts.
PointerSample SampleAtPress(Pointer pointer);
/// Where it is in a later step; nothing once it has let go.
std::optional<PointerSample> SampleWhileHeld(Pointer pointer);

/// Keeps a recognizer to one running routine per finger or mouse button.
class PointerTrackers {
public:
    /// The pointers that want a tracker: fingers without one or, on an untouched screen, buttons just pressed.
    std::vector<Pointer> Untracked(int mouseButtons);
    void Add(Pointer pointer, RunHandle run) { trackers.push_back({pointer, run}); }
    bool TracksAnyFinger() const;

private:
    struct Tracker {
        Pointer pointer;
        RunHandle run;
    };

    std::vector<Tracker> trackers;
};

}  // namespace cinder
