/*
 * Builds a small scene with one sequence and checks that tapping, sliding, waiting and entering a
 * zone move that sequence as they should. The fixture names the sequence Show and adds a camera,
 * and the controls made afterwards refer to the sequence by that name. The tests then tap and
 * step, and read both the sequence and the widgets. The last test needs no scene and checks small
 * helpers for files, unsupported calls and callbacks.
 */
#include <fstream>

#include "kits/sequencer/platform_shims.h"
#include "kits/sequencer/sequence_fixture.h"
#include "platform/engine/files.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_controls.h"

namespace cinder {
namespace {

class ControlsTest : public SequenceTest {
protected:
    ControlsTest() {
        Stage("");
        set->SetName(ObjectName("Show"));
        Make("{position: [0, 0, -9], Camera: {orthographic: true, orthographicSize: 320, depth: 1}}");
    }

    // Each call goes 70 lower than the last, which leaves 20 between controls 50 high, so a tap on
    // one does not land on its neighbour. The Label child gives the toggle a text to write to.
    Ref<GameObject> Control(const std::string& script, const std::string& widget = "UiButton") {
        y -= 70;
        return Make(Concat("{position: [0, ", y, ", 0], Sprite: {sprite: Solid, width: 400, height: 50}, UiItem: {}, ",
                           widget, ": {}, ", script, ": {sequence: Show}, children: {Label: {TextMesh: {}}}}"));
    }

    int y = 300;
};

TEST_F(ControlsTest, ButtonsWorkTheSequenceAndAreEnabledWhenThatMakesSense) {
    // These values index buttons and also the digits of enabled, so the three orders must stay the
    // same.
    enum { Play, Pause, Replay, Skip, Stop };
    const Ref<GameObject> buttons[] = {Control("PlayButton"), Control("PauseButton"), Control("ReplayButton"),
                                       Control("SkipButton"), Control("StopButton")};
    Step();
    // Each row starts where the row before it ended. In 10010 Play and Skip are enabled; tapping
    // the disabled Pause first changes nothing, and Play then gives 01011: Pause, Skip and Stop.
    const struct {
        int pressed;
        const char* enabled;
        bool playing;
    } cases[] = {{Pause, "10010", false}, {Play, "01011", true},   {Pause, "10011", false}, {Play, "01011", true},
                 {Skip, "10101", false},  {Replay, "01011", true}, {Stop, "10010", false}};
    for (const auto& test : cases) {
        Tap(buttons[test.pressed]);
        Step(2);
        std::string enabled;
        for (const auto& button : buttons) enabled += button->Get<UiButton>()->IsInteractable() ? '1' : '0';
        EXPECT_EQ(enabled, test.enabled) << "case " << &test - cases;
        EXPECT_EQ(sequence->IsPlaying(), test.playing) << "case " << &test - cases;
    }
    buttons[Replay]->Send(Message("RefreshAndLog"));
    EXPECT_TRUE(buttons[Replay]->Get<UiButton>()->IsInteractable());
    buttons[Play]->Send(Message("Activate"));
    EXPECT_TRUE(sequence->IsPlaying());
}

TEST_F(ControlsTest, TheSliderScrubsAndFollowsAndTheToggleNamesWhatItWillDo) {
    const auto slider = Control("SequenceTimeSlider", "UiSlider"), toggle = Control("PlayPauseToggleButton");
    Step();
    sequence->SetRunningTime(0.015f);
    Step();
    EXPECT_EQ(sequence->RunningTime(), 0.015f / 10 * 10) << "following the time, the slider sets it as it reads";
    // The slider is 400 wide and its centre means 5 s of 10, so 100 to the left is a quarter less:
    // 2.5 s.
    Tap(PixelOf(slider) - Vector2{100, 0});
    EXPECT_NEAR(sequence->RunningTime(), 2.5f, 0.01f);
    EXPECT_EQ(toggle->GetInChildren<TextMesh>()->Text(), "Play");
    Tap(toggle);
    Wait(2.5f);
    EXPECT_NEAR(slider->Get<UiSlider>()->GetValue(), 0.5f, 0.01f);
    EXPECT_EQ(toggle->GetInChildren<TextMesh>()->Text(), "Pause");

    Make("{PlayButton: {}}");
    Make("{UiItem: {}, UiButton: {}, PlayPauseToggleButton: {}}");
    Make("{UiItem: {}, SequenceTimeSlider: {sequence: Show}}");
    Make("{ReplayButton: {}}");
    Step(2);
    // The replay button and the toggle speak with the play button's texts.
    EXPECT_EQ(TakeErrors("PlayButton on"), 3);
    EXPECT_EQ(TakeErrors("has no button") + TakeErrors("has no sequence") + TakeErrors("has no slider"), 1);
    EXPECT_EQ(TakeErrors("used an empty reference"), 4) << "the toggle and the slider, at each step";
}

TEST_F(ControlsTest, ADelayPlaysOnce) {
    Make("{SequencePlayOnDelay: {sequence: Show}}");
    Step(60);
    EXPECT_FALSE(sequence->IsPlaying());
    Step();
    EXPECT_TRUE(sequence->IsPlaying());
    sequence->Stop();
    // Ninety steps are more than the 61 the first start took, so a delay that ran again would
    // show.
    Step(90);
    EXPECT_FALSE(sequence->IsPlaying());
}

TEST_F(ControlsTest, ATriggerPlaysOnlyForWhomItIsMeant) {
    const struct {
        const char *visitor, *fields;
        bool plays;
    } cases[] = {{"tag: PlayerTag", "playForPlayer: true", true},
                 {"tag: PlayerTag", "playForMainCamera: true, triggerObject: Mark", false},
                 {"tag: MainCameraTag", "playForMainCamera: true", true},
                 {"name: Cat", "triggerObject: Cat", true}};
    for (const auto& test : cases) {
        // Visitor and zone are both made without a position, so they overlap from the start and
        // nothing has to move.
        const auto visitor = Make(Concat("{SphereCollider: {}, ", test.visitor, "}"));
        const auto zone = Make(
            Concat("{BoxCollider: {isTrigger: true}, SequencePlayOnTrigger: {sequence: Show, ", test.fields, "}}"));
        Step(2);
        EXPECT_EQ(sequence->IsPlaying(), test.plays) << test.fields;
        // With the pair gone before the stop, the old zone cannot start the sequence during the
        // next case.
        visitor->Destroy();
        zone->Destroy();
        Step();
        sequence->Stop();
    }
}

TEST(PlatformShims, AnswerAsLittleAsTheyMay) {
    const TemporaryFolder folder;
    const std::string file = folder.Path() + "/here.txt";
    // The temporary stream closes at the end of this statement, so the file is on disk before it
    // is looked for.
    std::ofstream(file) << "x";
    for (const auto& [path, exists] : std::initializer_list<std::pair<std::string, bool>>{
             {file, true}, {folder.Path(), false}, {folder.Path() + "/gone", false}, {"", false}, {"  ", false}})
        EXPECT_EQ(FileExistsShim(path), exists) << '"' << path << '"';

    const PlatformStub stub;
    EXPECT_FALSE(stub.IsAvailable());
    try {
        stub.Unsupported();
        ADD_FAILURE() << "it did not throw";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), PlatformStub::kUnsupportedOperationMessage);
    }

    ActionRunner runner;
    runner.Run();
    EXPECT_FALSE(runner.IsRunning());
    int runs = 0;
    runner.action = [&runs] { ++runs; };
    runner.Run();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace cinder
