#include "game/directors/prelude.h"
#include "game/directors/stage_director.h"
#include "game/names/combat.h"
#include "kits/save/save_api.h"

// The shop rooms: a walk into a room of chests, and out again by the door on the left.
namespace cinder {
namespace {

constexpr SceneName kRestartScene{"8"};
constexpr float kExitX = -0.1982389f, kFarLeft = -99;
constexpr float kFigureGestureTime = 1.55f, kFadeOut = 2, kEndIntroWait = 0.4f;

/// What differs between the two rooms.
struct ShopRoom {
    ArenaLayouts layouts;
    SoundId music;
    bool musicRestarts;        ///< Otherwise music that already plays goes on.
    SoundId ambience;          ///< None in a room that keeps what played before.
    bool figureStartsAtIntro;  ///< The keeper's event clip runs fast from the start.
    bool clearSilences;        ///< The clear fades the music and the ambience out.
    StageFacts facts;
};

constexpr float kNotchMargin = kHalfScreen + kNotchOutset;
// The first room has the rig's walls, depth limits and spare markers and no section anchors; it uses none of them.
constexpr auto kRoomAWake = Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake,
                                 kRigLimitsWake, kRigSparesWake);

constexpr ShopRoom kRoomA{
    .layouts = {.phone3x2 = Around({0.25f, 2.05f}, kHalfScreen - kNarrowInset),
                .phoneWide = Around({0.25f, 2.05f}, kHalfScreen),
                .phoneNotch = {{0.407f, 1.893f}, {0.407f - kNotchMargin, 1.893f + 0.1f + kHalfScreen}},
                .tablet = Around({0.25f, 2.05f}, kHalfScreen)},
    .music = sound::FinaleMusic,
    .musicRestarts = true,
    .ambience = sound::StageAmbience,
    .figureStartsAtIntro = false,
    .clearSilences = true,
    .facts = {.number = 0, .savesProgress = false, .restartScene = kRestartScene, .wake = kRoomAWake},
};
constexpr ShopRoom kRoomB{
    .layouts = {.phone3x2 = Around({0.25f, 1.8f}, kHalfScreen - kNarrowInset),
                .phoneWide = Around({0.25f, 1.8f}, kHalfScreen),
                .phoneNotch = {{0.407f, 1.643f}, {0.407f - kNotchMargin + 0.08f, 1.643f + kNotchMargin}},
                .tablet = Around({0.25f, 1.8f}, kHalfScreen)},
    .music = sound::StageMusicA,
    .musicRestarts = false,
    .ambience = {},
    .figureStartsAtIntro = true,
    .clearSilences = false,
    .facts = {.number = 0, .savesProgress = false, .restartScene = kRestartScene, .wake = kUsualWake},
};

/// A shop room: its chests stand revealed as the hero walks in; the player has control only once he has arrived,
/// and the room is left by walking out to the left, which marks a special stage cleared.
class ShopRoomDirector : public StageDirector {
public:
    using Self = ShopRoomDirector;

    static void Describe(ScriptType<Self>& type) {
        type.Include<StageDirector>();
        type.Field("stageActors", &Self::stageActors);
        type.Field("figure", &Self::figure);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        type.Field("cameraTargetB", &Self::cameraTargetB);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::EndIntro, &Self::EndIntroRoutine);
        type.On(msg::WalkArrivedMessage, &Self::EndIntroRoutine);
        type.On(msg::StageClear, &Self::ClearRoutine);
        type.On(msg::StartOutro, &Self::LeftOutroRoutine);
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, kTargetFollowSpeed); });
        type.On(msg::FollowTargetB, [](Self& self) { self.FollowTarget(self.cameraTargetB, kTargetFollowSpeed); });
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, [](Self& self) { self.controls->Send(msg::ShowControlsMessage); });
        type.On(msg::HideControlsMessage, [](Self& self) { self.controls->Send(msg::HideControlsMessage); });
    }

protected:
    static constexpr float kTargetFollowSpeed = 4;

    explicit ShopRoomDirector(const ShopRoom& room) : StageDirector(room.facts), room(room) {}

    // A chest stands in for a stage actor: its reveal is the actor's sequence, showing it closed its activation.
    void PlaySequence(std::size_t actor) const { stageActors.at(actor)->Send(msg::RevealSequence); }
    void Activate(std::size_t actor) const { stageActors.at(actor)->Send(msg::ShowClosed); }

    virtual void Update() {
        WidenCamera();
        if (exitArmed && HeroX() <= exitX) {
            StartRoutine(msg::StartOutro);
            exitArmed = false;
        }
    }

    std::vector<Ref<GameObject>> stageActors;
    Ref<BoneAnimation> figure;
    Ref<GameObject> cameraTargetA, cameraTargetB;

