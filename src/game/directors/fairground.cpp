#include <utility>

#include "game/directors/prelude.h"
#include "game/directors/stage_director.h"
#include "game/hud/timer_boards.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

// The two bonus stages at the fair: a title, a timer board, and a single screen to play in before the clock runs out.
// Running out of time is no defeat: either way the timer board leads to the clear.
namespace cinder {
namespace {

constexpr SceneName kRestartScene{"22"};
constexpr float kClearPause = 2;

/// A notched screen's walls are given by their x in their parent.
constexpr ArenaLayouts Opening(float notchRightWall) {
    return {.phone3x2 = Around({0.19f, 0.25f}, kHalfScreen - kNarrowInset),
            .phoneWide = Around({0.25f, 0.25f}, kHalfScreen),
            .phoneNotch = {{0.25f, 0.25f}, {-13.933f, notchRightWall}},
            .tablet = Around({0.25f, 0.25f}, kHalfScreen)};
}
// Only the 3:2, 16:9 and tablet screens take this; a notched one widens towards what it had.
constexpr ArenaLayouts kWidened{
    .phone3x2 = {{0.19f, 7}, {0.19f - kHalfScreen + kNarrowInset, 7 + kHalfScreen - kNarrowInset}},
    .phoneWide = {{0.19f, 7}, {0.19f - kHalfScreen, 7 + kHalfScreen}},
    .phoneNotch = {},
    .tablet = {{0.19f, 7}, {0.19f - kHalfScreen, 7 + kHalfScreen}}};

// No audio controller and no markers but the two walls. The arena still finds its depth markers with the walls, as
// every arena does; the fair's rig has them, though nothing here spawns by them.
constexpr WakeLookup kFairWake[] = {kHeroPrefab,         tag::CameraTag,         tag::HudControlsTag,
                                    tag::UiAnimationTag, object::LeftWallMarker, object::RightWallMarker};

/// What differs between the two bonus stages.
struct FairStage {
    StageFacts facts;
    ArenaLayouts opening;
    bool heroOutOfReachInPlay;  ///< Moved to the dead layer as play begins, so that nothing falling hurts him.
};

constexpr FairStage kSmash{
    .facts = {.number = 0,
              .heroEntry = {-0.08519933f, kGroundY, -0.3365f},
              .savesProgress = false,
              .restartScene = kRestartScene,
              .clearPause = kClearPause,
              .wake = kFairWake},
    .opening = Opening(-12.619f),
    .heroOutOfReachInPlay = true,
};
constexpr FairStage kGathering{
    .facts = {.number = 0,
              .heroEntry = {0.185f, kGroundY, -0.459493f},
              .savesProgress = false,
              .restartScene = kRestartScene,
              .clearPause = kClearPause,
              .wake = kFairWake},
    .opening = Opening(-12.712f),
    .heroOutOfReachInPlay = false,
};

/// A bonus stage at the fair: its title sign blinks for five seconds, the timer board is shown, and the player plays
/// until the board says the stage is over.
class FairgroundDirector : public StageDirector {
public:
    using Self = FairgroundDirector;

    static void Describe(ScriptType<Self>& type) {
        type.Include<StageDirector>();
        type.Field("timerDisplay", &Self::timerDisplay);
        type.Field("introAnimation", &Self::introAnimation);
        type.Field("blinkRenderer", &Self::blinkRenderer);
        type.Field("blinkInterval", &Self::blinkInterval);
        type.Field("blinkColorA", &Self::blinkColorA);
        type.Field("blinkColorB", &Self::blinkColorB);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::ResumeControl, &Self::ResumeControl);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        for (Message cleared : {msg::SectionCleared, msg::SectionClearedFinal}) type.On(cleared, &Self::Widen);
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, 4); });
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
    }

protected:
    explicit FairgroundDirector(const FairStage& fair) : StageDirector(fair.facts), fair(fair) {}

    virtual void Update() {
        WidenCamera();
        Blink();
    }
    /// What the stage looks up as its intro begins.
    virtual void FindStageParts() {}
    /// The title's own flourish, beside the sign.
    virtual void StartTitleEffect() {}
    /// The board has stopped counting: the player's part is over.
    void EndPlay() const {
        HideControls();
        PlayUiClipB();
    }

    Ref<GameObject> timerDisplay;

