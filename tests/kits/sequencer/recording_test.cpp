/*
 * Captures stepped frames as numbered PNG files and loads them back, then checks the settings and
 * presets behind a capture. A recording begins either from a timeline event, which takes its rate
 * and folder from the settings, or from the static calls on SequenceRecorder, which are given them
 * directly. The tests judge it by the files under the save folder, by the frame time and by the
 * recorders left in the scene. Settings and presets are read back through the same preference keys
 * that the tests write.
 */
#include <SDL_image.h>

#include <filesystem>

#include "host/canvas.h"
#include "kits/sequencer/recording/recording_settings.h"
#include "kits/sequencer/recording/sequence_recorder.h"
#include "kits/sequencer/sequence_fixture.h"

namespace cinder {
namespace {

using namespace RecordingSettings;
using RecordingTest = SequenceTest;

TEST_F(RecordingTest, WritesNumberedFramesAndLeavesTheClockAsItSetIt) {
    EnableScreenshots();
    kFrameRateIndex.Set(static_cast<int>(CaptureFrameRate::Fps25));
    kOutputFolder.Set(saveFolder.Path() + "/Recordings");
    // At 25 frames a second a frame lasts 0.04 s and the two events lie 0.09 s apart, which gives
    // files 0 to 2 and no 3.
    Stage("Actor: {events: [{at: 0.01, do: StartRecording}, {at: 0.1, do: StopRecording}]}", "", "playOnStart: true");
    Step(3);
    EXPECT_FLOAT_EQ(Time::Delta(), 1.f / 25);
    Step(5);
    EXPECT_TRUE(FindAll<SequenceRecorder>().empty());
    EXPECT_FLOAT_EQ(Time::Delta(), 1.f / 25) << "the recorder is gone, its rate stays";

    const std::string folder = saveFolder.Path() + "/Recordings/";
    EXPECT_FALSE(std::filesystem::exists(folder + "3.png"));
    for (const char* name : {"0.png", "1.png", "2.png"}) {
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame(IMG_Load((folder + name).c_str()),
                                                                             SDL_FreeSurface);
        ASSERT_TRUE(frame) << name;
        // The upscale setting is untouched here, so its default of 2 doubles the width of the
        // screen.
        EXPECT_EQ(frame->w, 2 * Screen::Width());
        EXPECT_EQ(*static_cast<const Pixel*>(frame->pixels), (Pixel{255, 0, 0, 255}));
    }
}

TEST_F(RecordingTest, AStartOutOfRangeIsClampedAndAnotherGoesOnCountingInTheSameRecorder) {
    EnableScreenshots();
    Stage("");
    // Stopping with nothing running must not create a recorder as a side effect.
    SequenceRecorder::StopRecording();
    EXPECT_TRUE(FindAll<SequenceRecorder>().empty());
    // The rate of 120 is cut to 60 and the upscale of 0 is raised to 1, which is why the frames
    // below are exactly as wide as the screen.
    SequenceRecorder::StartRecording("Takes", 120, 0);
    Step(2);
    EXPECT_FLOAT_EQ(Time::Delta(), 1.f / 60);
    SequenceRecorder::StartRecording("Takes", 30, 1);
    Step(2);
    EXPECT_FLOAT_EQ(Time::Delta(), 1.f / 30);
    EXPECT_EQ(FindAll<SequenceRecorder>().size(), 1u);
    // Two steps under each start give files 0 to 3. The step after EndCapture must add no 4.png,
    // while the frame time stays at 1/30.
    FindAll<SequenceRecorder>()[0]->EndCapture();
    Step();
    EXPECT_FLOAT_EQ(Time::Delta(), 1.f / 30);

    const std::string folder = saveFolder.Path() + "/Takes/";
    EXPECT_FALSE(std::filesystem::exists(folder + "4.png"));
    for (const char* name : {"0.png", "1.png", "2.png", "3.png"}) {
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame(IMG_Load((folder + name).c_str()),
                                                                             SDL_FreeSurface);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->w, Screen::Width());
    }
}

TEST_F(RecordingTest, SettingsHaveDefaultsAndFallbacks) {
    const auto figures = [] {
        return std::vector{CaptureWidth(), CaptureHeight(), CaptureFrameRateValue(), UpscaleFactor()};
    };
    EXPECT_EQ(figures(), (std::vector{960, 540, 60, 2}));
    // The test has not set this key: after the figures are read, the default is already stored.
    EXPECT_TRUE(Preferences::Has(kResolutionIndex.key));
    // Beside the game's content, as for the whole game.
    const std::string besideContent =
        std::filesystem::path(Settings().contentPath).parent_path().string() + "/Recordings";
    EXPECT_EQ(kOutputFolder.Get(), besideContent);
    kResolutionIndex.Set(9);
    kFrameRateIndex.Set(-1);
    kUpscaleIndex.Set(3);
    // The bad resolution index falls back to 960 by 420, not to the default height of 540, and the
    // bad rate index to 60. Upscale index 3 is valid and means 8.
    EXPECT_EQ(figures(), (std::vector{960, 420, 60, 8}));
    kOutputFolder.Set("");
    ValidateOutputFolder();
    EXPECT_EQ(TakeErrors("need a folder"), 1);
    EXPECT_EQ(kOutputFolder.Get(), besideContent);
}

TEST_F(RecordingTest, AStartingEventTakesTheFolderAsSaved) {
    kOutputFolder.Set("");
    Stage("Actor: {events: [{at: 1, do: StartRecording}]}");
    PlayTo(1.5f);
    EXPECT_EQ(TakeErrors("need a folder"), 0);
    EXPECT_EQ(kOutputFolder.Get(), "");
    EXPECT_EQ(FindAll<SequenceRecorder>().size(), 1u);
}

TEST_F(RecordingTest, PresetsSurviveBadRequests) {
    AddPreset({"Default", "a", CaptureUpscale::X4, CaptureFrameRate::Fps24});
    AddPreset({"Default", "b"});
    // The list starts with one "Default", so the two added become "Default copy" and "Default copy
    // copy", the latter at index 2.
    SelectPreset(2);
    EXPECT_EQ(kPresetName.Get(), "Default copy copy");

    const auto presets = Presets();
    // These characters separate presets and their parts in the stored text, so neither a name nor
    // a folder may hold them.
    for (const RecordingPreset& bad : {RecordingPreset{"a;b", "c"}, {"a", "b)"}, {"(a", "b"}, {"a", "|"}})
        EXPECT_THROW(AddPreset(bad), Error);
    EXPECT_THROW(SelectPreset(3), Error);
    Relaunch();
    EXPECT_EQ(Presets(), presets);
    EXPECT_EQ(kSelectedPresetIndex.Get(), 2);

    // Removing index 2 selects the preset before it and applies its values, folder "a" and 24
    // frames a second.
    RemoveSelectedPreset();
    EXPECT_EQ(kOutputFolder.Get(), "a");
    EXPECT_EQ(CaptureFrameRateValue(), 24);
    RemoveSelectedPreset();
    // Only one preset is left by now, and it cannot be removed.
    RemoveSelectedPreset();
    EXPECT_EQ(Presets().size(), 1u);
}

TEST_F(RecordingTest, APresetIsAddedToTheListAsItStands) {
    kPresetList.Set("(A;x;X1;Fps30)(A;y;X8;Fps50)");
    // The stored text is extended, not rewritten: the old entries keep their missing separator,
    // and only the new one gets a bar before it.
    AddPreset({"A", "z"});
    EXPECT_EQ(kPresetList.Get(), "(A;x;X1;Fps30)(A;y;X8;Fps50)|(A copy;z;X2;Fps60)");
}

}  // namespace
}  // namespace cinder
