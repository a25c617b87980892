/*
 * Fires the sequence's events kind by kind and checks what they do, what a move back in time
 * undoes and what they report when something is missing. One table gives, per kind, the scene
 * text, a probe that turns the effect into a number and the numbers expected before, after and
 * once undone. Two parameterised tests and a loop run over it, and another test holds it against
 * the catalogue. Probes that need the engine to run set the sequence's rate to 0 meanwhile, so
 * that looking does not move the event. The remaining tests stage their own events for order,
 * timing and faults.
 */
#include <map>
#include <set>

#include "host/canvas.h"
#include "kits/sequencer/events/event_catalog.h"
#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/recording/sequence_recorder.h"
#include "kits/sequencer/sequence_fixture.h"
#include "kits/sequencer/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator.h"
#include "platform/engine/rigidbody.h"
#include "platform/sprites/frame_effects.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

/// Keeps what it is sent as a number: 1 for nothing, and a text's length.
class Ear final : public Script {
public:
    // A bool or number goes through as a float: true is heard as 1 and false as 0, which is also
    // what an Ear that heard nothing holds.
    static void Describe(ScriptType<Ear>& type) {
        type.On(Message("Hear"), [](Ear& self, Value value) {
            const bool isText = value.Type() == Value::Kind::Text;
            self.heard = isText           ? static_cast<float>(value.As<std::string>().size())
                         : value.IsNone() ? 1
                                          : value.As<float>();
        });
    }
    float heard = 0;
};

// Clip A moves x by 2 a second and clip B holds it at 7, so x alone tells which clip is at work
// and how far it has got.
constexpr const char* kClips =
    "Animation: {clips: {A: {tracks: {position.x: [[0, 0], [2, 4]]}}, B: {tracks: {position.x: [[0, 7], [2, 7]]}}}}";
// The speed and q differ from what the events write, so that a value given back can be told from
// one written.
constexpr const char* kAnimator = "Animation: {}, Animator: {speed: 3, parameters: {p: 0, q: 2}}";
constexpr const char* kSounding = "AudioSource: {clip: Drone, playOnAwake: true, volume: 0.8}";
constexpr const char* kEmitting = "ParticleSystem: {duration: 9, autoplay: true}";

class EventsTest : public SequenceTest {
public:
    explicit EventsTest(bool printLog = false) {
        settings.printLog = printLog;
        Relaunch();
        UseScripts<Ear>();
        EnableScreenshots();
        AddContent("sounds", "Drone: {layers: [{wave: sine, pitch: 200, time: 3}]}");
        AddContent("prefabs", "Guest: {}");
        AddContent("scenes", "Annex: {children: {Guest: {}}}");
    }

    void StageEvent(const std::string& event, const std::string& actorBody = "", const std::string& fields = "") {
        Stage(Concat("Actor: {events: [", event, "]}"), actorBody, fields);
    }
    template <class T>
    T& Its() const {
        // The component has to be there; a probe that cannot be sure of that asks Get first, as
        // Sounds does.
        return *actor->Get<T>();
    }
    CutsceneSequence& Other() const { return *Child("Other")->Get<CutsceneSequence>(); }
    float X() const { return actor->Position().x; }
    /// Lets the engine run while the sequence's clock stands still.
    void Settle(int steps) {
        // The rate is set to 0 rather than the sequence paused, since a pause silences sounds and
        // hides printed text, and the probes would miss them. The old rate is put back for the
        // playing that follows.
        const float rate = sequence->PlaybackRate();
        sequence->SetPlaybackRate(0);
        Step(steps);
        sequence->SetPlaybackRate(rate);
    }
    Bitmap Seen() {
        Settle(1);
        return Canvas().Screenshot();
    }
    float QuadCount() {
        Settle(1);
        DrawList list;
        BuildDrawList(list);
        return static_cast<float>(list.quads.size());
    }

    using SequenceTest::actor;
    using SequenceTest::Child;
};

// A row is staged with the event at a time the test picks, and setUp goes before it as complete
// event text with its own time and a closing comma.
struct EventCase {
    const char* kind;
    const char* fields;
    const char* actorBody;
    std::function<float(EventsTest&)> probe;
    float before, fired, undone;  ///< The event fires at 1 s, and is looked at half a second later.
    const char* setUp = "";       ///< An event that fires before it.
};

// The kind becomes the name of the test instance, so it has to be unique in the table and made of
// letters, digits or underscores.
void PrintTo(const EventCase& test, std::ostream* out) { *out << test.kind; }