private:
    Routine IntroRoutine() {
        FindStageParts();
        arena.Set(fair.opening);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            const ArenaLayout& notch = fair.opening.phoneNotch;
            arena.leftWall->SetLocalX(notch.walls.left);
            arena.rightWall->SetLocalX(notch.walls.right);
        }
        PlayMusic(sound::StageMusicA);
        AudioController::StopAmbienceNow();
        cameraController->follow = false;
        PlayUiClipB();
        co_yield Seconds{0.4f};
        hero->Send(msg::IntroWalkMessage);
        cameraController->follow = true;
        co_yield Seconds{0.5f};
        stageState->PlayFigureClip(1);
        sceneExitTarget->Send(msg::ActivateMessage);
        blinkRenderer->SetEnabled(true);
        introAnimation->Play(clip::ExtraIntroClip);
        StartTitleEffect();
        AudioController::Play(sound::ExtraIntroSound);
        co_yield Seconds{5};
        stageState->PlayFigureClip(4);
        blinkRenderer->SetEnabled(false);
        // A board that does not answer would leave the stage without a clock, and so without an end.
        timerDisplay->SendRequired(msg::ShowReady);
        AudioController::Play(sound::TimeUpSound);
        co_yield Seconds{1.5f};
        timerDisplay->SendRequired(msg::HideReady);
        timerDisplay->SendRequired(msg::ShowTimeBoard);
        AudioController::Play(sound::TimerShowSound);
        co_yield Seconds{1.2f};
        PlayUiClipA();
        co_yield Seconds{0.5f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        if (fair.heroOutOfReachInPlay) hero->SetLayer(layer::kDead);
        ShowControls();
        co_yield Seconds{0.2f};
        timerDisplay->SendRequired(msg::StartTiming);
    }

    /// The title sign switches between its two colours while it shows; hidden, it keeps the last.
    void Blink() {
        if (!blinkRenderer->IsEnabled()) return;
        blinkTimer += Time::Delta();
        if (blinkTimer < blinkInterval) return;
        blinkRenderer->color = blinkState == 1 ? blinkColorB : blinkColorA;
        blinkState = blinkState == 1 ? 2 : 1;
        blinkTimer = 0;
    }

    void ResumeControl() {
        if (!std::exchange(resumePending, false)) return;
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        ShowControls();
    }

    void Widen() {
        arena.ResumeWidening();
        if (stageState->deviceClass != DeviceClass::PhoneNotch) arena.Open(kWidened);
        Enemies().spawnedCount = Enemies().killedCount = 0;
    }

    const FairStage& fair;
    Ref<Animation> introAnimation;
    Ref<Renderer> blinkRenderer;
    Ref<GameObject> cameraTargetA;
    float blinkTimer = 0, blinkInterval = 0;
    Color blinkColorA, blinkColorB;
    int blinkState = 1;  ///< 1: the next switch shows colour B; 2: colour A.
    bool resumePending = true;
};

/// The first bonus stage: a watchtower at the fair to bring down before the clock runs out. The time left is paid
/// out, and a tower down with more than 29 seconds to spare gives award 13 once.
class ExtraStageDirectorA final : public FairgroundDirector {
public:
    using Self = ExtraStageDirectorA;

    ExtraStageDirectorA() : FairgroundDirector(kSmash) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<FairgroundDirector>();
        type.Field("introEffect", &Self::introEffect);
        type.Field("introCue", &Self::introCue);
        type.On(msg::StopTimer, &Self::StopTimer);
        type.On(msg::StructureCollapseMessage, &Self::StopTimer);
        type.On(msg::ShowResult, &Self::ShowResult);
        type.On(msg::StructureDownMessage, &Self::ShowResult);
        type.On(msg::TimeUp, &Self::EndPlay);
        type.On(msg::TimeUpMessage, &Self::EndPlay);
        type.On(msg::NextSceneKeyMessage, [](Self& self) { self.StartRoutine(msg::StageClear); });
    }

