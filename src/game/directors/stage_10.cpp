/*
 * Lays out a three-fight arena stage as constant data and adds a timed opening to it. The Start
 * message runs IntroRoutine, which holds the camera, lets the hero step on, plays a warning figure
 * and then switches on the first fight by itself. CountdownRoutine runs beside it with the sounds.
 * The rest of the stage's behaviour is left to ArenaDirector, fed by kStage.
 */
#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, {0.5f, kUsualReach.right}, {10, 4}, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {10, 4}, 1, End::Cleared, sound::SignalSound},
    {object::SectionAnchorNameC, kUsualReach, {12, 5}, 0.5f, End::Exit, sound::SignalSound},
};
constexpr Span kNotchLimits{0.437f, 3.053f};
// The walls part by 0.04 on each side when a fight is cleared (0.28 to 0.24, 3.21 to 3.25), and
// the final layout goes back to the opening width.
constexpr ArenaStage kStage{
    .facts = {.number = 10, .leavesMissingEmpty = true},
    .opening = WallsAround({0.28f, 3.21f}, kNotchLimits),
    .cleared = WallsAround({0.24f, 3.25f}, kNotchLimits),
    .clearedFinal = WallsAround({0.28f, 3.21f}, kNotchLimits),
    .sections = kSections,
    .outroX = 3.7f,
};

/// Stage 10: a bell-ringer sounds the alarm, and three fights follow.
class StageDirector10 final : public ArenaDirector {
public:
    StageDirector10() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector10>& type) {
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        DescribeCutsceneCues(type);
        type.Field("introFigure", &StageDirector10::introFigure);
        type.On(msg::Start, &StageDirector10::IntroRoutine);
    }

private:
    Routine IntroRoutine() {
        OpenArena();
        PlayAmbience(sound::StageAmbience);
        PlayMusic(sound::StageMusicA);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{2};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        cameraController->follow = true;
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.2f};
        introFigure->Play(clip::FigureClipA);
        StartRoutine(CountdownRoutine());
        // CountdownRoutine's last sound falls 3.27 seconds after its start, so this wait of 3.7
        // lets all six play before the fight goes live.
        co_yield Seconds{3.7f};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        sections[kSectionA].active = true;
        co_yield Seconds{0.5f};
        co_yield Seconds{0.8f};
        ShowControls();
        introFigure->Play(clip::FigureClipB);
        AudioController::Play(sound::SignalSound);
    }

    Routine CountdownRoutine() {
        struct Beat {
            float wait;
            SoundId sound;
        };
        static constexpr Beat kBeats[] = {{0.1f, sound::CountdownSoundA},  {0.65f, sound::CountdownSoundA},
                                          {0.65f, sound::CountdownSoundA}, {0.57f, sound::CountdownSoundB},
                                          {0.43f, sound::CountdownSoundC}, {0.87f, sound::CountdownSoundD}};
        // Each wait counts from the sound before it, not from the start: they fall at 0.1, 0.75,
        // 1.4, 1.97, 2.4 and 3.27 seconds.
        for (const Beat& beat : kBeats) {
            co_yield Seconds{beat.wait};
            AudioController::Play(beat.sound);
        }
    }

    Ref<BoneAnimation> introFigure;
};

}  // namespace

void RegisterStage10(ScriptRegistry& registry) { registry.Add<StageDirector10>(); }

}  // namespace cinder
