#include <cmath>
#include <utility>

#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/sequence_fixture.h"
#include "kits/sequencer/sequence_lookup.h"
#include "kits/sequencer/timelines/event_timeline.h"

namespace cinder {
namespace {

struct Calls final : Service {
    std::string text;
};

/// Notes every call as "a.fire", with times in tenths of a second.
class TraceEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<TraceEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("id", &TraceEvent::id);
    }
    void Fire() override { Note("fire"); }
    void Process(float time) override { Note(Concat("run", std::lround(time * 10))); }
    void End() override { Note("end"); }
    void Undo() override { Note("undo"); }
    void Stop() override { Note("stop"); }
    void Pause() override { Note("pause"); }
    void Resume() override { Note("resume"); }
    void SetTime(float time) override { Note(Concat("set", std::lround(time * 10))); }
    void SetExtraObjects(const std::vector<Ref<GameObject>>& objects) override {
        std::string names;
        for (const auto& object : objects) names += Concat(object->GetName(), ',');
        Note(Concat("extra:", names));
    }

private:
    void Note(const std::string& call) const { Shared<Calls>().text += Concat(id, '.', call, ' '); }

    std::string id;
};

class PlaybackTest : public SequenceTest {
protected:
    PlaybackTest() { UseScripts<TraceEvent>(); }

    void StageTrace(const std::string& fields = "") {
        Stage(
            "Actor: {events: [{at: 5, do: Trace, id: c, fireOnSkip: true}, {at: 1, do: Trace, id: a},"
            "{at: 2, for: 2, do: Trace, id: b}]}",
            "", fields);
        Taken();
    }
    static std::string Taken() { return std::exchange(Shared<Calls>().text, {}); }
};

TEST_F(PlaybackTest, CallsEventsInOrder) {
    enum Op { Play, Scrub, Skip, Pause, Stop, Reverse };
    struct Move {
        Op op;
        float time;
        const char* calls;
    };
    const struct {
        const char* fields;
        std::vector<Move> moves;
    } cases[] = {
        {"",
         {{Play, 0.5f, ""},
          {Play, 3, "a.fire b.fire b.run10 "},
          // The instant c, at 5, is ended as the time passes 4, before it fires.
          {Play, 4.5f, "b.run25 b.end c.run-5 c.end "},
          {Stop, 0, "b.stop a.stop "},
          {Play, 1, "a.fire "}}},
        {"",
         {{Play, 3, "a.fire b.fire b.run10 "},
          {Pause, 0, "a.pause b.pause c.pause "},
          {Play, 4, "b.resume b.run20 b.run20 b.end c.run-10 c.end "}}},
        {"",
         {{Scrub, 6, "c.set10 a.set50 b.set40 a.fire b.fire b.run40 b.end c.fire c.run10 c.end "},
          {Scrub, 1.5f, "c.set-35 a.set5 b.set-5 c.undo b.undo "}}},
        {"", {{Skip, 5, ""}, {Play, 6, ""}}},
        {"", {{Skip, 8, "c.fire "}, {Play, 9, ""}}},
        {"", {{Skip, 8, "c.fire "}, {Reverse, 0, ""}, {Play, 3, "c.undo b.run10 "}, {Play, 0.5f, "b.undo a.undo "}}},
        {"",
         {{Play, 4.5f, "a.fire b.fire b.run25 b.end c.run-5 c.end "},
          {Reverse, 0, ""},
          {Play, 3, "b.run10 "},
          {Stop, 0, "b.stop a.stop "}}},
        {"isLooping: true, isPingPonging: true",
         {{Skip, 4.5f, ""}, {Play, 11.5f, "c.fire c.stop b.stop a.stop a.fire "}}},
        {"isPingPonging: true",
         {{Skip, 4.5f, ""}, {Play, 10.3f, "c.fire "}, {Play, -0.2f, "c.undo b.undo a.undo "}, {Play, 1.5f, "a.fire "}}},
    };
    for (const auto& test : cases) {
        StageTrace(test.fields);
        for (const Move& move : test.moves) {
            switch (move.op) {
                case Play: PlayTo(move.time); break;
                case Scrub: sequence->SetRunningTime(move.time); break;
                case Skip: sequence->SkipTo(move.time), sequence->Update(0); break;
                case Pause: sequence->Pause(); break;
                case Stop: sequence->Stop(); break;
                case Reverse: sequence->SetPlaybackRate(-1); break;
            }
            EXPECT_EQ(Taken(), move.calls) << "case " << &test - cases << ", time " << move.time;
        }
    }
}