private:
    Routine IntroRoutine() {
        for (std::size_t actor = 0; actor < stageActors.size(); ++actor) PlaySequence(actor);
        for (std::size_t actor = 0; actor < stageActors.size(); ++actor) Activate(actor);
        if (room.figureStartsAtIntro) {
            figure->State(clip::FigureEventClip).speed = 5;
            figure->Play(clip::FigureEventClip);
        }
        arena.Set(room.layouts);
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        // Where the left wall stands short of the door, the hero held at it is surely through.
        exitX = arena.ReachableLeft(kExitX);
        // A plainly wrong result mended: the second room too keeps to the player's music setting, else its music
        // would play with the music switched off.
        PlayMusic(room.music, room.musicRestarts ? Restart::Always : Restart::UnlessPlaying);
        if (room.ambience) PlayAmbience(room.ambience);
        cameraController->follow = false;
        co_yield StepOnRoutine();
    }

    Routine EndIntroRoutine() {
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        cameraController->follow = true;
        PlayUiClipA();
        co_yield Seconds{kEndIntroWait};
        controls->Send(msg::ShowControlsMessage);
        exitArmed = true;
    }

    Routine LeftOutroRoutine() {
        HideControlsRequired();
        PlayUiClipB();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, Vector3{kFarLeft, kGroundY, hero->Position().z});
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    Routine ClearRoutine() {
        if (room.clearSilences) {
            if (stageState->musicSetting == 1) AudioController::StopMusic(kFadeOut);
            if (stageState->soundSetting == 1) AudioController::StopAmbience(kFadeOut);
        }
        ended = true;
        FadeOut();
        SaveTogetherOrLog([this] {
            // Nothing reads it yet: it only remembers that a special stage was cleared.
            if (!SaveApi::Exists(save::specialClearFlag)) SaveOrLog(save::specialClearFlag, 1);
            SaveNextScene(nextScene);
        });
        co_yield LeaveRoutine(scene::LoadingScene);
    }

    const ShopRoom& room;
    float exitX = kExitX;
};

/// The first shop room: seven chests, and a keeper who fidgets now and then.
class SpecialStageDirectorA final : public ShopRoomDirector {
public:
    using Self = SpecialStageDirectorA;

    SpecialStageDirectorA() : ShopRoomDirector(kRoomA) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<ShopRoomDirector>();
        type.Field("figureClipOn", &Self::figureClipOn);
        type.Field("figureGestureOn", &Self::figureGestureOn);
    }

private:
    void Update() override {
        if (figureClipOn) StepFigureClip();
        if (figureGestureOn) StartRoutine(FigureGestureRoutine());
        ShopRoomDirector::Update();
    }

    void StepFigureClip() {
        figureTimer += Time::Delta();
        if (figureTimer < figureInterval) return;
        figure->StopAll();
        figure->Play(clip::FigureTimedClip);
        figureTimer = 0;
        figureInterval = static_cast<float>(Random::Range(5, 10));
    }

    /// One frame's turn of the gesture timer; the turn that reaches the interval gestures, then rests.
    Routine FigureGestureRoutine() {
        figureTimer += Time::Delta();
        if (figureTimer < figureInterval) co_return;
        figure->Stop(clip::FigureBaseClip);
        figure->Play(Random::Value() >= 0.5f ? clip::FigureGestureClipA : clip::FigureGestureClipB);
        figureTimer = 0;
        figureInterval = static_cast<float>(Random::Range(5, 9));
        co_yield Seconds{kFigureGestureTime};
        figure->Stop(clip::FigureGestureClipB);
        figure->Stop(clip::FigureGestureClipA);
        figure->Play(clip::FigureBaseClip);
    }

    bool figureClipOn = false, figureGestureOn = false;
    float figureTimer = 0, figureInterval = 1;
};

/// The second shop room: five chests, and a keeper who, when the scene calls for it, restocks the first two.
class SpecialStageDirectorB final : public ShopRoomDirector {
public:
    using Self = SpecialStageDirectorB;

    SpecialStageDirectorB() : ShopRoomDirector(kRoomB) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<ShopRoomDirector>();
        type.On(msg::StartStageEvent, &Self::StageEventRoutine);
    }

private:
    Routine StageEventRoutine() {
        PlayUiClipB();
        controls->Send(msg::HideControlsMessage);
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{1.5f};
        figure->Play(clip::FigureEventClip);
        co_yield Seconds{3.8f};
        PlaySequence(0);
        PlaySequence(1);
        co_yield Seconds{1};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        co_yield Seconds{0.6f};
        controls->Send(msg::ShowControlsMessage);
        Activate(0);
        Activate(1);
    }
};

}  // namespace

void RegisterShopRooms(ScriptRegistry& registry) { registry.Add<SpecialStageDirectorA, SpecialStageDirectorB>(); }

}  // namespace cinder
