/*
 * Lets a test play finger and mouse strokes step by step and read back, as one line of text, which
 * gesture events they raised. Listen hangs one GestureDiary on each event named, Play feeds the
 * strokes to the game and lets a second pass, and the diaries write into the fixture's single list
 * in the order the events came. TakeDiary turns that list into text and empties it, so a test can
 * play and compare several times.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "game/input/gesture_hub.h"
#include "support/game_test.h"

namespace cinder {

/// Writes the events it listens to into a diary, as "Name(details)".
class GestureDiary final : public Script {
public:
    static void Describe(ScriptType<GestureDiary>&) {}

    // The type of the record picks the matching Details below, so a new kind of record needs an
    // overload there.
    template <class Record>
    void Note(const Record& record) {
        diary->push_back(Concat(name, '(', Details(record), ')'));
    }

    std::string name;
    // Belongs to the fixture. NewListener sets it before the listener is added to an event,
    // because Note writes through it without a check.
    std::vector<std::string>* diary = nullptr;

private:
    static std::string Details(Vector2 point) { return Concat(std::lround(point.x), ',', std::lround(point.y)); }
    static std::string Details(const TapRecord& tap) { return Concat(Who(tap), " x", tap.tapCount); }
    // In tenths: a hold of 1.5 is written as 15.
    static std::string Details(const HoldRecord& hold) { return Concat(std::lround(hold.value * 10)); }
    static std::string Details(const DragRecord& drag) {
        return Concat(Who(drag), ' ', Details(drag.delta), drag.quick ? " quick" : "");
    }
    static std::string Details(const SwipeRecord& swipe) { return Details(Vector2{swipe.angle, swipe.speed}); }
    static std::string Details(const PinchRecord& pinch) { return Concat(std::lround(pinch.delta)); }
    static std::string Details(const TwistRecord& twist) { return Concat(std::lround(twist.delta)); }
    /// "#1" is finger 1, "b1" mouse button 1, "2f" two fingers.
    static std::string Who(const auto& record) {
        return record.fingerCount > 1 ? Concat(record.fingerCount, 'f')
                                      : Concat(record.isMouse ? 'b' : '#', record.fingerId);
    }
};

/// One finger, or mouse button, from the step in which it lands to the step in which it lifts.
struct Stroke {
    // Step numbers counted from the start of Play. up must be greater than down, since the step
    // numbered up is the lift itself.
    int down, up;
    Vector2 from;
    Vector2 velocity = {};  ///< Pixels a step.
    int button = -1;
};

class GestureTest : public GameTest {
protected:
    GestureTest() { UseScripts<GestureDiary>(); }

    /// Listens to the events named in the list.
    void Listen(const std::string& names) {
        const auto offer = [&]<class Record>(const char* name, GestureEvent<Record>& event) {
            // The spaces around both make it match whole names: Tap is not found in DoubleTap. A
            // name that is no event matches nothing.
            if (Concat(' ', names, ' ').find(Concat(' ', name, ' ')) != std::string::npos)
                event.Add(NewListener(name).Pointer(), &GestureDiary::Note<Record>);
        };
#define OFFER(event) offer(#event, Gestures().event)
        OFFER(Tap), OFFER(LongPress), OFFER(MultiTap), OFFER(MultiLongPress), OFFER(SingleTap), OFFER(DoubleTap);
        OFFER(TwoFingerSingleTap), OFFER(TwoFingerDoubleTap), OFFER(TwoFingerLongPress);
        OFFER(ChargeStart), OFFER(Charging), OFFER(ChargeEnd), OFFER(TwoFingerCharging), OFFER(TwoFingerChargeEnd);
        OFFER(MultiChargeStart), OFFER(MultiCharging), OFFER(MultiChargeEnd);
        OFFER(DragStart), OFFER(Drag), OFFER(DragEnd), OFFER(TwoFingerDrag), OFFER(TwoFingerDragEnd);
        OFFER(MultiDragStart), OFFER(MultiDrag), OFFER(MultiDragEnd);
        OFFER(SwipeStart), OFFER(Swiping), OFFER(SwipeEnd), OFFER(Swipe), OFFER(Pinch), OFFER(Twist);
        OFFER(TouchDown), OFFER(TouchUp), OFFER(TouchHeld), OFFER(MouseDown), OFFER(MouseUp), OFFER(MouseHeld);
        OFFER(RightMouseDown), OFFER(RightMouseUp), OFFER(RightMouseHeld);
#undef OFFER
    }

    Ref<GestureDiary> NewListener(const char* name) {
        const Ref<GestureDiary> listener = GameObject::Create(name)->Add<GestureDiary>();
        listener->name = name;
        listener->diary = &diary;
        return listener;
    }

    /// Plays the strokes, then a quiet second.
    void Play(const std::vector<Stroke>& strokes) {
        // Needs at least one stroke. All strokes of a step are fed before Step, so that several
        // fingers can land together; a stroke's index in the list is its pointer number.
        for (int step = 0; step <= std::ranges::max(strokes, {}, &Stroke::up).up; ++step) {
            for (long i = 0; i < std::ssize(strokes); ++i)
                if (step >= strokes[i].down && step <= strokes[i].up) FeedStep(i, strokes[i], step);
            Step();
        }
        Wait(1);
    }

    /// Empties the diary. Equal entries in a row are given once, with "*count".
    std::string TakeDiary() {
        std::string text;
        for (auto at = diary.begin(); at != diary.end();) {
            // next is the first entry that differs, so A A B becomes A*2 B, while A B A stays as
            // it is.
            const auto next = std::find_if(at, diary.end(), [&](const std::string& entry) { return entry != *at; });
            text += Concat(text.empty() ? "" : " ", *at, next - at > 1 ? Concat('*', next - at) : "");
            at = next;
        }
        diary.clear();
        return text;
    }

    std::vector<std::string> diary;

private:
    void FeedStep(long pointer, const Stroke& stroke, int step) {
        // Movement stops in the step before the lift, so the finger lifts where it last was: down
        // 2, up 5 and 10 pixels a step give offsets of 0, 10, 20 and 20.
        const Vector2 point =
            stroke.from + stroke.velocity * static_cast<float>(Min(step, stroke.up - 1) - stroke.down);
        if (stroke.button >= 0) {
            Feed().MoveMouse(point);
            Feed().SetMouseButton(stroke.button, step < stroke.up);
        } else if (step == stroke.down) {
            Feed().TouchDown(pointer, point);
        } else if (step < stroke.up) {
            Feed().TouchMove(pointer, point);
        } else {
            Feed().TouchUp(pointer, point);
        }
    }
};

}  // namespace cinder