TEST_F(PlaybackTest, MeetsItsEnd) {
    const struct {
        const char* fields;
        float step, time, rate;
        const char* callbacks;
    } cases[] = {{"", 10.2f, 10.2f, 1, "finished "},
                 {"isLooping: true", 25, 5, 1, "stopped started stopped started "},
                 {"isLooping: true, playbackRate: -1", 0.5f, 9.5f, -1, "stopped started "},
                 {"isPingPonging: true", 10.3f, 9.7f, -1, ""},
                 {"playbackRate: 0", 20, 0, 0, ""},
                 {"playbackRate: 250, duration: -3", 0.01f, 1, 100, "finished "}};
    for (const auto& test : cases) {
        Stage("", "", test.fields);
        sequence->Play();
        std::string callbacks;
        sequence->onPlaybackStarted.Add(sequence, [&](auto&) { callbacks += "started "; });
        sequence->onPlaybackStopped.Add(sequence, [&](auto&) { callbacks += "stopped "; });
        sequence->onPlaybackFinished.Add(sequence, [&](auto&) { callbacks += "finished "; });
        sequence->Update(test.step);
        EXPECT_NEAR(sequence->RunningTime(), test.time, 1e-4f) << test.fields;
        EXPECT_EQ(sequence->PlaybackRate(), test.rate) << test.fields;
        EXPECT_EQ(callbacks, test.callbacks) << test.fields;
        EXPECT_EQ(sequence->IsFinished(), callbacks == "finished ") << test.fields;
    }
    sequence->ChangePlaybackRate(-250);
    EXPECT_EQ(sequence->PlaybackRate(), sequence->MinPlaybackRate());
    EXPECT_EQ(sequence->MaxPlaybackRate(), 100);
}

TEST_F(PlaybackTest, FollowsScaledTimeHoweverOftenItIsPlayed) {
    for (const char* fields : {"playOnStart: true", "playOnStart: true, updateEveryFrame: true"}) {
        StageTrace(fields);
        sequence->Play();
        Step(90);
        EXPECT_NEAR(sequence->RunningTime(), 1.5f, 1e-3f);
        EXPECT_EQ(Taken(), "a.fire ");
        Time::SetScale(0);
        Step(30);
        EXPECT_NEAR(sequence->RunningTime(), 1.5f, 1e-3f);
        Time::SetScale(1);
    }
}

TEST_F(PlaybackTest, AStepGoesOnPastAnEventThatStopsItsOwnSequence) {
    Stage(
        "Actor: {events: [{at: 3, do: StopSequence, sequence: ../../..}], curves: {position.x: [[0, 0], [10, 10]]}},"
        "Mark: {events: [{at: 1, do: Trace, id: a}]}");
    PlayTo(2);
    const float reached = actor->Position().x;
    PlayTo(3.5f);
    // The rest of the step still comes at its own time: the rewound event fires again.
    EXPECT_EQ(Taken(), "a.fire a.stop a.fire ");
    EXPECT_GT(actor->Position().x, reached);
    EXPECT_EQ(sequence->RunningTime(), 0);
}

TEST_F(PlaybackTest, WaitsForAnObjectThatComesLateAndSkipsAContainerThatIsOff) {
    Stage("/Guest: {events: [{at: 1, do: Trace, id: a}, {at: 3, do: Trace, id: b}, {at: 5, do: Trace, id: c}]}");
    PlayTo(2);
    GameObject::Create("Guest");
    PlayTo(4);
    sequence->TimelineContainers()[0]->Object()->SetActive(false);
    PlayTo(6);
    EXPECT_EQ(Taken(), "b.fire c.run-10 c.end ");
}

TEST_F(PlaybackTest, AnObjectThatComesLateDoesNotSetItsEventsUpAgain) {
    Stage("/Guest: {events: [{at: 1, do: PlayAnimation, clip: L}]}");
    PlayTo(0.5f);
    Make("{name: Guest, Animation: {clips: {L: {tracks: {position.x: [[0, 0], [1, 4]]}}}}}");
    PlayTo(2);
    const auto timeline = sequence->TimelineContainers()[0]->Timelines()[0].As<EventTimeline>();
    EXPECT_TRUE(timeline->EventAt(0)->IsInstant()) << "its length was taken at the start, when it had no clip";
}

TEST_F(PlaybackTest, HandsEachEventTheExtraObjectsFoundAtItsPaths) {
    Stage(
        "Actor: {events: [{at: 1, do: Trace, id: a, extraObjectPaths: [Nobody]},"
        "{at: 2, do: Trace, id: b, extraObjectPaths: [Mark, Nobody, Actor]}, {at: 3, do: Trace, id: c}]}");
    EXPECT_EQ(Taken(), "a.extra: b.extra:Mark,Actor, ");
    const auto timeline = sequence->TimelineContainers()[0]->Timelines()[0].As<EventTimeline>();
    const auto event = timeline->EventAt(1);
    EXPECT_TRUE(event->GetExtraObjects().empty());
    EXPECT_FALSE(event->ExtraObjectsValid());
    EXPECT_EQ(event->TimelineContainer(), sequence->TimelineContainers()[0]);
}

TEST_F(PlaybackTest, DrivesAContainerThatLiesDeeper) {
    StageTrace();
    sequence->TimelineContainers()[0]->Object()->SetParent(GameObject::Create("Group", set));
    sequence->ClearCache();
    PlayTo(1.5f);
    EXPECT_EQ(Taken(), "a.fire ");
}