float Heard(EventsTest& t) { return t.Its<Ear>().heard; }
float Yaw(EventsTest& t) { return t.actor->EulerAngles().y; }
// The actor of the PlayAudio row has no AudioSource to begin with, so its absence counts as
// silence.
float Sounds(EventsTest& t) { return t.actor->Get<AudioSource>() && t.Its<AudioSource>().IsPlaying(); }
float Emits(EventsTest& t) { return t.Its<ParticleSystem>().IsPlaying(); }
// Adds up to 3 while playing, 2 when paused after a start and 0 when stopped.
float OtherPlays(EventsTest& t) { return t.Other().IsPlaying() + 2.f * t.Other().HasStarted(); }
// Updates by no time first, so that a skip still waiting is carried out before the time is read.
float OtherTime(EventsTest& t) { return t.Other().Update(0), t.Other().RunningTime(); }
// Looks after one more step, because a level loaded by an event arrives in the step after the one
// that fired it.
float Guests(EventsTest& t) { return t.Settle(1), static_cast<bool>(Find(ObjectName("Guest"))); }
float Recorders(EventsTest&) { return static_cast<float>(FindAll<SequenceRecorder>().size()); }
// Reads one pixel near a corner: 1 is the full red the scene starts with, and a half fade gives
// 0.5.
float RedSeen(EventsTest& t) { return t.Seen().At(2, 2).r / 255.f; }
// The first clip rows add ten times this to x. PlayAdvancedAnimation at speed 2 gives 0.5 s * 2 *
// 2 = 2, plus 10 for a playing clip; PlayAnimation at speed 0.5 gives 0.5 alone, as it sets the
// pose without the player counting as playing.
float ClipsPlay(EventsTest& t) { return t.Its<ClipPlayer>().IsPlaying(); }
// Parent and place in one number: 11 is under Mark with x kept at 1, and 14 is under Mark and
// moved to x = 4.
float Adopted(EventsTest& t) { return (t.actor->Parent() == t.Child("Mark")) * 10.f + t.X(); }
float Parameter(EventsTest& t) { return t.Its<Animator>().Parameter("q").As<float>(); }

// Fires before the first look at 0.5 s, so that the events that pause or stop have a running
// sequence to act on.
constexpr const char* kPlayOther = "{at: 0.25, do: PlaySequence, sequence: Other},";