private:
    // The flourish and the board's record check and result run on their own objects, which last as long as the stage.
    void StartTitleEffect() override { introEffect->SendRequired(introCue); }

    void StopTimer() const {
        timerDisplay->SendRequired(msg::CheckRecord);
        EndPlay();
    }

    void ShowResult() const { timerDisplay->SendRequired(msg::PresentResult); }

    Ref<GameObject> introEffect;
    Message introCue;  ///< What sets the title's flourish off; a flourish that does not know it is reported.
};

/// The second bonus stage: prizes rain on the fair for as long as the clock runs, and each one struck counts. The
/// count is paid out when time is up, and a count of 95 gives award 14 once.
class ExtraStageDirectorB final : public FairgroundDirector, public TallyStage {
public:
    using Self = ExtraStageDirectorB;

    ExtraStageDirectorB() : FairgroundDirector(kGathering) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<FairgroundDirector>();
        type.Field("counterAnimation", &Self::counterAnimation);
        type.Field("counterText", &Self::counterText);
        type.Field("count", &Self::count);
        type.Field("spawnPrefab", &Self::spawnPrefab);
        type.On(msg::StopTimer, &Self::StopTimer);
        type.On(msg::TimerStartedMessage, [](Self& self) { self.spawning = true; });
        type.On(msg::TimeUp, &Self::TimeUp);
        type.On(msg::TimeUpMessage, &Self::TimeUp);
        type.On(msg::CountUp, &Self::CountUp);
        type.On(msg::AwardOnce, &Self::AwardOnce);
    }

    int& Count() override { return count; }

    void AwardOnce() override {
        if (awarded == 1 || count < kAwardCount) return;
        awarded = 1;
        SaveOrLog(kAwardKey, 1);
        stageState->ShowAward(kAward);
    }

    Routine StageClear() override {
        StartRoutine(msg::StageClear);
        co_return;
    }

private:
    static constexpr int kAward = 14, kAwardCount = 95;
    inline static const SaveKey kAwardKey = save::AwardOnceKey(kAward);
    static constexpr float kSpawnInterval = 0.485f, kSpawnY = 0.929f, kSpawnZ = -0.422f;
    static constexpr Span kSpawnXs{-0.24f, 0.563f};

    /// A stage without its prizes stops here, before the title.
    void FindStageParts() override {
        awarded = SaveApi::Exists(kAwardKey) ? SaveApi::Load<int>(kAwardKey) : 0;
        RequirePrefabs(pool::EffectPool, {spawnPrefab});
    }

    void Update() override {
        FairgroundDirector::Update();
        if (spawning) SpawnStep();
    }

    void SpawnStep() {
        spawnTimer += Time::Delta();
        if (spawnTimer < kSpawnInterval) return;
        spawnTimer = 0;
        lastSpawned =
            Pool(pool::EffectPool).Spawn(spawnPrefab, {Random::Range(kSpawnXs.left, kSpawnXs.right), kSpawnY, kSpawnZ});
    }

    /// Ends the player's part without the time running out; the prizes keep falling.
    void StopTimer() const {
        hero->SetLayer(layer::kDead);
        timerDisplay->SendRequired(msg::StopTiming);
        EndPlay();
    }

    void TimeUp() {
        EndPlay();
        spawning = false;
    }

    void CountUp() {
        ++count;
        counterAnimation->Stop(clip::CounterPopClip);
        counterAnimation->Play(clip::CounterPopClip);
        counterText->SetText(Concat(count <= 9 ? "0" : "", count));
        if (count == 40) AudioController::Play(sound::CountSoundA);
        if (count == 80) AudioController::Play(sound::CountSoundB);
    }

    Ref<Animation> counterAnimation;
    Ref<TextMesh> counterText;
    PrefabName spawnPrefab = prefab::ExtraSpawnPrefab;
    Ref<GameObject> lastSpawned;
    int count = 0, awarded = 0;
    bool spawning = false;
    float spawnTimer = 0;
};

}  // namespace

void RegisterFairground(ScriptRegistry& registry) { registry.Add<ExtraStageDirectorA, ExtraStageDirectorB>(); }

}  // namespace cinder
