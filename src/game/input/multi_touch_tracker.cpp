#include "game/input/gesture_hub.h"
#include "game/input/pointer_trackers.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr int kMouseButtons = 4;
constexpr float kQuickSeconds = 0.5f;
/// The least cosine between the moves of two fingers that drag together.
constexpr float kTogetherCosine = 0.85f;
constexpr float kSamePointDistance = 1e-5f;

/// One drag, of a pointer or of a centroid: idle until the point strays from where it started.
class DragProgress {
public:
    DragProgress(Pointer pointer, int fingerCount, Vector2 start)
        : pointer(pointer), fingerCount(fingerCount), start(start), last(start) {}

    void MoveTo(Vector2 point, int minDistance) {
        if (startTime) {
            if (Distance(point, last) >= kSamePointDistance) GestureHub::RaiseDrag(Record(point, last));
        } else if (Distance(start, point) > static_cast<float>(minDistance)) {
            startTime = Time::Now();
            GestureHub::RaiseDragStart(Record(point, start));
        }
        last = point;
    }

    void SkipTo(Vector2 point) { last = point; }

    void End() const {
        if (startTime) GestureHub::RaiseDragEnd(Record(last, start, Time::Now() - *startTime < kQuickSeconds));
    }

private:
    DragRecord Record(Vector2 point, Vector2 from, bool quick = false) const {
        return {point, point - from, fingerCount, quick, pointer.isMouse, pointer.id};
    }

    Pointer pointer;
    int fingerCount;
    Vector2 start, last;
    std::optional<float> startTime;
};

int TouchCount() { return static_cast<int>(Input::Touches().size()); }

Vector2 TouchCentroid() {
    Vector2 sum;
    for (const Touch& touch : Input::Touches()) sum += touch.position;
    return sum / static_cast<float>(TouchCount());
}

bool TouchesMoveTogether() {
    const Touch* previous = nullptr;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase != TouchPhase::Moved) return false;
        if (previous && Dot(previous->deltaPosition.Normalized(), touch.deltaPosition.Normalized()) < kTogetherCosine)
            return false;
        previous = &touch;
    }
    return true;
}

/// Recognises drags: of a finger, of a mouse button, and of all fingers together.
class MultiTouchTracker final : public Script {
public:
    static void Describe(ScriptType<MultiTouchTracker>& type) {
        type.Field("minDragDistance", &MultiTouchTracker::minDragDistance);
        type.Field("trackEachFinger", &MultiTouchTracker::trackEachFinger);
        type.On(msg::Update, &MultiTouchTracker::Update);
    }

private:
    void Update() {
        const int touchCount = TouchCount();
        for (Pointer pointer : trackers.Untracked(kMouseButtons)) {
            if (pointer.isMouse || trackEachFinger || (touchCount == 1 && !trackers.TracksAnyFinger()))
                trackers.Add(pointer, StartRoutine(TrackPointer(pointer)));
        }
        if (touchCount >= 2 && touchCount != lastTouchCount) StartRoutine(TrackTouches(touchCount));
        lastTouchCount = touchCount;
    }

    Routine TrackPointer(Pointer pointer) {
        std::optional<PointerSample> sample = SampleAtPress(pointer);
        DragProgress drag(pointer, 1, sample->position);
        // A touch at the corner is a lifted one, already as it lands; its next step starts afresh.
        if (!pointer.isMouse && sample->position == Vector2{}) sample.reset();
        // A button held drags until it is let go, even if it is let go while a finger is down.
        while (sample && (pointer.isMouse || trackEachFinger || TouchCount() == 1)) {
            if (sample->moved) drag.MoveTo(sample->position, minDragDistance);
            co_yield kNextFrame;
            sample = SampleWhileHeld(pointer);
        }
        drag.End();
    }

    Routine TrackTouches(int touchCount) {
        DragProgress drag({}, touchCount, TouchCentroid());
        while (TouchCount() == touchCount) {
            if (TouchesMoveTogether())
                drag.MoveTo(TouchCentroid(), minDragDistance);
            else
                drag.SkipTo(TouchCentroid());
            co_yield kNextFrame;
        }
        drag.End();
    }

    int minDragDistance = 15;
    bool trackEachFinger = false;  ///< Otherwise a finger drags only while it is alone on the screen.
    PointerTrackers trackers;
    int lastTouchCount = 0;
};

}  // namespace

void RegisterMultiTouchTracker(ScriptRegistry& registry) { registry.Add<MultiTouchTracker>(); }

}  // namespace cinder