// Where fired and undone are equal, going back does not take the effect away, as for a spawned
// object. ApplyForce puts 6 on a mass of 2, a speed of 3, and 60 steps or one second later x is 3.
// BlendAnimationNoScrub runs on the engine's time, not the sequence's: the first look's 31 steps
// move the clip 0.5 s, to x = 1, and 31 more steps bring it to 61/60 s and x = 2.033.
const EventCase kEventCases[] = {
    {"PlayAnimation", "clip: A, speed: 0.5", kClips, [](auto& t) { return t.X() + 10 * ClipsPlay(t); }, 0, 0.5f, 0.5f},
    {"PlayAdvancedAnimation", "clip: A, speed: 2", kClips, [](auto& t) { return t.X() + 10 * ClipsPlay(t); }, 0, 12, 2},
    {"BlendAnimation", "clip: A, nextClip: B, blendTime: 0.4", kClips, [](auto& t) { return t.Settle(30), t.X(); }, 0,
     7, 7},
    {"BlendAnimationNoScrub", "clip: A", kClips, [](auto& t) { return t.Settle(31), t.X(); }, 0, 1, 2.033f},
    // Processing saves again, so a scrub back gives back the event's own value.
    {"SetAnimatorBool", "parameter: q, value: false, for: 2", kAnimator, [](auto& t) { return Parameter(t) != 0; }, 1,
     0, 0},
    {"SetAnimatorFloat", "parameter: q, value: 0.5, for: 2", kAnimator, Parameter, 2, 0.5f, 0.5f},
    {"SetAnimatorInteger", "parameter: q, value: 7, for: 2", kAnimator, Parameter, 2, 7, 7},
    {"SetAnimatorLayerWeight", "layer: 0, value: 0.25", kAnimator,
     [](EventsTest& t) { return t.Its<Animator>().LayerWeight(0); }, 1, 0.25f, 1},
    {"SetAnimatorSpeed", "", kAnimator, [](EventsTest& t) { return t.Its<Animator>().speed; }, 3, 1, 3},
    {"ToggleApplyRootMotion", "", kAnimator, [](EventsTest& t) { return t.Its<Animator>().applyRootMotion; }, 0, 1, 0},
    {"ToggleStabilizeFeet", "", kAnimator, [](EventsTest& t) { return t.Its<Animator>().stabilizeFeet; }, 0, 1, 0},

    {"PlayAudio", "clip: Drone", "", Sounds, 0, 1, 0},
    {"FadeAudio", "", kSounding, [](EventsTest& t) { return t.Its<AudioSource>().volume; }, 0.8f, 0.5f, 0.8f},
    {"PauseOrResumeAudio", "", kSounding, Sounds, 1, 0, 0},
    {"StopAudio", "", kSounding, Sounds, 1, 0, 0},

    {"DissolveTransition", "for: 2, source: Red, destination: Blue", "", RedSeen, 1, 0.75f, 1},
    {"SetCullingMask", "value: [3]", "Camera: {cullingMask: [1]}",
     [](EventsTest& t) { return t.Its<Camera>().cullingMask.bits; }, 2, 8, 2},
    {"DisplayImage", "image: Solid, screenPoint: BottomRight, anchor: BottomRight", "",
     [](auto& t) { return t.Seen().At(Screen::Width() - 2, Screen::Height() - 15).g / 255.f; }, 0, 0.5f, 0},
    {"FadeScreen", "", "", RedSeen, 1, 0.5f, 1},
    {"PrintText", "text: Hello", "", [](auto& t) { return t.QuadCount() > 0; }, 0, 1, 0},
    {"SetAmbientLight", "value: [1, 0.5, 1]", "position: [0, 0, 1], Sprite: {sprite: Solid, width: 9}",
     [](auto& t) { return t.Seen().At(2, 2).g / 255.f; }, 1, 0.5f, 1},

    {"ToggleComponent", "component: Ear", "Ear: {}", [](EventsTest& t) { return t.Its<Ear>().IsEnabled(); }, 1, 0, 1},
    {"ToggleObject", "", "", [](auto& t) { return t.actor->IsActive(); }, 1, 0, 1},
    {"ChangeColor", "value: [0.25, 0, 0]", "Sprite: {}", [](EventsTest& t) { return t.Its<Sprite>().color.r; }, 1,
     0.25f, 1},
    {"ChangeTexture", "value: Glow", "Sprite: {sprite: Solid}",
     [](EventsTest& t) { return t.Its<Sprite>().GetSprite() == sprite::Solid; }, 1, 0, 1},
    {"ToggleMeshRenderer", "", "Sprite: {}", [](EventsTest& t) { return t.Its<Sprite>().IsEnabled(); }, 1, 0, 1},
    {"StartEmitter", "", "ParticleSystem: {}", Emits, 0, 1, 0},
    {"StopEmitter", "", kEmitting, Emits, 1, 0, 0},
    {"ApplyForce", "direction: [1, 0, 0], strength: 6", "Rigidbody: {mass: 2, gravity: 0}",
     [](auto& t) { return t.Settle(60), t.X(); }, 0, 3, 0},
    {"SleepRigidbody", "", "Rigidbody: {}",
     [](EventsTest& t) { return t.Settle(1), t.Its<Rigidbody>().velocity.y < 0; }, 1, 0, 1},

    {"PlaySequence", "sequence: Other", "", OtherPlays, 0, 3, 3},
    {"PauseSequence", "sequence: Other", "", OtherPlays, 3, 2, 2, kPlayOther},
    {"StopSequence", "sequence: Other", "", OtherPlays, 3, 0, 0, kPlayOther},
    {"SetSequenceRate", "sequence: Other, rate: 150", "", [](auto& t) { return t.Other().PlaybackRate(); }, 1, 100, 1},
    {"SkipSequence", "sequence: Other", "", OtherTime, 0, 10, 10},
    {"StopAndSkipSequence", "sequence: Other, skipTime: 3", "", [](auto& t) { return t.Other().RunningTime(); }, 0, 3,
     3, kPlayOther},
    {"SendMessage", "message: Hear, to: Actor", "Ear: {}", Heard, 0, 1, 1},
    {"SendMessageBool", "send: Hear, value: true", "Ear: {}", Heard, 0, 1, 1},
    {"SendMessageFloat", "send: Hear, value: 0.5", "Ear: {}", Heard, 0, 0.5f, 0.5f},
    {"SendMessageInt", "message: Hear, value: 5, extraObjectPaths: [Nobody, Actor]", "Ear: {}", Heard, 0, 5, 5},
    {"SendMessageString", "send: Hear, value: four", "Ear: {}", Heard, 0, 4, 4},
    {"SpawnPrefab", "prefab: Guest", "", Guests, 0, 1, 1},
    {"TimeScale", "for: 2, curve: [[0, 1], [1, 0]]", "", [](auto&) { return Time::Scale(); }, 1, 0.5f, 1},
    {"LoadLevelAdditive", "levelName: Annex", "", Guests, 0, 1, 1},
    {"LoadLevel", "levelName: Annex", "", [](auto&) { return Scenes::IsLoading(); }, 0, 1, 1},

    {"AttachToParent", "parent: Mark", "position: [1, 0, 0]", Adopted, 1, 11, 1},
    {"ParentAndReset", "parent: Mark, child: Actor", "position: [1, 0, 0]", Adopted, 1, 14, 1},
    {"LookAtObject", "target: Mark, for: 4", "rotation: [0, 10, 0]", Yaw, 10, 50, 10},
    {"MatchOrientation", "target: Mark, for: 1", "position: [2, 0, 0]", [](auto& t) { return t.X() + Yaw(t); }, 2, 48,
     2},
    {"Rotate", "", "rotation: [0, 10, 0]", Yaw, 10, 55, 10},
    {"WarpToObject", "target: Mark", "position: [1, 0, 0]", [](auto& t) { return t.X() + Yaw(t); }, 1, 4, 1},

    {"StartRecording", "", "", Recorders, 0, 1, 1},
    {"StopRecording", "", "", Recorders, 1, 0, 0, "{at: 0.25, do: StartRecording},"},
    {"DebugMessage", "message: Here", "",
     [](auto&) {
         // The probe empties the captured log and starts a new capture, so it gives 1 only for
         // text logged since the probe before it. The restart is also needed because the fixture
         // ends a capture in its destructor.
         const bool logged = testing::internal::GetCapturedStderr().find("Here") != std::string::npos;
         testing::internal::CaptureStderr();
         return logged;
     },
     0, 1, 0},
};

class EachEventTest : public EventsTest, public testing::WithParamInterface<EventCase> {
protected:
    // Printing the log is switched on for the DebugMessage row, whose probe reads it. The capture
    // is opened for all rows, because the destructor expects one to be open.
    EachEventTest() : EventsTest(true) { testing::internal::CaptureStderr(); }
    // Google Test allows one stderr capture at a time, so this one is ended before the next test
    // opens its own.
    ~EachEventTest() override { testing::internal::GetCapturedStderr(); }

    // With a time of 0, a setUp event at 0.25 comes later than the event under test, not before
    // it.
    void StageAt(float time) {
        const EventCase& test = GetParam();
        StageEvent(Concat(test.setUp, "{at: ", time, ", do: ", test.kind, ", ", test.fields, "}"), test.actorBody);
    }
    void Expect(float value) { EXPECT_NEAR(GetParam().probe(*this), value, 0.01f) << "at " << sequence->RunningTime(); }
};

TEST_P(EachEventTest, ActsAndIsUndone) {
    StageAt(1);
    PlayTo(0.5f);
    Expect(GetParam().before);
    PlayTo(1.5f);
    Expect(GetParam().fired);
    // Going back to 0.5 s passes the event in reverse, which is what undoes it.
    sequence->SetRunningTime(0.5f);
    Expect(GetParam().undone);
}

