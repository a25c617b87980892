/*
 * Raises gesture events directly and checks who hears them, in which order, and what a removal, a
 * destroyed listener or a throwing handler changes. Diary listeners write an entry per call, and
 * TakeDiary hands back what was written since it was last read, so an expectation covers only the
 * raises just before it. The last two tests load scenes and check the on-screen log and a lantern
 * moved by played strokes.
 */
#include "game/input/gesture_debug_text.h"
#include "gesture_test.h"

namespace cinder {
namespace {

using Hub = GestureTest;

/// Gets in the way of the handlers after its own.
class Meddler final : public Script {
public:
    static void Describe(ScriptType<Meddler>&) {}
    void Fail(const Vector2&) { throw Error("meddled"); }
    void RemoveVictim(const Vector2&) { Gestures().TouchDown.Remove(victim.Pointer(), &GestureDiary::Note<Vector2>); }

    Ref<GestureDiary> victim;
};

TEST_F(Hub, ListenersRunInOrderUntilRemovedOrDestroyed) {
    GestureEvent<Vector2>& event = Gestures().TouchDown;
    const auto note = &GestureDiary::Note<Vector2>;
    const Ref<GestureDiary> a = NewListener("A"), b = NewListener("B");
    for (Ref<GestureDiary> listener : {a, b, a}) event.Add(listener.Pointer(), note);
    event.Raise({1, 2});
    EXPECT_EQ(TakeDiary(), "A(1,2) B(1,2) A(1,2)");

    // A is registered twice, and one Remove takes out only the later entry: A B A becomes A B, not
    // B A.
    event.Remove(a.Pointer(), note);
    event.Raise({1, 2});
    EXPECT_EQ(TakeDiary(), "A(1,2) B(1,2)");

    a->Object()->Destroy();
    // After this step A's remaining entry stays quiet although nobody called Remove for it.
    Step();
    event.Raise({1, 2});
    EXPECT_EQ(TakeDiary(), "B(1,2)");
}

TEST_F(Hub, ARemovalCountsFromTheNextRaiseAndAFailingHandlerEndsItsRaise) {
    UseScripts<Meddler>();
    GestureEvent<Vector2>& event = Gestures().TouchDown;
    const Ref<Meddler> meddler = GameObject::Create("Meddler")->Add<Meddler>();
    meddler->victim = NewListener("B");
    event.Add(meddler.Pointer(), &Meddler::RemoveVictim);
    event.Add(meddler->victim.Pointer(), &GestureDiary::Note<Vector2>);
    // RemoveVictim runs first, yet B still hears this raise. The next raise repeats the removal of
    // an entry already gone, which has to be harmless.
    event.Raise({1, 2});
    EXPECT_EQ(TakeDiary(), "B(1,2)");
    event.Raise({1, 2});
    EXPECT_EQ(TakeDiary(), "");

    event.Add(meddler.Pointer(), &Meddler::Fail);
    event.Add(meddler->victim.Pointer(), &GestureDiary::Note<Vector2>);
    // The handlers now stand as RemoveVictim, Fail, Note. The removal counts only from the next
    // raise, so it is the throw that keeps B silent.
    EXPECT_THROW(event.Raise({1, 2}), Error);
    EXPECT_EQ(TakeDiary(), "") << "the raiser hears of the failure, and no later handler runs";
}

TEST_F(Hub, AHeldTapWaitsForGameTime) {
    Make("GestureHub: {delayTaps: true}");
    Listen("Tap");
    GestureHub::RaiseTap({1, Pointer{}, {}, {}});
    // The tap is held for more than 0.6 and at most about 0.8 seconds of game time. The 60 steps
    // at scale 0 must add nothing to that wait.
    Wait(0.6f);
    Time::SetScale(0);
    Step(60);
    EXPECT_EQ(TakeDiary(), "");
    Time::SetScale(1);
    Wait(0.2f);
    EXPECT_EQ(TakeDiary(), "Tap(#0 x1)");
}

TEST_F(Hub, AnglesAndResolutions) {
    // Degrees run anticlockwise from the right, from 0 up to 360, and a zero direction reads as 0.
    const std::pair<Vector2, float> angles[] = {{{0, 0}, 0},    {{1, 0}, 0},     {{0, 1}, 90},   {{-1, 1}, 135},
                                                {{-1, 0}, 180}, {{-1, -1}, 225}, {{0, -1}, 270}, {{1, -1}, 315}};
    for (const auto& [direction, degrees] : angles) EXPECT_NEAR(GestureHub::AngleOf(direction), degrees, 1e-3f);
    // Measured by its arcsine, a direction this near the vertical reads as straight up.
    EXPECT_EQ(GestureHub::AngleOf({-0.05f, 300}), 90);
    EXPECT_EQ(GestureHub::ScreenToResolution({101, 51}, {568, 320}), (Vector2{50, 25}));
}

TEST_F(Hub, TheDebugLogMakesItselfInEveryScene) {
    AddContent("scenes", "Bare: {children: {Nothing: {}}}");
    // The second visit shows that a log made in one scene does not count as made in the next.
    for (int visit = 0; visit < 2; ++visit) {
        Load("Bare");
        GestureDebugText::LogSecond("no log yet");
        if (visit == 1) {
            GestureDebugText::EnsureCreated();
            ASSERT_EQ(FindAll<GUIText>().size(), 1u) << "made by name, before any line";
        }
        GestureDebugText::Log("one");
        GestureDebugText::LogSecond("no second text");
        Wait(2);
        GestureDebugText::Log("two");
        // The log empties about 3 seconds after its newest line. Here "one" is 4.9 seconds old and
        // still shown, because "two" restarted the wait for both.
        Wait(2.9f);
        const Ref<GUIText> text = FindAll<GUIText>().at(0);
        EXPECT_EQ(text->Text(), "one\ntwo\n");
        Wait(0.2f);
        EXPECT_EQ(text->Text(), "");
    }
    // Under a steady stream the log keeps every line, however long it grows.
    std::string lines;
    for (int line = 0; line < 300; ++line) {
        GestureDebugText::Log(Concat("line ", line));
        lines += Concat("line ", line, '\n');
    }
    EXPECT_EQ(FindAll<GUIText>().at(0)->Text(), lines);

    // Once told it was never made, the next line starts a log of its own.
    FindAll<GestureDebugText>().at(0)->ClearCreatedFlag();
    GestureDebugText::Log("fresh");
    ASSERT_EQ(FindAll<GUIText>().size(), 2u);
    EXPECT_EQ(FindAll<GUIText>().at(0)->Text(), lines);
    EXPECT_EQ(FindAll<GUIText>().at(1)->Text(), "fresh\n");
}

TEST_F(Hub, TheDemoLanternFollowsTheFingers) {
    Load("GestureDemo");
    const Ref<GameObject> lantern = Find(ObjectName{"Lantern"});
    Play({{0, 21, {100, 300}, {25, 0}}});
    Play({{0, 11, {300, 300}, {-5, 0}}, {0, 11, {400, 300}, {5, 0}}});
    // Each finger ends 50 pixels above or below a middle that was 50 pixels away, which is a turn
    // of 45 degrees.
    Play({{0, 11, {300, 300}, {0, -5}}, {0, 11, {400, 300}, {0, 5}}});
    EXPECT_NEAR(lantern->Position().x, 475, 0.1f);
    EXPECT_NEAR(lantern->LocalScale().x, 1.5f, 0.01f);
    EXPECT_NEAR(lantern->EulerAngles().z, 45, 6);
    EXPECT_EQ(Find(ObjectName{"Embers"})->Position().x, 400) << "the follower stops at its bounds";

    const Ref<GUIText> charge = Find(ObjectName{"Charge"})->Get<GUIText>();
    Play({{0, 59, {300, 300}}});
    EXPECT_EQ(charge->Text(), "Charge 49%");
    Wait(1.1f);
    EXPECT_EQ(charge->Text(), "");
}

}  // namespace
}  // namespace cinder
