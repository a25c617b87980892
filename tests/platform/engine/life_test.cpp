/*
 * Checks the life of scenes, objects, scripts and routines by reading the words that Probe scripts
 * write into a shared diary. A test makes probes, takes steps, and compares the notes taken since
 * the last reading, so the order of callbacks is tested as well as their presence. Reading empties
 * the diary, which is why some tests read it once just to drop what came before. Much here depends
 * on when a change takes hold: at once, within the running step, or at the end of it.
 */
#include <algorithm>

#include "platform/engine/probe.h"

namespace cinder {
namespace {

TEST_F(EngineTest, ASceneWakesWholeBeforeAnyStartAndStepsInOrder) {
    AddContent("prefabs", "Made: {Probe: {notes: Awake Start}}");
    AddContent("scenes", R"(
Test:
  children:
    A: {Probe: {notes: Awake OnEnable Start AfterUpdate Animate LateUpdate, makes: Made}}
    B: {EarlyProbe: {notes: Awake Start Update}}
    Asleep: {active: false, Probe: {notes: Awake Start Update}}
)");
    // The notes already hold a full step when this returns. B comes first because EarlyProbe has
    // the lower order. Made wakes inside A's Awake, and Start waits until everything is awake. A's
    // notes do not list Update by itself; it is found inside AfterUpdate.
    Load("Test");
    EXPECT_EQ(TakeNotes(),
              "B.Awake A.Awake Made.Awake A.OnEnable B.Start A.Start Made.Start "
              "B.Update A.Update A.AfterUpdate A.Animate A.LateUpdate ");
    // A time scale of 0 stops time but not the callbacks, and Awake and Start are not repeated.
    Time::SetScale(0);
    Step();
    EXPECT_EQ(TakeNotes(), "B.Update A.Update A.AfterUpdate A.Animate A.LateUpdate ");
}

TEST_F(EngineTest, ARestingScriptIsPassedOverUntilWokenAndKeepsItsTurn) {
    const auto make = [this](const char* name) {
        return Make(Concat("name: ", name, "\nProbe: {notes: Update Ping}"))->Get<Probe>();
    };
    const Ref<Probe> a = make("A"), b = make("B"), c = make("C");
    // The first step is taken and its notes are dropped, so that the notes below begin with
    // scripts already under way.
    Step();
    TakeNotes();
    b->Rest();
    // Resting leaves out the update calls but not messages, so Ping still arrives.
    b->Send(kPing);
    Step();
    EXPECT_EQ(TakeNotes(), "B.Ping A.Update C.Update ");
    // Woken before its turn, it is called in that step, in its place; woken after it, from the next step on.
    a->onUpdate = [&] { b->Wake(); };
    Step();
    EXPECT_EQ(TakeNotes(), "A.Update B.Update C.Update ");
    b->Rest();
    // C steps after B, so B's turn in this step has passed when it is woken, and it is first
    // called in the next one.
    c->onUpdate = [&] { b->Wake(); };
    Step();
    EXPECT_EQ(TakeNotes(), "A.Update C.Update ");
    Step();
    EXPECT_EQ(TakeNotes(), "A.Update B.Update C.Update ");
    // A script made in the place of a resting one that died does not rest.
    b->Rest();
    b->Object()->Destroy();
    Step();
    // D is made after B has died, so it may be given B's old place. The notes cover two steps: A
    // and C alone, then A, C and D.
    make("D");
    Step();
    EXPECT_EQ(TakeNotes(), "A.Update C.Update A.Update C.Update D.Update ");
}

TEST_F(EngineTest, SiblingsAreValidInOnDestroyOnSceneChangeAndQuit) {
    AddContent("scenes", R"(
Test:
  children:
    A: {}
    B: {Probe: {notes: OnDestroy OnApplicationQuit, other: A}}
)");
    Load("Test");
    const Ref<GameObject> first = Find(ObjectName("A"));
    // The load is just asked for here and carried out in the next step, so A can still be reached
    // on the line below.
    Scenes::Load(Scenes::Current());
    EXPECT_TRUE(first);
    Step();
    EXPECT_FALSE(first);
    // The word `sibling` is written when `other` still refers to A during OnDestroy, so nothing of
    // the old scene may go before all its OnDestroy calls are made.
    EXPECT_EQ(TakeNotes(), "B.OnDestroy sibling ");
    engine->Quit();
    // Quitting sends OnApplicationQuit first and then destroys the scene, again with the siblings
    // still there.
    EXPECT_EQ(TakeNotes(), "B.OnApplicationQuit B.OnDestroy sibling ");
}

TEST_F(EngineTest, AsyncAndAdditiveLoads) {
    AddContent("scenes", "One: {children: {A: {}}}\nTwo: {children: {B: {}}}");
    Scenes::LoadAsync(SceneName("One"));
    EXPECT_FALSE(Find(ObjectName("A")));
    Step(2);
    // Asked for during a step, both kinds of load are first drawn a step later.
    MakeProbe()->onUpdate = [] { Scenes::LoadAdditive(SceneName("Two")); };
    Step();
    // The load was asked for inside the step just taken, so B is not there yet. After one more
    // step both are, since an additive load leaves A in place.
    EXPECT_FALSE(Find(ObjectName("B")));
    Step();
    EXPECT_TRUE(Find(ObjectName("A")) && Find(ObjectName("B")));
    // The name is looked up as it stands and not followed as a path, so this gives an error
    // although One exists.
    Scenes::Load(SceneName("../One"));
    EXPECT_EQ(TakeErrors("no scene"), 1);
}

TEST_F(EngineTest, ARefOutlivesItsTargetSafely) {
    const Ref<Probe> probe = MakeProbe(), user = MakeProbe("notes: Ping");
    // Switching an object off does not empty references to it, but Find passes it over.
    probe->Object()->SetActive(false);
    EXPECT_TRUE(probe);
    EXPECT_FALSE(Find(probe->Object()->GetName()));
    probe->Object()->Destroy();
    Step();
    MakeProbe();  // Takes over the freed memory and the freed generation cell.
    EXPECT_FALSE(probe);

    // Using the empty reference inside a handler gives one reported error instead of a crash. The
    // message names the script and object that were running, the message handled and the type the
    // reference was for.
    user->onPing = [probe] { probe->level = 1; };
    user->Send(kPing);
    EXPECT_EQ(TakeErrors("Probe on 'Fixture2', in Ping: used an empty reference to a Probe"), 1);
}

TEST_F(EngineTest, MessagesConvertNumbersAndNeedAReceiverOnlyWhenAsked) {
    const Ref<GameObject> object = Make("name: O\nProbe: {notes: Ping}\nProbe.2: {}");
    // Both probes on the object answer TakeInt, and -5.6 is cut towards zero, hence -5 twice.
    object->Send(kTakeInt, -5.6f);
    // Ping's handler takes no value, so the 3 is dropped. The second probe lists no notes and
    // stays silent.
    object->Send(kPing, 3);
    // TakeInt needs a value, so sending it without one writes nothing, and it is not counted as an
    // error.
    object->Send(kTakeInt);
    object->Send(Message("Unheard"));
    EXPECT_EQ(TakeNotes(), "-5 -5 O.Ping ");
    object->SendRequired(Message("Unheard"));
    EXPECT_EQ(TakeErrors("answers Unheard"), 1);
    object->SetActive(false);
    EXPECT_FALSE(object->Send(kPing));
}

TEST_F(EngineTest, WaitsRoundUpToWholeSteps) {
    const struct {
        float seconds, scale;
        int steps;
    } cases[] = {{0.0195f, 1, 2}, {0.05f, 1, 3}, {0.001f, 1, 1},     {10, 1, 600},
                 {0, 0, 1},       {-1, 0, 1},    {0.0005f, 0.01f, 3}};
    // With 60 steps to a second, 0.0195 seconds are 1.17 steps and round up to 2, while 0.05 is
    // exactly 3 and must not become 4 through float error. Zero and negative waits still take one
    // step, even with time stopped. At scale 0.01, 0.0005 seconds last 0.05 real ones, so 3 steps.
    for (const auto& [seconds, scale, steps] : cases) {
        const Ref<Probe> probe = MakeProbe();
        Time::SetScale(scale);
        probe->Send(kTimed, seconds);
        // One step short of the wait the routine must still be waiting. For a wait of one step
        // this takes no step at all.
        Step(steps - 1);
        EXPECT_EQ(TakeNotes(), "first ") << seconds;
        Step();
        EXPECT_EQ(TakeNotes(), "second ") << seconds;
        // Otherwise the run would write `third` in the next case's steps.
        probe->StopAllRoutines();
    }
}

TEST_F(EngineTest, ARunEndedFromInsideFinishesItsStepOnly) {
    const std::function<void(Probe&)> enders[] = {
        [](Probe& probe) { probe.StopRoutine(kTimed); },
        [](Probe& probe) { probe.StopAllRoutines(); },
        [](Probe& probe) { probe.Object()->SetActive(false); },
        [](Probe& probe) { probe.Object()->Destroy(); },
        [](Probe& probe) { probe.Remove(); },
    };
    for (const auto& end : enders) {
        const Ref<Probe> probe = MakeProbe();
        // The end comes from inside the run, between its first wait and the word `second`. That
        // word must still be written, because the code goes on to its next yield, and `third` must
        // not be.
        probe->inSecondStep = [&] { end(*probe); };
        probe->StartRoutine(kTimed, 0);
        Step(4);
        EXPECT_EQ(TakeNotes(), "first second ");
    }
}

TEST_F(EngineTest, StoppingSparesDirectStartsAndFirstSteps) {
    const Ref<Probe> probe = MakeProbe();
    probe->StartRoutine(kTimed, 0);
    probe->Send(kTimed, 0);
    // This run is started from a routine object and not by name. StopRoutine by name ends the two
    // runs above, the one begun by Send included, so a single `second third` follows.
    probe->StartRoutine(probe->Timed(0));
    probe->StopRoutine(kTimed);
    probe->StopRoutine(Message("Unknown"));
    Step(3);
    EXPECT_EQ(TakeNotes(), "first first first second third ");

    // Stopping all runs during a run's own first step leaves that run going, so it reaches
    // `third`.
    probe->inFirstStep = [probe] { probe->StopAllRoutines(); };
    probe->StartRoutine(kTimed, 0);
    Step(3);
    EXPECT_EQ(TakeNotes(), "first second third ");
}

TEST_F(EngineTest, ARunDiesWithItsHostOrItsAuthor) {
    for (const bool hostDies : {true, false}) {
        const Ref<Probe> host = MakeProbe(), author = MakeProbe();
        // The routine's code belongs to `author` and the run to `host`. It reads the author's
        // members when it goes on, so it must end when either of them dies.
        const RunHandle run = host->StartRoutine(author->Timed(0.1f));
        (hostDies ? host : author)->Object()->Destroy();
        Wait(1);
        EXPECT_FALSE(run.IsRunning());
        EXPECT_EQ(TakeNotes(), "first ");
    }
}

TEST_F(EngineTest, ARunTakenFromAnotherIsTheTakersByNameAndEndsWithIt) {
    const Ref<Probe> host = MakeProbe(), source = MakeProbe();
    // The run uses the source's routine but is booked under the host, so the host's name lookup
    // and stop calls find it and the source's StopAllRoutines does not touch it.
    host->RunFrom(*source->Object(), kTimed, 0.1f);
    EXPECT_TRUE(host->IsRunning(kTimed));
    EXPECT_FALSE(source->IsRunning(kTimed));
    source->StopAllRoutines();
    Wait(0.5f);
    EXPECT_EQ(TakeNotes(), "first second third ");

    host->RunFrom(*source->Object(), kTimed, 0.1f);
    host->StopRoutine(kTimed);
    Wait(0.5f);
    EXPECT_EQ(TakeNotes(), "first ");
    // TakeInt is bound to a handler that takes a number and yields no routine, so there is nothing
    // to run.
    EXPECT_THROW(host->RunFrom(*source->Object(), kTakeInt), Error) << "it binds that name only to a value";
}

Routine Nested(Ref<Probe> probe) {
    // Yielding a routine runs it as part of this run, so an error in it also ends this one.
    // Yielding the handle from StartRoutine, as below, waits for a separate run to finish.
    co_yield probe->Timed(0);
    Note("inline");
    co_yield probe->StartRoutine(kTimed, 0);
    Note("joined");
}

TEST_F(EngineTest, RoutinesNestAndAnErrorEndsOnlyItsOwnRun) {
    const Ref<Probe> probe = MakeProbe(), faulty = MakeProbe();
    probe->StartRoutine(Nested(probe));
    Step(5);
    EXPECT_EQ(TakeNotes(), "first second third inline first second third joined ");

    faulty->inSecondStep = [] { throw Error("broken"); };
    faulty->StartRoutine(Nested(faulty));
    probe->StartRoutine(kTimed, 0);
    Step(5);
    // The faulty run throws before it notes `second`, and neither `inline` nor anything after it
    // appears, so the outer routine ended too. The probe's run, started after it, goes through
    // untouched.
    EXPECT_EQ(TakeNotes(), "first first second third ");
    EXPECT_EQ(TakeErrors("broken"), 1);
}

TEST_F(EngineTest, PreferencesSurviveARelaunch) {
    // The quotes, the space and the line break check that keys and values come back whole from
    // however they are stored.
    Preferences::SetString("a \"name\"", "two\nlines");
    Preferences::SetInt("number", -4);
    Relaunch();
    EXPECT_EQ(Preferences::GetString("a \"name\""), "two\nlines");
    EXPECT_EQ(Preferences::GetInt("number"), -4);
}

TEST_F(EngineTest, ATagFindsItsOldestActiveObjectAndFollowsChangesOfTag) {
    constexpr Tag kRed{"Red"}, kBlue{"Blue"};
    const Ref<GameObject> first = GameObject::Create("First"), second = GameObject::Create("Second"),
                          third = GameObject::Create("Third");
    // The tags are given in the opposite order to age, so finding `second` shows that the age of
    // the object decides, not when it was tagged.
    third->SetTag(kRed);
    second->SetTag(kRed);
    EXPECT_EQ(FindWithTag(kRed), second);
    second->SetActive(false);
    EXPECT_EQ(FindWithTag(kRed), third);
    first->SetTag(kRed);
    third->SetTag(kBlue);
    // `second` still has the red tag but is switched off, and `third` has changed to blue, so one
    // object is left.
    EXPECT_EQ(FindAllWithTag(kRed), std::vector<Ref<GameObject>>{first});
    first->Destroy();
    Step();
    EXPECT_FALSE(FindWithTag(kRed));
    EXPECT_EQ(FindWithTag(kBlue), third);
    // An empty tag finds nothing, although active objects exist.
    EXPECT_FALSE(FindWithTag(Tag()));
}

TEST_F(EngineTest, ScriptsThatComeAndGoStillStepByOrderThenAge) {
    // Early probes run first; among equals the older goes first, however the switching has shuffled them.
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 24; ++i)
        objects.push_back(Make(Concat(i % 5 == 0 ? "EarlyProbe" : "Probe", ": {notes: Update}")));
    std::uint32_t dice = 7;
    for (int round = 0; round < 12; ++round) {
        for (const Ref<GameObject>& object : objects) {
            dice = dice * 1664525u + 1013904223u;
            // The top three bits are all zero about once in eight draws, so a few objects are
            // switched in each round. The seed is fixed, so a failing round can be repeated.
            if (dice >> 29 == 0) object->SetActive(!object->IsActiveSelf());
        }
        std::string expected;
        // The expected order is built afresh: first the active early probes, then the active
        // others, each group by age.
        for (const bool early : {true, false})
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (objects[i]->IsActive() && (i % 5 == 0) == early)
                    expected += Concat(objects[i]->GetName(), ".Update ");
        TakeNotes();
        Step();
        EXPECT_EQ(TakeNotes(), expected) << "round " << round;
    }
}

TEST_F(EngineTest, WhatIsMadeTogetherLiesTogetherInTheOrderItWasMade) {
    // A step visits scripts by age, so a crowd made at once should lie in that order, also where an earlier crowd was.
    AddContent("prefabs", "Pair: {Probe: {}, children: {Left: {Probe: {}}, Right: {Probe: {}, Probe.2: {}}}}");
    const auto crowd = [] {
        std::vector<Ref<GameObject>> roots;
        for (int i = 0; i < 40; ++i) roots.push_back(Instantiate(PrefabName("Pair")));
        return roots;
    };
    // The addresses are gathered in the order of making, root, Left, Right, so they must rise
    // through the whole crowd. std::less is used because it orders pointers to unrelated objects,
    // which a bare < does not promise.
    const auto inMemoryOrder = [](std::span<const Ref<GameObject>> roots) {
        std::vector<const void*> objects, scripts;
        for (const Ref<GameObject>& root : roots)
            for (GameObject* object : {root.Pointer(), root->Children()[0], root->Children()[1]}) {
                objects.push_back(object);
                for (Script* script : object->Scripts()) scripts.push_back(script);
            }
        return std::ranges::is_sorted(objects, std::less<>()) && std::ranges::is_sorted(scripts, std::less<>());
    };
    std::vector<Ref<GameObject>> first = crowd();
    EXPECT_TRUE(inMemoryOrder(first));
    for (const Ref<GameObject>& root : first) root->Destroy();
    // The destroyed crowd is freed by the end of this step, which leaves room that the second
    // crowd can fill.
    Step();
    const std::vector<Ref<GameObject>> second = crowd();
    EXPECT_TRUE(inMemoryOrder(second));
    // References to the first crowd must stay empty even where a new object now lies at the same
    // address.
    EXPECT_TRUE(std::ranges::none_of(first, [](const Ref<GameObject>& root) { return bool(root); }));
}

TEST_F(EngineTest, ARemovedScriptIsNeitherFoundNorReachedThoughItIsFreedAtTheStepsEnd) {
    const Ref<GameObject> object = Make("Probe: {notes: Ping}");
    const Ref<Probe> removed = object->Get<Probe>(), kept = object->Add<Probe>();
    kept->notes = "Ping";
    // From here on lookups and messages pass the script over, but a reference to it stays good
    // until the step ends.
    removed->Remove();
    EXPECT_EQ(object->Get<Probe>(), kept);
    EXPECT_EQ(object->GetAll<Probe>(), std::vector<Ref<Probe>>{kept});
    EXPECT_EQ(object->GetByClassName("Probe"), kept);
    object->Send(kPing);
    EXPECT_EQ(TakeNotes(), Concat(object->GetName(), ".Ping ")) << "only the kept one answers";
    EXPECT_TRUE(removed) << "freed only at the step's end";
    Step();
    EXPECT_FALSE(removed);
}

TEST_F(EngineTest, TheObjectsVersionMovesWhenObjectsOrScriptsComeOrGoOrAreRenamedAndOnlyThen) {
    const Ref<GameObject> object = Make("Probe: {}");
    Step();
    std::uint64_t last = ObjectsVersion();
    // Makes a change, takes a step, and tells whether the version stayed the same. The step is
    // needed for removals and destruction, which finish at its end. `last` moves on each time, so
    // each change is judged by itself.
    const auto still = [&](const std::function<void()>& change) {
        change();
        Step();
        const std::uint64_t before = std::exchange(last, ObjectsVersion());
        return before == last;
    };
    EXPECT_TRUE(still([&] {
        object->SetPosition({1, 2, 3});
        object->SetLayer(3);
        object->SetActive(false);
        object->SetActive(true);
    }));
    EXPECT_FALSE(still([&] { object->SetName(ObjectName("Renamed")); }));
    EXPECT_FALSE(still([&] { object->Add<Probe>(); }));
    // This is the script added on the line above, so the object still has its first probe
    // afterwards.
    EXPECT_FALSE(still([&] { object->Scripts().back()->Remove(); }));
    EXPECT_FALSE(still([] { GameObject::Create("Newcomer"); }));
    EXPECT_FALSE(still([&] { object->Destroy(); }));
}

}  // namespace
}  // namespace cinder