// Directors stop a sequence before they play it, which reaches the events at time 0. Some kinds start from a value
// of their own: the volume, a switch that is off, a clear colour, the animator's zeros, full time and rate, the origin
// with no turn, the scene's root.
TEST_P(EachEventTest, RestoresOnlyWhatItSavedOrStartsFrom) {
    // Kinds found here are expected to write a value of their own on a stop with nothing saved;
    // for the others the number read before the stop has to be unchanged.
    const std::map<std::string_view, float> startsFrom = {{"SetAnimatorBool", 0},
                                                          {"SetAnimatorFloat", 0},
                                                          {"SetAnimatorInteger", 0},
                                                          {"SetAnimatorLayerWeight", 0},
                                                          {"SetAnimatorSpeed", 0},
                                                          {"ToggleApplyRootMotion", 0},
                                                          {"ToggleStabilizeFeet", 0},
                                                          {"FadeAudio", 1},
                                                          {"SetAmbientLight", 0},
                                                          {"SetSequenceRate", 1},
                                                          {"TimeScale", 1},
                                                          {"ToggleComponent", 0},
                                                          {"ToggleObject", 0},
                                                          {"ChangeColor", 0},
                                                          {"ToggleMeshRenderer", 0},
                                                          {"ParentAndReset", 0},
                                                          {"LookAtObject", 0},
                                                          {"MatchOrientation", 0},
                                                          {"Rotate", 0}};
    StageAt(0);
    // Moves the value off 1, so that the 1 written by the stop is a change the test can see.
    if (GetParam().kind == std::string_view("SetSequenceRate")) Other().SetPlaybackRate(50);
    if (GetParam().kind == std::string_view("TimeScale")) Time::SetScale(0.5f);
    const auto start = startsFrom.find(GetParam().kind);
    const float before = GetParam().probe(*this);
    sequence->Stop();
    Expect(start != startsFrom.end() ? start->second : before);
}

INSTANTIATE_TEST_SUITE_P(, EachEventTest, testing::ValuesIn(kEventCases), testing::PrintToStringParamName());

TEST_F(EventsTest, WhatAnEventSavedIsGivenBackAtEveryUndoButATexture) {
    // Used for rows with no entry in disturbed, whose probes read the actor's place or turn.
    const auto moveAway = [](EventsTest& t) { t.actor->SetPosition({5, 0, 0}), t.actor->SetRotation({}); };
    const std::set<std::string_view> repeated = {
        "SetAnimatorBool",    "SetAnimatorFloat",      "SetAnimatorInteger",  "SetAnimatorLayerWeight",
        "SetAnimatorSpeed",   "ToggleApplyRootMotion", "ToggleStabilizeFeet", "FadeAudio",
        "DissolveTransition", "SetCullingMask",        "SetAmbientLight",     "SetSequenceRate",
        "TimeScale",          "ToggleComponent",       "ToggleObject",        "ChangeColor",
        "ChangeTexture",      "ToggleMeshRenderer",    "ApplyForce",          "AttachToParent",
        "ParentAndReset",     "LookAtObject",          "MatchOrientation",    "Rotate",
        "WarpToObject"};
    const auto parameter = [](EventsTest& t) { t.Its<Animator>().Parameter("q") = 9.f; };
    // Each entry moves what the row's probe reads away from the undone value, so that the second
    // undo has something to put right.
    const std::map<std::string_view, std::function<void(EventsTest&)>> disturbed = {
        {"SetAnimatorBool", [](EventsTest& t) { t.Its<Animator>().Parameter("q") = true; }},
        {"SetAnimatorFloat", parameter},
        {"SetAnimatorInteger", [](EventsTest& t) { t.Its<Animator>().Parameter("q") = 9; }},
        {"SetAnimatorLayerWeight", [](EventsTest& t) { t.Its<Animator>().LayerWeight(0) = 0.75f; }},
        {"SetAnimatorSpeed", [](EventsTest& t) { t.Its<Animator>().speed = 7; }},
        {"ToggleApplyRootMotion", [](EventsTest& t) { t.Its<Animator>().applyRootMotion = true; }},
        {"ToggleStabilizeFeet", [](EventsTest& t) { t.Its<Animator>().stabilizeFeet = true; }},
        {"FadeAudio", [](EventsTest& t) { t.Its<AudioSource>().volume = 0.3f; }},
        {"DissolveTransition", [](EventsTest& t) { t.Child("Red")->Get<Camera>()->SetEnabled(false); }},
        {"SetCullingMask", [](EventsTest& t) { t.Its<Camera>().cullingMask.bits = 64; }},
        {"SetAmbientLight", [](EventsTest&) { Shared<FrameEffects>().ambientLight = kBlack; }},
        {"SetSequenceRate", [](EventsTest& t) { t.Other().SetPlaybackRate(50); }},
        {"TimeScale", [](EventsTest&) { Time::SetScale(0.3f); }},
        {"ToggleComponent", [](EventsTest& t) { t.Its<Ear>().SetEnabled(false); }},
        {"ToggleObject", [](EventsTest& t) { t.actor->SetActive(false); }},
        {"ChangeColor", [](EventsTest& t) { t.Its<Sprite>().color.r = 0.5f; }},
        {"ChangeTexture", [](EventsTest& t) { t.Its<Sprite>().SetSprite(sprite::Glow); }},
        {"ToggleMeshRenderer", [](EventsTest& t) { t.Its<Sprite>().SetEnabled(false); }},
        {"AttachToParent", [](EventsTest& t) { t.actor->SetParent(t.Child("Mark")); }},
        {"ParentAndReset", [](EventsTest& t) { t.actor->SetParent(t.Child("Mark")); }}};
    for (const EventCase& test : kEventCases) {
        if (!repeated.contains(test.kind)) continue;
        StageEvent(Concat(test.setUp, "{at: 1, do: ", test.kind, ", ", test.fields, "}"), test.actorBody);
        PlayTo(1.5f);
        sequence->SetRunningTime(0.5f);
        const auto disturb = disturbed.find(test.kind);
        disturb != disturbed.end() ? disturb->second(*this) : moveAway(*this);
        const float left = test.probe(*this);
        // No kind in repeated has a setUp event, so the first event found is the one under test.
        FindAll<SequenceEventBase>()[0]->Undo();
        // A texture's saved value is used up by the first undo, so the second leaves what the
        // disturbance put there.
        const bool forgets = std::string_view(test.kind) == "ChangeTexture";
        EXPECT_NEAR(test.probe(*this), forgets ? left : test.undone, 0.01f) << test.kind;
    }
}