TEST_F(PlaybackTest, ATimelineKeepsItsContainerAndAContainerItsSequenceUntilTheirCachesAreCleared) {
    Stage("Actor: {events: [{at: 1, do: Trace}]}, Mark: {events: [{at: 2, do: Trace}]}");
    const auto first = sequence->TimelineContainers()[0], second = sequence->TimelineContainers()[1];
    const auto timeline = first->Timelines()[0];
    EXPECT_EQ(timeline->Container(), first);
    EXPECT_EQ(first->Sequence(), sequence);
    timeline->Object()->SetParent(second->Object());
    first->Object()->SetParent(Child("Other"));
    EXPECT_EQ(timeline->Container(), first);
    EXPECT_EQ(first->Sequence(), sequence);
    first->ClearCache();
    second->ClearCache();
    EXPECT_EQ(timeline->Container(), second);
    EXPECT_EQ(first->Sequence(), Child("Other")->Get<CutsceneSequence>());
    EXPECT_THROW(timeline->Reserved(), Error);

    const auto bare = GameObject::Create("Bare", set)->Add<TimelineContainer>();
    bare->RenameToAffectedObject();
    EXPECT_EQ(Concat(bare->Object()->GetName(), bare->index, bare->affectedObjectPath), "Bare-1");
}

TEST_F(PlaybackTest, IsBuiltAndTakenApartAtRunTime) {
    StageTrace();
    const auto made = sequence->CreateContainer(Child("Mark"));
    EXPECT_EQ(made->index, 2);
    EXPECT_EQ(Concat(made->Object()->GetName()), "Timelines for Mark");
    EXPECT_EQ(Find(made->affectedObjectPath), Child("Mark"));
    EXPECT_FALSE(sequence->HasContainerFor(Child("Mark")));
    sequence->ClearCache();
    made->index = -1;
    EXPECT_EQ(sequence->SortedContainers().front(), made);

    const auto timeline = sequence->GetContainerFor(actor)->Timelines()[0].As<EventTimeline>();
    timeline->EventAt(0)->SetFireTime(-2);
    timeline->RemoveEvent(*timeline->EventAt(2)->Object());
    CutsceneSequence::DeleteContainer(*made);
    sequence->ClearCache();
    EXPECT_EQ(sequence->TimelineContainers().size(), 1u);
    PlayTo(3);
    EXPECT_EQ(Taken(), "c.fire a.fire ");
}

TEST_F(PlaybackTest, TellsToolsWhatItsObjectsAre) {
    Stage("Actor: {events: [{at: 1, do: Trace}, {at: 2, do: Trace}]}, Mark: {curves: {position.x: [[0, 0], [1, 2]]}}",
          "", "registeredTransforms: [Mark, Actor]");
    EXPECT_EQ(sequence->Revision(), 2);
    for (int removal = 0; removal < 2; ++removal) sequence->RemoveRegisteredTransform(Child("Mark"));
    EXPECT_EQ(sequence->RegisteredTransformCount(), 1);
    EXPECT_EQ(sequence->RegisteredTransforms()[0], actor);
    const GameObject &events = *sequence->GetContainerFor(actor)->Object(),
                     &curves = *sequence->GetContainerFor(Child("Mark"))->Object();
    const GameObject& eventTimeline = *events.Children()[0];
    EXPECT_TRUE(HasContainerFor(*sequence, Child("Mark")));
    EXPECT_FALSE(HasContainerFor(*sequence, set));
    EXPECT_EQ(CountComponentsInChildren<SequenceEventBase>(*set), 2);
    const struct {
        const GameObject& object;
        std::vector<bool> answers;
    } cases[] = {{*set, {false, false, false, false, false, false, false, false}},
                 {events, {true, false, false, false, false, false, false, false}},
                 {eventTimeline, {false, true, false, false, false, false, false, false}},
                 {*eventTimeline.Children()[0], {false, false, true, false, false, false, false, false}},
                 {curves, {true, false, false, false, true, true, false, false}},
                 {*curves.Children()[0], {false, false, false, true, false, true, false, false}}};
    for (const auto& [object, answers] : cases) {
        EXPECT_EQ((std::vector<bool>{IsTimelineContainer(object), IsEventTimeline(object), IsSequenceEvent(object),
                                     IsPropertyTimeline(object), HoldsPropertyTimeline(object),
                                     IsOrHoldsPropertyTimeline(object), IsObjectPathTimeline(object),
                                     HoldsAnimatorTimelineBelow(object) || IsAnimatorTimeline(object)}),
                  answers)
            << object.GetName().Text();
    }
}

TEST_F(PlaybackTest, NamesFaultsInWhatIsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"Nobody: {}", "no object 'Nobody'"},
        {"Actor: {event: []}", "a timeline is"},
        {"Actor: {events: [{at: 1, do: Dance}]}", "no DanceEvent"},
        {"Actor: {events: [{do: Trace}]}", "needs its time"},
        {"Actor: {events: [{at: 1, send: NoSuchMessage}]}", "unknown message"}};
    for (const auto& [timelines, fault] : cases) {
        Stage(timelines);
        EXPECT_EQ(TakeErrors(fault), 1) << timelines;
    }
}

}  // namespace
}  // namespace cinder
