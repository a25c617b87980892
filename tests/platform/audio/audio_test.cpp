/*
 * Plays sounds from a small table, advances the step clock, and judges the outcome by the handles
 * and by the samples of a mixed step. The fixture adds the table before each test body runs, and
 * Loudness reduces one mixed step to its peak. The lengths and pitches in the table give the
 * numbers that the tests expect.
 */
#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/content/catalog.h"
#include "support/game_test.h"

namespace cinder {
namespace {

constexpr SoundId kBeep{"Beep"}, kTune{"Tune"}, kOtherTune{"OtherTune"};

class AudioTest : public GameTest {
protected:
    AudioTest() {
        AddContent("sounds", R"(
Beep: {maxInstances: 50, layers: [{wave: sine, pitch: A4, time: 0.5, decay: 0}]}
Tune: {category: music, tempo: 240, layers: [{wave: pluck, notes: "C4 - E4 G4"}]}
OtherTune: {extends: Tune, pitch: 2}
)");
    }

    float Loudness() {
        Step(2);
        float peak = 0;
        for (float sample : MixStep()) peak = Max(peak, Abs(sample));
        return peak;
    }
};

TEST_F(AudioTest, ASoundEndsByTheStepClockAndItsHandleThenDoesNothing) {
    const AudioObject first = AudioController::Play(kBeep);
    // Refused although maxInstances is 50, so it is not the instance limit that turns away a
    // repeat within the same step.
    EXPECT_FALSE(AudioController::Play(kBeep));
    Time::SetScale(0);
    Wait(0.45f);
    EXPECT_TRUE(first.IsPlaying());
    Wait(0.1f);
    EXPECT_FALSE(first);

    const AudioObject second = AudioController::Play(kBeep);
    first.FadeOut(0);
    second.FadeOut(0.1f);
    Step(4);
    EXPECT_TRUE(second);
    // A longer fade does not prolong the one under way: the sound still ends about 0.1 s after the
    // first call.
    second.FadeOut(5);
    Step(3);
    EXPECT_FALSE(second);
}

TEST_F(AudioTest, TheMixHasThePitchAndNeverClips) {
    AudioController::Play(kBeep);
    int crossings = 0;
    float last = 0;
    for (int step = 0; step < 15; ++step) {
        Step();
        // Counts upward zero crossings, one per cycle; last outlives the inner loop so that a
        // crossing between two steps counts too.
        for (float sample : MixStep()) crossings += std::exchange(last, sample) < 0 && sample >= 0;
    }
    // A4 is 440 Hz, so 110 cycles fill the 0.25 s of fifteen steps.
    EXPECT_NEAR(crossings, 110, 1);

    const Ref<AudioSource> source = Make("AudioSource: {}")->Get<AudioSource>();
    for (int i = 0; i < 40; ++i) source->PlayOneShot(kBeep);
    EXPECT_LT(Loudness(), 1);
}

TEST_F(AudioTest, MutingSparesMusicWhichLoopsUntilReplaced) {
    const Ref<AudioController> controller =
        Make("AudioController: {categories: [effect, music]}")->Get<AudioController>();
    controller->SetVolumeFlag(true);
    AudioController::Play(kBeep);
    EXPECT_EQ(Loudness(), 0);
    AudioController::PlayMusic(kTune);
    Wait(2);
    EXPECT_GT(Loudness(), 0.1f);
    controller->SetMasterVolume(0);
    EXPECT_EQ(Loudness(), 0);

    AudioController::PlayMusic(kOtherTune);
    Wait(1);
    EXPECT_FALSE(AudioController::IsPlaying(kTune));
    EXPECT_TRUE(AudioController::StopMusicNow());
    EXPECT_FALSE(AudioController::StopMusicNow());
}

TEST_F(AudioTest, ASourceSeeksAndFollowsItsPitch) {
    const Ref<AudioSource> source = Make("AudioSource: {clip: Beep, pitch: 2, playOnAwake: true}")->Get<AudioSource>();
    source->Seek(0.2f);
    Wait(0.1f);
    // 0.2 s sought plus 0.1 s at double pitch gives 0.4 s; the next 0.1 s passes the clip's end at
    // 0.5 s.
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 0.01f);
    Wait(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, MalformedTablesGetFileAndCause) {
    for (const char* layers :
         {"[]", "[{wave: hum}]", "[{notes: H4}]", "[{time: -1}]", "[{pitch: [0, 9]}]", "[{speed: 1}]"}) {
        AddContent("sounds", Concat("Bad: {layers: ", layers, "}"));
        try {
            FindSound(SoundId("Bad"));
        } catch (const Error& error) {
            // Logged so that TakeErrors can count it.
            Log::Error(error.what());
        }
        EXPECT_EQ(TakeErrors("fixture:1: "), 1) << layers;
    }
}

}  // namespace
}  // namespace cinder