TEST_F(EventsTest, AComponentToggleLeavesWhatIsNoBehaviourAlone) {
    for (const char* kind : {"BoxCollider", "Sprite", "Rigidbody", "CharacterController"}) {
        StageEvent(Concat("{at: 1, do: ToggleComponent, component: ", kind, "}"), Concat(kind, ": {}"));
        PlayTo(1.5f);
        // For an Ear the same event switches the component off; these four kinds stay on.
        EXPECT_TRUE(actor->GetByClassName(kind)->IsEnabled()) << kind;
    }
}

TEST_F(EventsTest, EveryEventOfTheCatalogHasACase) {
    std::set<std::string_view> listed, tested;
    for (const SequenceEventInfo& event : EventCatalog()) listed.insert(event.kind);
    for (const EventCase& test : kEventCases) tested.insert(test.kind);
    // Compared both ways: a catalogue entry without a row fails, and so does a row for a kind the
    // catalogue does not list.
    EXPECT_EQ(listed, tested);
}

TEST_F(EventsTest, AStopTakesChangesBackLatestFirst) {
    StageEvent("{at: 0, do: ChangeColor, value: [0.5, 0, 0]}, {at: 1, do: ChangeColor, value: [0.2, 0, 0]}",
               "Sprite: {}");
    for (const float time : {0.f, 0.f, 2.f, 2.f}) PlayTo(time);
    // The event at 1 s saved the 0.5 red of the one at 0, which had saved white. Undone in firing
    // order, the later event would write 0.5 last.
    sequence->Stop();
    EXPECT_EQ(Its<Sprite>().color, kWhite);
}

TEST_F(EventsTest, AWrittenValueChoosesTheKindOfMessage) {
    const std::pair<const char*, float> cases[] = {
        {"", 1}, {"value: 3", 3}, {"value: 2.5", 2.5f}, {"value: false", 0}, {"value: ab", 2}};
    for (const auto& [value, heard] : cases) {
        // The second event has no do, so its kind comes from the way the value is written. The
        // SendMessage before it names no receiver, so the number heard is from the second event.
        StageEvent(Concat("{at: 1, do: SendMessage, message: Hear}, {at: 1, send: Hear, ", value, "}"), "Ear: {}");
        // Starts at -1 because false is heard as 0, the value a new Ear has.
        Its<Ear>().heard = -1;
        PlayTo(1);
        EXPECT_EQ(Heard(*this), heard) << value;
    }
}

TEST_F(EventsTest, ALevelItLoadsIsFirstDrawnTheStepAfterItFires) {
    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"LoadLevelAdditive", [] { return static_cast<bool>(Find(ObjectName("Guest"))); }},
        {"LoadLevel", [] { return Scenes::Current() == SceneName("Annex"); }}};
    for (const auto& [kind, loaded] : loads) {
        // The message fires at the same time as the load and so marks the step in which both ran.
        StageEvent(Concat("{at: 0.05, do: ", kind,
                          ", levelName: Annex}, {at: 0.05, do: SendMessage, message: Hear, to: Actor}"),
                   "Ear: {}");
        sequence->Play();
        // The actor is tested first because a loaded level may have taken it away, and Heard reads
        // its Ear.
        ASSERT_TRUE(WaitUntil([&] { return !actor || Heard(*this) == 1; }, 1)) << kind;
        EXPECT_FALSE(loaded()) << kind << " is drawn in the step that fired it";
        Step();
        EXPECT_TRUE(loaded()) << kind;
    }
}

TEST_F(EventsTest, ReportsWhatItCannotDo) {
    const std::pair<const char*, const char*> cases[] = {
        {"do: LoadLevel", "no level is set"},
        {"do: LoadLevel, levelIndex: 999", "no level has that index"},
        {"do: LoadLevel, levelName: Annex, levelIndex: -2", "no scene"},
        {"do: WarpToObject", "Actor cannot warp: no target"},
        {"do: DissolveTransition, source: Red", "two cameras"},
        {"send: Hear", "answers Hear"}};
    for (const auto& [event, fault] : cases) {
        StageEvent(Concat("{at: 1, ", event, "}"));
        PlayTo(2);
        EXPECT_EQ(TakeErrors(fault), 1) << event;
    }
}

