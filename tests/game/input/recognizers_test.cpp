/*
 * Plays scripted finger and mouse strokes into a recogniser and compares the diary of raised
 * events, whole and in order, with an expected line. A stroke gives the step it lands, the step it
 * lifts, its place, its movement per step and, for the mouse, a button. The lifting step brings no
 * movement, so {0, 4, kA, {5, 0}} moves three times. Steps are sixtieths of a second, so 10 pixels
 * a step are the 600 that swipes report. In the expected lines #0 is a finger, b1 a mouse button
 * and *3 an entry repeated three times.
 */
#include "gesture_test.h"

#include "game/input/tap_recognizer.h"

namespace cinder {
namespace {

// kA and kB lie 100 apart with their middle at (350,300), the place that two-finger events report.
// kFar is 600 from kA, too far for the two to tap as a group.
constexpr Vector2 kA{300, 300}, kB{400, 300}, kC{350, 400}, kFar{900, 300};

class Recognizers : public GestureTest {
protected:
    // Both texts are plain pointers, so a string built at run time has to outlive the call to
    // Expect.
    struct Trace {
        const char* what;
        std::vector<Stroke> strokes;
        const char* expected;
    };

    // A fresh launch per trace keeps finger ids, tap counts and held taps from carrying over. An
    // empty expected line asserts that none of the listed events is raised.
    void Expect(const std::string& scripts, const std::string& events, const std::vector<Trace>& traces) {
        for (const Trace& trace : traces) {
            Relaunch();
            Make(scripts);
            Listen(events);
            Step();
            Play(trace.strokes);
            EXPECT_EQ(TakeDiary(), trace.expected) << scripts << ": " << trace.what;
        }
    }
};

TEST_F(Recognizers, RawPointers) {
    // Two fingers, step by step: 0 lands A; 1 holds A and lands B; 2 lifts A and holds B; 3 lifts
    // B. In the last trace the right button goes down and up beside a finger and raises nothing.
    Expect("PointerEventSource: {}",
           "TouchDown TouchUp TouchHeld MouseDown MouseUp MouseHeld RightMouseDown RightMouseUp RightMouseHeld",
           {{"two fingers",
             {{0, 2, kA}, {1, 3, kB}},
             "TouchDown(300,300) TouchHeld(300,300) TouchDown(400,300) TouchUp(300,300) TouchHeld(400,300) "
             "TouchUp(400,300)"},
            {"left", {{0, 3, kA, {}, 0}}, "MouseDown(300,300) MouseHeld(300,300)*2 MouseUp(300,300)"},
            {"right", {{0, 2, kA, {}, 1}}, "RightMouseDown(300,300) RightMouseHeld(300,300) RightMouseUp(300,300)"},
            {"a finger hides the mouse",
             {{0, 3, kA}, {1, 2, kB, {}, 1}},
             "TouchDown(300,300) TouchHeld(300,300)*2 TouchUp(300,300)"}});
}

TEST_F(Recognizers, Drags) {
    const std::string events =
        "DragStart Drag DragEnd MultiDragStart MultiDrag MultiDragEnd TwoFingerDrag TwoFingerDragEnd";
    // A drag needs more than 15 pixels: 3 moves of 5 raise nothing, 4 moves of 4 start one at 16.
    // Quick is judged from DragStart, not from landing: two traces last 41 steps, but one drags on
    // for 36 moves and the other for 24. After an interruption travel is measured afresh: the
    // finger goes 110 in all, and its second drag counts 30 from 80. A finger at (0,0) is not seen
    // until it reaches x 20, so its 60 pixels count as 40.
    Expect("MultiTouchTracker: {}", events,
           {{"15 pixels are no drag", {{0, 4, kA, {5, 0}}}, ""},
            {"flick", {{0, 6, kA, {10, 0}}}, "DragStart(#0 20,0) Drag(#0 10,0)*3 DragEnd(#0 50,0 quick)"},
            {"slow", {{0, 41, kA, {0, 4}}}, "DragStart(#0 0,16) Drag(#0 0,4)*36 DragEnd(#0 0,160)"},
            {"quick counts from the drag's start",
             {{0, 41, kA, {1, 0}}},
             "DragStart(#0 16,0) Drag(#0 1,0)*24 DragEnd(#0 40,0 quick)"},
            {"a second finger interrupts",
             {{0, 12, kA, {10, 0}}, {4, 7, kFar}},
             "DragStart(#0 20,0) Drag(#0 10,0) DragEnd(#0 30,0 quick) DragStart(#0 20,0) Drag(#0 10,0) DragEnd(#0 30,0 "
             "quick)"},
            {"a reused id is no jump", {{0, 1, kA}, {2, 6, kFar, {1, 0}}}, ""},
            {"a finger at the corner counts as lifted",
             {{0, 4, {}, {20, 0}}},
             "DragStart(#0 20,0) Drag(#0 20,0) DragEnd(#0 40,0 quick)"},
            {"two fingers",
             {{0, 4, kA, {0, 10}}, {0, 4, kB, {0, 10}}},
             "MultiDragStart(2f 0,20) TwoFingerDrag(2f 0,10) MultiDrag(2f 0,10) TwoFingerDragEnd(350,330) "
             "MultiDragEnd(2f 0,30 quick)"},
            {"three fingers",
             {{0, 4, kA, {0, 10}}, {0, 4, kB, {0, 10}}, {0, 4, kC, {0, 10}}},
             "MultiDragStart(3f 0,20) MultiDrag(3f 0,10) MultiDragEnd(3f 0,30 quick)"},
            {"fingers that part", {{0, 9, kA, {0, 10}}, {0, 9, kB, {10, 10}}}, ""},
            {"mouse", {{0, 4, kA, {10, 0}, 3}}, "DragStart(b3 20,0) Drag(b3 10,0) DragEnd(b3 30,0 quick)"}});
    Expect("MultiTouchTracker: {trackEachFinger: true}", events,
           {{"each its own way",
             {{0, 3, kA, {-10, 0}}, {0, 3, kB, {10, 0}}},
             "DragStart(#0 -20,0) DragStart(#1 20,0) DragEnd(#0 -20,0 quick) DragEnd(#1 20,0 quick)"}});
}

TEST_F(Recognizers, Swipes) {
    // The pairs are angle and speed. At speed 120 a stroke still raises SwipeEnd but no Swipe, and
    // one that also leaves the screen reports its end twice.
    Expect("SwipeRecognizer: {}", "SwipeStart Swiping SwipeEnd Swipe",
           {{"still", {{0, 5, kA}}, ""},
            {"up, and starting at speed 0",
             {{0, 5, kA, {0, 10}}},
             "SwipeStart(0,0) Swiping(90,600)*3 SwipeEnd(90,360) Swipe(90,360)"},
            {"too slow", {{0, 3, kA, {2, 0}}}, "SwipeStart(0,0) Swiping(0,120) SwipeEnd(0,120)"},
            {"off the screen",
             {{0, 4, {50, 300}, {-20, 0}}},
             "SwipeStart(0,0) Swiping(180,1200)*2 SwipeEnd(180,1200) Swipe(180,1200)"},
            {"off the screen and slow ends twice",
             {{0, 3, {3, 300}, {-2, 0}}},
             "SwipeStart(0,0) Swiping(180,120) SwipeEnd(180,120)*2"},
            {"two at once",
             {{0, 3, kA, {0, -20}}, {0, 3, kB, {20, 0}}},
             "SwipeStart(0,0)*2 Swiping(270,1200) Swiping(0,1200) SwipeEnd(270,400) Swipe(270,400) SwipeEnd(0,400) "
             "Swipe(0,400)"},
            {"mouse", {{0, 3, kA, {20, 0}, 1}}, "SwipeStart(0,0) Swiping(0,1200) SwipeEnd(0,600) Swipe(0,600)"}});
    // 0.24 seconds are 14.4 steps, so the 32 moves of this stroke hold two swipes.
    Expect("SwipeRecognizer: {maxSwipeTime: 0.24}", "SwipeStart Swipe",
           {{"a long stroke is cut",
             {{0, 33, kA, {10, 0}}},
             "SwipeStart(0,0) Swipe(0,600) SwipeStart(0,0) Swipe(0,600)"}});
}

TEST_F(Recognizers, ABendEndsASwipe) {
    Make("SwipeRecognizer: {}");
    Listen("SwipeStart SwipeEnd");
    Feed().TouchDown(0, kA);
    // From the first offset to the third the finger goes 20 across and 20 up. That is 28.3 pixels
    // in two steps, or 849 a second at 45 degrees. The finger never lifts, so the second swipe
    // stays open.
    for (Vector2 offset : {Vector2{20, 0}, {40, 0}, {40, 20}, {40, 40}}) {
        Step();
        Feed().TouchMove(0, kA + offset);
    }
    Step();
    EXPECT_EQ(TakeDiary(), "SwipeStart(0,0) SwipeEnd(45,849) SwipeStart(0,0)");
}

TEST_F(Recognizers, PinchesAndTwists) {
    // Pinch is the gap lost in a step: 5 pixels from each side give 10, and spreading gives -10.
    // Both fingers have to move. For Twist, 5 pixels up and down at 50 from the middle are 5.7
    // degrees, rounded to 6. The last trace turns the line between the fingers from 0 to 354.3 and
    // must report 6, not a jump of 354.
    Expect("PinchTwistRecognizer: {}", "Pinch Twist",
           {{"close", {{0, 4, kA, {5, 0}}, {0, 4, kB, {-5, 0}}}, "Pinch(10)*3"},
            {"spread", {{0, 4, kA, {-5, 0}}, {0, 4, kB, {5, 0}}}, "Pinch(-10)*3"},
            {"together", {{0, 4, kA, {5, 0}}, {0, 4, kB, {5, 0}}}, ""},
            {"one rests", {{0, 4, kA}, {0, 4, kB, {5, 0}}}, ""},
            {"a third finger", {{0, 4, kA, {5, 0}}, {0, 4, kB, {-5, 0}}, {0, 4, kC}}, ""},
            {"anticlockwise", {{0, 3, kA, {0, -5}}, {0, 3, kB, {0, 5}}}, "Twist(-6)*2"},
            {"clockwise through 0", {{0, 3, kB, {0, -5}}, {0, 3, kA, {0, 5}}}, "Twist(6)*2"}});

    // Unsmoothed, this turns by 45, 18.4, 8.1 and 4.4 degrees.
    const std::vector<Stroke> slowing{{0, 5, kA, {0, 50}}, {0, 5, kB, {0, -50}}};
    // The third sample replaces the second, not the first: (45 + 18.4) / 2 = 32, then (45 + 8.1) /
    // 2 = 27. The fourth replaces the 45: (4.4 + 8.1) / 2 = 6.
    Expect("PinchTwistRecognizer: {smoothingMode: Mean, smoothingWindow: 2}", "Twist",
           {{"the ring is first overwritten at its end", slowing, "Twist(45) Twist(32) Twist(27) Twist(6)"}});
    // The weights are one and two thirds, even while only one sample is there: 45 / 3 = 15, (2 *
    // 45 + 18.4) / 3 = 36, (45 + 2 * 8.1) / 3 = 20, (2 * 4.4 + 8.1) / 3 = 6.
    Expect("PinchTwistRecognizer: {smoothingMode: Weighted, smoothingWindow: 2}", "Twist",
           {{"weights", slowing, "Twist(15) Twist(36) Twist(20) Twist(6)"}});
}

TEST_F(Recognizers, ASmoothedTwistWithoutSamplesIsZero) {
    // A mean over no samples has to come out as 0, not as a division by zero.
    Make("PinchTwistRecognizer: {smoothingMode: Mean}");
    Listen("Twist");
    Feed().TouchDown(0, kA);
    Feed().TouchDown(1, kB);
    // Out and back to where they landed: no way of their own, and no turn.
    for (Vector2 apart : {Vector2{10, 0}, {}}) {
        Step();
        Feed().TouchMove(0, kA - apart);
        Feed().TouchMove(1, kB + apart);
    }
    Step();
    EXPECT_EQ(TakeDiary(), "Twist(0)");
}

TEST_F(Recognizers, TapsNeedNoHub) {
    // A double ends its sequence, so a third tap counts as 1 again. Landing 9 steps after the last
    // lift continues a sequence, 22 steps after does not. The straying press drifts 11.8 pixels
    // over its 59 moves. With five fingers resting, the tap of a sixth goes unreported.
    Expect("TapRecognizer: {}", "Tap SingleTap DoubleTap LongPress",
           {{"held too long", {{0, 13, kA}}, ""},
            {"moved 5 pixels", {{0, 6, kA, {1, 0}}}, ""},
            {"three in a row",
             {{0, 3, kA}, {12, 15, kA}, {24, 27, kA}},
             "SingleTap(300,300) Tap(#0 x1) DoubleTap(300,300) Tap(#0 x2) SingleTap(300,300) Tap(#0 x1)"},
            {"apart", {{0, 3, kA}, {12, 15, kB}}, "SingleTap(300,300) Tap(#0 x1) SingleTap(400,300) Tap(#0 x1)"},
            {"late", {{0, 3, kA}, {25, 28, kA}}, "SingleTap(300,300) Tap(#0 x1) SingleTap(300,300) Tap(#0 x1)"},
            {"one holds, one taps", {{0, 120, kA}, {20, 23, kFar}}, "SingleTap(900,300) Tap(#1 x1) LongPress(#0 x1)"},
            {"a press that strays", {{0, 60, kA, {0.2f, 0}}}, ""},
            {"mouse", {{0, 3, kA, {}, 1}}, "SingleTap(300,300) Tap(b1 x1)"},
            {"a sixth finger", {{0, 20, kA}, {0, 20, kA}, {0, 20, kA}, {0, 20, kA}, {0, 20, kA}, {0, 3, kB}}, ""}});
}

TEST_F(Recognizers, HeldBackTapsReportEachSequenceOnce) {
    // A double is reported as soon as it is complete, while a lone tap waits to see whether
    // another follows. That is why the earlier tap at kB comes out after the double at kA.
    Expect(
        "{TapRecognizer: {configureHub: true}, GestureHub: {}}", "Tap",
        {{"double", {{0, 3, kA}, {12, 15, kA}}, "Tap(#0 x2)"},
         {"two sequences within the wait, then a lone tap", {{0, 3, kA}, {12, 15, kB}, {90, 93, kA}}, "Tap(#0 x1)*3"},
         {"a lone tap is reported after the double that follows it",
          {{0, 3, kB}, {10, 13, kA}, {20, 23, kA}},
          "Tap(#0 x2) Tap(#0 x1)"},
         {"beside another finger", {{0, 3, kA}, {1, 4, kFar}, {12, 15, kA}}, "Tap(#0 x2) Tap(#1 x1)"}});
    Expect("{TapRecognizer: {configureHub: true}, GestureHub: {}}", "MultiTap",
           {{"double", {{0, 6, kA}, {0, 6, kB}, {12, 18, kA}, {12, 18, kB}}, "MultiTap(2f x2)"},
            {"two sequences", {{0, 6, kA}, {0, 6, kB}, {12, 18, kA}, {12, 18, kC}}, "MultiTap(2f x1)*2"}});
}

TEST_F(Recognizers, Charges) {
    // The numbers in the charge events are tenths of a full charge, counted from the press with
    // the delay included. 0.16 seconds end at step 10, which is 10 / 30.6 or 3 tenths; 17 steps
    // give 6; step 31 fills it.
    const auto rules = [](const char* mode) {
        return Concat("TapRecognizer: {chargeDuration: 0.51, chargeDelay: 0.16, chargeMode: ", mode, "}");
    };
    const std::string ends = "ChargeStart ChargeEnd";
    Expect(rules("End"), ends,
           {{"fills once", {{0, 90, kA}}, "ChargeStart(3) ChargeEnd(10)"},
            {"released early", {{0, 17, kA}}, "ChargeStart(3) ChargeEnd(6)"},
            {"straying ends it, and it resumes",
             {{0, 19, kA, {2, 0}}},
             "ChargeStart(3) ChargeEnd(5) ChargeStart(6) ChargeEnd(7)"}});
    Expect(rules("Hold"), ends + " LongPress",
           {{"waits", {{0, 90, kA}}, "ChargeStart(3) LongPress(#0 x1) ChargeEnd(10)"}});
    // The second round starts at about step 31 and fills at about 62. The release at 65 comes
    // before the delay of a third round is over.
    Expect(rules("Repeat"), ends,
           {{"again", {{0, 65, kA}}, "ChargeStart(3) ChargeEnd(10) ChargeStart(3) ChargeEnd(10)"}});
    // The charge rises and falls: 54 steps are 1.76 durations, so 0.24 is left on the way down,
    // and 73 steps are 2.39, which is 0.39 on the way up again.
    Expect(rules("Swing"), ends,
           {{"on the way down", {{0, 54, kA}}, "ChargeStart(3) ChargeEnd(2)"},
            {"up again", {{0, 73, kA}}, "ChargeStart(3) ChargeEnd(4)"}});
    Expect(rules("End"), "Charging", {{"every step", {{0, 16, kA}}, "Charging(4)*3 Charging(5)*3"}});
    // An unknown mode keeps a full charge quiet until the release ends it once.
    Relaunch();
    Make(rules("End"))->Send(msg::SetChargeMode, 7);
    Listen(ends);
    Step();
    Play({{0, 90, kA}});
    EXPECT_EQ(TakeDiary(), "ChargeStart(3) ChargeEnd(10)");
    // A press that has filled and ended, then held on in another mode, lets go at 0.
    Relaunch();
    const Ref<GameObject> recognizer = Make(rules("End"));
    Listen(ends);
    Step();
    Feed().MoveMouse(kA);
    Feed().SetMouseButton(0, true);
    // 40 steps are past the 31 that fill the charge.
    for (int step = 0; step < 40; ++step) Step();
    recognizer->Send(msg::SetChargeMode, 1);
    Feed().SetMouseButton(0, false);
    Step();
    EXPECT_EQ(TakeDiary(), "ChargeStart(3) ChargeEnd(10) ChargeEnd(0)");
    Expect(rules("End"), "MultiChargeStart MultiCharging MultiChargeEnd TwoFingerCharging TwoFingerChargeEnd",
           {{"two fingers",
             {{0, 10, kA}, {0, 10, kB}},
             "MultiChargeStart(3) TwoFingerCharging(4) MultiCharging(4) TwoFingerChargeEnd(4) MultiChargeEnd(4)"}});
}

TEST_F(Recognizers, Groups) {
    // Landing or lifting 3 steps apart still makes a group, 7 steps apart does not. A long press
    // by a group allows no drift at all: a hundredth of a pixel per step spoils it.
    Expect("TapRecognizer: {}", "MultiTap MultiLongPress TwoFingerSingleTap TwoFingerDoubleTap TwoFingerLongPress",
           {{"landing and lifting a little apart",
             {{0, 8, kA}, {3, 11, kB}},
             "TwoFingerSingleTap(350,300) MultiTap(2f x1)"},
            {"double",
             {{0, 6, kA}, {0, 6, kB}, {12, 18, kA}, {12, 18, kB}},
             "TwoFingerSingleTap(350,300) MultiTap(2f x1) TwoFingerDoubleTap(350,300) MultiTap(2f x2)"},
            {"three", {{0, 6, kA}, {0, 6, kB}, {1, 6, kC}}, "MultiTap(3f x1)"},
            {"landing late", {{0, 12, kA}, {7, 12, kB}}, ""},
            {"too far apart", {{0, 6, kA}, {0, 6, kFar}}, ""},
            {"lifting apart", {{0, 6, kA}, {0, 13, kB}}, ""},
            {"too slow", {{0, 19, kA}, {0, 19, kB}}, ""},
            {"one finger twice", {{0, 1, kA}, {3, 8, kA}}, ""},
            {"long press", {{0, 60, kA}, {0, 60, kB}}, "TwoFingerLongPress(350,300) MultiLongPress(2f x1)"},
            {"moving", {{0, 60, kA}, {0, 60, kB, {0.01f, 0}}}, ""}});
}

TEST_F(Recognizers, GroupSlotsNeverRunOut) {
    std::vector<Stroke> doubleTaps;
    std::string expected;
    for (int i = 0; i < 14; ++i) {
        // The integer division gives two taps in a row the same place and then moves on by 50, so
        // the counts alternate between 1 and 2 over seven places.
        const Vector2 shift{static_cast<float>(i / 2 * 50), 0};
        for (Vector2 place : {kA, kB}) doubleTaps.push_back({i * 12, i * 12 + 6, place + shift});
        expected += Concat(i ? " " : "", "MultiTap(2f x", i % 2 + 1, ')');
    }
    Expect("TapRecognizer: {}", "MultiTap", {{"lapsed slots", doubleTaps, expected.c_str()}});
    // With a 60 second interval no earlier sequence lapses during the trace, so a new one has to
    // take the place of the oldest.
    Expect("TapRecognizer: {multiTapInterval: 60}", "MultiTap", {{"the oldest slot", doubleTaps, expected.c_str()}});
}

}  // namespace
}  // namespace cinder
