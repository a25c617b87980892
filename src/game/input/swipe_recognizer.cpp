/*
 * Follows each pointer with a routine of its own and reports its strokes as gesture events. Update
 * starts a routine for pointers that have none, TrackSwipes turns changes of position into
 * strokes, ContinueSwipe tests the limits and EndSwipe reports the outcome. A broken limit ends
 * the stroke but not the routine, so one press can give several swipes.
 */
#include "game/input/gesture_hub.h"
#include "game/input/pointer_trackers.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr int kMouseButtons = 2;

bool IsOffScreen(Vector2 point) {
    return point.x < 0 || point.x > static_cast<float>(Screen::Width()) || point.y < 0 ||
           point.y > static_cast<float>(Screen::Height());
}

/// Cuts the way of every finger into swipes: short, straight, fast strokes.
class SwipeRecognizer final : public Script {
public:
    static void Describe(ScriptType<SwipeRecognizer>& type) {
        type.Field("maxSwipeTime", &SwipeRecognizer::maxSwipeTime);
        type.Field("minSwipeSpeed", &SwipeRecognizer::minSwipeSpeed);
        type.Field("minSwipeLength", &SwipeRecognizer::minSwipeLength);
        type.Field("maxDirectionChange", &SwipeRecognizer::maxDirectionChange);
        type.On(msg::Update, &SwipeRecognizer::Update);
    }

private:
    struct Stroke {
        Vector2 start, firstMovement;
        float startTime;
    };

    void Update() {
        for (Pointer pointer : trackers.Untracked(kMouseButtons))
            trackers.Add(pointer, StartRoutine(TrackSwipes(pointer)));
    }

    Routine TrackSwipes(Pointer pointer) {
        Vector2 last = SampleAtPress(pointer).position;
        std::optional<Stroke> stroke;
        for (;;) {
            co_yield kNextFrame;
            const std::optional<PointerSample> sample = SampleWhileHeld(pointer);
            if (!sample) break;
            const Vector2 point = sample->position;
            // A resting pointer is not tested against the limits: a stroke that stops can end only
            // when it moves again or lifts.
            if (point == last) continue;
            if (!stroke) {
                // Pressed at (100, 100) and next seen at (104, 100), a stroke starts at (104, 100)
                // with a first movement of (4, 0).
                stroke = Stroke{point, point - last, Time::Now()};
                Gestures().SwipeStart.Raise({pointer, point, point, stroke->startTime});
            } else if (!ContinueSwipe({pointer, stroke->start, point, stroke->startTime},
                                      Angle(stroke->firstMovement, point - last))) {
                stroke.reset();
            }
            // Kept up to date even when the stroke was just dropped, so that the next one measures
            // its first movement from here.
            last = point;
        }
        if (stroke) EndSwipe({pointer, stroke->start, last, stroke->startTime});
    }

    /// Says whether the swipe goes on. Every limit that it breaks reports an end of its own.
    bool ContinueSwipe(const SwipeRecord& swipe, float turn) const {
        Gestures().Swiping.Raise(swipe);
        const bool tooSlow = swipe.duration > 0 && swipe.speed < minSwipeSpeed;
        bool goesOn = true;
        // A stroke 0.3 s old at 100 pixels a second breaks the limits on time and speed, so
        // SwipeEnd is raised twice.
        for (bool broken :
             {IsOffScreen(swipe.endPosition), swipe.duration > maxSwipeTime, turn > maxDirectionChange, tooSlow}) {
            if (!broken) continue;
            goesOn = false;
            EndSwipe(swipe);
        }
        return goesOn;
    }

    void EndSwipe(const SwipeRecord& swipe) const {
        Gestures().SwipeEnd.Raise(swipe);
        // A stroke that is too short has only its SwipeEnd.
        if (swipe.Length() >= minSwipeLength) Gestures().Swipe.Raise(swipe);
    }

    float maxSwipeTime = 0.25f;
    float minSwipeSpeed = 150;  ///< Pixels a second.
    float minSwipeLength = 15;
    float maxDirectionChange = 35;  ///< Degrees from the swipe's first movement.
    PointerTrackers trackers;
};

}  // namespace

void RegisterSwipeRecognizer(ScriptRegistry& registry) { registry.Add<SwipeRecognizer>(); }

}  // namespace cinder