TEST_F(EventsTest, AnAnimatorValueFoundWhileHeldIsWhatAScrubBackGives) {
    StageEvent("{at: 1, do: SetAnimatorFloat, parameter: q, value: 0.5, for: 2}", kAnimator);
    PlayTo(1.25f);
    // Changed from outside while the event holds the parameter. The next processing saves this 4
    // before it writes 0.5 again, so going back gives 4 and not the 2 from the start.
    Its<Animator>().Parameter("q") = 4.f;
    PlayTo(1.5f);
    sequence->SetRunningTime(0.5f);
    EXPECT_EQ(Parameter(*this), 4);
}

TEST_F(EventsTest, AnAnimatorEventGivesItsSavedValueBackAtEveryUndoAndAtAStopAfterOne) {
    StageEvent("{at: 1, do: SetAnimatorSpeed}", kAnimator);
    PlayTo(1.5f);
    sequence->SetRunningTime(0.5f);
    EXPECT_EQ(Its<Animator>().speed, 3);
    SequenceEventBase& event = *FindAll<SequenceEventBase>()[0];
    // The speed is changed by hand before each further undo or stop, so 3 can only come from the
    // value the event still keeps.
    Its<Animator>().speed = 7;
    event.Undo();
    EXPECT_EQ(Its<Animator>().speed, 3) << "a second undo";
    Its<Animator>().speed = 7;
    event.Stop();
    EXPECT_EQ(Its<Animator>().speed, 3) << "a stop after an undo";
}

TEST_F(EventsTest, AnAnimatorEventWithNoParameterOrLayerWritesNothingWhenUndoneBeforeItFires) {
    StageEvent("{at: 1, do: SetAnimatorLayerWeight}, {at: 1, do: SetAnimatorFloat, value: 3}", kAnimator);
    // Neither event has fired, and one lacks its layer and the other its parameter, so there is
    // nothing they could give back.
    for (const auto& event : FindAll<SequenceEventBase>()) EXPECT_NO_THROW(event->Undo()) << event->ClassName();
    EXPECT_EQ(Its<Animator>().LayerWeight(0), 1);
}

TEST_F(EventsTest, ABlendLoopsItsNextClipThoughThePlayerTakesItOnlyAsItIsProcessed) {
    AddContent("clips", "Shared: {tracks: {position.x: [[0, 0], [2, 4]]}}");
    StageEvent("{at: 1, do: BlendAnimation, clip: A, nextClip: Shared, blendTime: 0.2}", kClips);
    // The next clip is fetched in processing, not at the fire, so the sequence has to go past 1 s
    // before its state can be read.
    PlayTo(1.5f);
    TakeErrors("added the clip Shared");
    EXPECT_EQ(Its<Animation>().State(ClipName::From("Shared")).wrapMode, WrapMode::Loop);
}

TEST_F(EventsTest, ASharedClipThatThePlayerLacksIsAddedWithAnError) {
    AddContent("clips", "Shared: {tracks: {position.x: [[0, 0], [2, 4]]}}");
    for (const char* event : {"PlayAnimation, clip: Shared", "PlayAdvancedAnimation, clip: Shared",
                              "BlendAnimation, clip: A, nextClip: Shared"}) {
        StageEvent(Concat("{at: 1, do: ", event, "}"), kClips);
        PlayTo(1.25f);
        // Played on in a second move, so that further processing shows the clip is added, and
        // reported, once only.
        PlayTo(1.5f);
        EXPECT_EQ(TakeErrors("added the clip Shared"), 1) << event;
    }
}

TEST_F(EventsTest, AClipEventPlaysNoBoneFigureAndGivesItAnAnimationWhenProcessed) {
    // The figure has a bone clip called Nod and the shared clips have one too, so the test shows
    // which of the two the events take.
    AddContent("figures",
               "Crane: {bones: {post: {}}, parts: {post: Disc}, clips: {Nod: {keys: [0 post.x=0, 1 post.x=40]}}}");
    AddContent("clips", "Nod: {tracks: {position.x: [[0, 0], [2, 4]]}}");
    for (const char* event :
         {"PlayAnimation, clip: Nod", "PlayAdvancedAnimation, clip: Nod", "BlendAnimation, clip: Nod, nextClip: Nod"}) {
        StageEvent(Concat("{at: 1, do: ", event, "}"), "Figure: {figure: Crane}, BoneAnimation: {}");
        // Stopping on the event's own time shows the fire alone; the added Animation and its two
        // errors come with the processing by 1.5 s.
        PlayTo(1);
        EXPECT_FALSE(Its<BoneAnimation>().IsPlaying()) << event;
        EXPECT_FALSE(actor->Get<Animation>()) << event;
        PlayTo(1.5f);
        EXPECT_FALSE(Its<BoneAnimation>().IsPlaying()) << event;
        EXPECT_TRUE(actor->Get<Animation>()) << event;
        EXPECT_EQ(TakeErrors("the clip Nod needed an Animation on Actor, so one was added"), 1) << event;
        EXPECT_EQ(TakeErrors("added the clip Nod"), 1) << event;
    }
}

TEST_F(EventsTest, AClipThatThePlayerCannotFindHoldsUpNothingElseAtTheFire) {
    // The blend logs nothing here because its missing clip is the next one, which it does not ask
    // for until it is processed; clip A starts regardless.
    const struct {
        const char* event;
        int errors;
        bool playsA;
    } cases[] = {{"PlayAnimation, clip: Missing", 1, false},
                 {"PlayAdvancedAnimation, clip: Missing", 1, false},
                 {"BlendAnimation, clip: A, nextClip: Missing", 0, true}};
    for (const auto& [event, errors, playsA] : cases) {
        StageEvent(Concat("{at: 1, do: ", event, "}"), kClips);
        PlayTo(1);
        EXPECT_EQ(TakeErrors("no clip 'Missing'"), errors) << event;
        EXPECT_EQ(Its<Animation>().IsPlaying(ClipName::From("A")), playsA) << event;
    }
}

TEST_F(EventsTest, AFadingEventTakesItsDurationFromItsCurveWhenItIsDrawnWhilePlaying) {
    for (const char* event : {"FadeScreen", "DisplayImage, image: Solid"}) {
        // The 2 comes from the for field. It gives way to the length of the default curve, 4, once
        // the event is drawn by a playing sequence, even before it fires; a step while paused
        // leaves it.
        StageEvent(Concat("{at: 1, for: 2, do: ", event, "}"));
        const SequenceEventBase& fading = *FindAll<SequenceEventBase>()[0];
        EXPECT_EQ(fading.duration, 2) << event;
        PlayTo(0.5f);
        sequence->Pause();
        Step();
        EXPECT_EQ(fading.duration, 2) << event;
        sequence->Play();
        Settle(1);
        EXPECT_EQ(fading.duration, 4) << event;
    }
}

TEST_F(EventsTest, ADissolveWhoseCameraIsGoneGoesNoFurther) {
    StageEvent("{at: 1, for: 2, do: DissolveTransition, source: Red, destination: Blue}");
    PlayTo(1.5f);
    Settle(1);
    EXPECT_TRUE(Shared<FrameEffects>().CurrentDissolve());
    // The destination is destroyed partway through. The dissolve ends with the playing that
    // follows, and the source camera is not switched on again.
    Child("Blue")->Destroy();
    Settle(1);
    PlayTo(2);
    Settle(1);
    EXPECT_FALSE(Shared<FrameEffects>().CurrentDissolve());
    EXPECT_FALSE(Child("Red")->Get<Camera>()->IsEnabled());
}

TEST_F(EventsTest, AnUndoneTextureStaysOnAnObjectThatHadNone) {
    StageEvent("{at: 1, do: ChangeTexture, value: Glow}", "Sprite: {}");
    PlayTo(1.5f);
    // The sprite was empty when the event fired, so there is no texture to go back to.
    sequence->SetRunningTime(0.5f);
    EXPECT_EQ(Its<Sprite>().GetSprite(), sprite::Glow);
}

TEST_F(EventsTest, WarningsNameWhatIsMissing) {
    settings.printLog = true;
    Relaunch();
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"do: SendMessage, message: Hear", {"nobody to send Hear to"}},
        // Once as it fires, and in other words as it blends.
        {"do: MatchOrientation, for: 1", {"no target is set", "has no target to blend onto"}}};
    for (const auto& [event, warnings] : cases) {
        StageEvent(Concat("{at: 1, ", event, "}"));
        testing::internal::CaptureStderr();
        PlayTo(1.5f);
        const std::string log = testing::internal::GetCapturedStderr();
        for (const char* warning : warnings) EXPECT_NE(log.find(warning), std::string::npos) << warning;
    }
}

TEST_F(EventsTest, AControlWithoutASequenceSaysWhatItWouldHaveDoneAndNamesItsObject) {
    settings.printLog = true;
    Relaunch();
    const std::pair<const char*, const char*> cases[] = {
        {"PauseSequence", "Pause Sequence has no sequence to pause: "},
        {"PlaySequence", "Play Sequence has no sequence to play: "},
        {"SetSequenceRate", "Set Sequence Playback Rate has no sequence to set: "},
        {"SkipSequence", "Skip Sequence has no sequence to skip: "},
        {"StopSequence", "Stop Sequence has no sequence to stop: "},
        {"StopAndSkipSequence", "Stop Sequence has no sequence to stop: "}};
    for (const auto& [event, words] : cases) {
        StageEvent(Concat("{at: 1, do: ", event, "}"));
        const std::string name = Concat(FindAll<SequenceEventBase>()[0]->Object()->GetName());
        testing::internal::CaptureStderr();
        PlayTo(2);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(Concat(words, name)), std::string::npos) << event;
    }
}

TEST_F(EventsTest, AnAnimatorThatHasGoneIsNotMissedByAnUndo) {
    settings.printLog = true;
    Relaunch();
    for (const char* event : {"SetAnimatorBool, parameter: q", "SetAnimatorSpeed"}) {
        StageEvent(Concat("{at: 1, do: ", event, "}"), kAnimator);
        PlayTo(2);
        // Removed after the event has fired, so the stop finds no animator to give the value back
        // to.
        Its<Animator>().Remove();
        Step();
        testing::internal::CaptureStderr();
        sequence->Stop();
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("no animator"), std::string::npos) << event;
    }
}

TEST_F(EventsTest, AMaskGoesBackToTheCameraItWasTakenFrom) {
    StageEvent("{at: 1, do: SetCullingMask, value: [3]}", "Camera: {cullingMask: [1]}");
    Camera& red = *Child("Red")->Get<Camera>();
    const auto redMask = red.cullingMask.bits;
    PlayTo(1.5f);
    // Points the container at another camera between the fire and the undo. The saved mask, layer
    // 1 and so bits 2, has to go to the actor's camera, and Red's has to stay as it was.
    sequence->TimelineContainers()[0]->SetAffectedObject(Child("Red"));
    sequence->SetRunningTime(0.5f);
    EXPECT_EQ(Its<Camera>().cullingMask.bits, 2);
    EXPECT_EQ(red.cullingMask.bits, redMask);
}

TEST_F(EventsTest, AMissingRendererIsReportedAtFireAndAtUndo) {
    settings.printLog = true;
    Relaunch();
    StageEvent("{at: 1, do: ToggleMeshRenderer}");
    testing::internal::CaptureStderr();
    PlayTo(1.5f);
    sequence->SetRunningTime(0.5f);
    const std::string log = testing::internal::GetCapturedStderr();
    int reports = 0;
    for (auto at = log.find("has no renderer"); at != std::string::npos; at = log.find("has no renderer", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2);
}

TEST_F(EventsTest, AClipThatPlaysAlreadyStillTakesItsLayerOver) {
    StageEvent("{at: 1, do: PlayAnimation, clip: A, wrap: loop}", kClips);
    const ClipName wanted = ClipName::From("A"), other = ClipName::From("B");
    // Clip A still plays while it fades out under B, so the event cannot leave it at seeing that A
    // is playing; it has to take the layer back from B.
    Its<ClipPlayer>().Play(wanted);
    Its<ClipPlayer>().CrossFade(other);
    PlayTo(1);
    EXPECT_TRUE(Its<ClipPlayer>().IsPlaying(wanted));
    EXPECT_FALSE(Its<ClipPlayer>().IsPlaying(other));
}

TEST_F(EventsTest, AClipEventSetsTheWrapModeOfThePlayersEveryClip) {
    for (const char* event : {"PlayAnimation, clip: A, wrap: loop", "PlayAdvancedAnimation, clip: A, wrap: loop",
                              "BlendAnimation, clip: A, nextClip: A"}) {
        StageEvent(Concat("{at: 1, do: ", event, "}"), kClips);
        PlayTo(1.5f);
        // B is not named by the event, yet it gets the mode too; the blend sets a loop without
        // being told to.
        EXPECT_EQ(Its<Animation>().State(ClipName::From("B")).wrapMode, WrapMode::Loop) << event;
    }
}

TEST_F(EventsTest, AClipPlayedWithoutAWrapModeKeepsItsOwn) {
    StageEvent("{at: 1, do: PlayAdvancedAnimation, clip: L}",
               "Animation: {clips: {L: {wrap: loop, tracks: {position.x: [[0, 0], [1, 4]]}}}}");
    // By 2.5 s the event has run for 1.5 s, past the end of the 1 s clip, so the clip still plays
    // only if its own loop mode was kept.
    PlayTo(2.5f);
    Settle(30);
    EXPECT_TRUE(Its<ClipPlayer>().IsPlaying(ClipName::From("L")));
}

TEST_F(EventsTest, AnObjectThatComesLateLeavesAFadeShowing) {
    // The second container's object does not exist at first. It appears while the fade is full,
    // since the curve reaches 1 at 2 s, and its own fade, due at 9 s, must not clear the one on
    // screen.
    Stage(
        "Actor: {events: [{at: 1, do: FadeScreen, curve: [[0, 0], [1, 1]]}]},"
        "/Guest: {events: [{at: 9, do: FadeScreen}]}");
    PlayTo(0.5f);
    Settle(1);
    PlayTo(3);
    GameObject::Create("Guest");
    PlayTo(4);
    EXPECT_EQ(RedSeen(*this), 0);
}

TEST_F(EventsTest, ASoundKeepsStepWithItsSequence) {
    StageEvent("{at: 1, do: PlayAudio, clip: Drone}");
    // A jump forward over the start of the sound does not start it; playing on does, at 2.5 - 1 =
    // 1.5 s into the clip.
    sequence->SetRunningTime(2);
    EXPECT_FALSE(Sounds(*this));
    PlayTo(2.5f);
    EXPECT_NEAR(Its<AudioSource>().PlaybackTime(), 1.5f, 0.01f);
    sequence->Pause();
    EXPECT_FALSE(Sounds(*this));
    sequence->SetRunningTime(3);
    sequence->Play();
    EXPECT_TRUE(Sounds(*this));
    EXPECT_NEAR(Its<AudioSource>().PlaybackTime(), 2, 0.01f);
    // The drone lasts 3 s and so ends at 4 s on the sequence's clock.
    PlayTo(5);
    EXPECT_FALSE(Sounds(*this));
}

TEST_F(EventsTest, TextIsTypedByWholeLettersAndHiddenDuringAPause) {
    // At 0.1 s a letter, 0.25 s shows two letters and 0.65 s all six. The ñ takes two bytes in
    // UTF-8, so a cut by bytes would split it.
    StageEvent("{at: 1, for: 2, do: PrintText, text: añejos, secondsPerCharacter: 0.1}");
    const auto shown = [this] {
        Settle(1);
        DrawList list;
        BuildDrawList(list);
        return list.quads.empty() ? "" : list.quads.back().picture->source;
    };
    for (const auto& [time, text] : {std::pair(1.f, ""), {1.25f, "añ"}, {1.65f, "añejos"}}) {
        PlayTo(time);
        EXPECT_EQ(shown(), text);
    }
    sequence->Pause();
    EXPECT_EQ(shown(), "");
}

TEST_F(EventsTest, AnInstantTextShowsNothingInTheSecondBeforeItFires) {
    StageEvent("{at: 1, do: PrintText, text: abc, secondsPerCharacter: 0.1}");
    // Half a second before the event its elapsed time is -0.5 s, which must not count as a time to
    // draw.
    PlayTo(0.5f);
    Settle(1);
    DrawList list;
    BuildDrawList(list);
    EXPECT_TRUE(list.quads.empty());
}

}  // namespace
}  // namespace cinder
