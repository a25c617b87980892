#include "game/combat/ground_units.h"
#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/directors/scrolling_tiles.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/skills.h"
#include "game/stage/stage_result_panel.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// After the ram, the way on opens to the right. A notched screen keeps one row for both.
constexpr ArenaLayouts OpenedTo(float right) {
    const Span limits{0.31f, right};
    const ArenaLayout wide{limits, {limits.left - kHalfScreen, right + kHalfScreen}};
    const Span notch{0.467f, 3.093f};
    return {{limits, {limits.left - kHalfScreen + kNarrowInset, right + kHalfScreen - kNarrowInset}},
            wide,
            {notch, {notch.left - kHalfScreen, notch.right + kHalfScreen}},
            wide};
}

// What it does not find stays empty and fails where it is first used.
constexpr ArenaStage kStage{
    .facts = {.number = 17,
              .heroEntry = {0.4670033f, kGroundY, -0.325f},
              .firstStop = {0.1909474f, kGroundY, -0.325f},
              .leavesMissingEmpty = true},
    .cleared = OpenedTo(7),
    .clearedFinal = OpenedTo(3.25f),
};

// One screen: only the camera's limits are set; the walls stand where the scene put them.
constexpr Span kWideLimits{0.28f, 0.64f};
constexpr PerDevice<Span> kOpeningLimits{kWideLimits, kWideLimits, {0.437f, 0.483f}, kWideLimits};

constexpr Hint kRoadHint{67, {0.7039986f, 0.3245008f, -0.2441872f}, msg::SpawnParamMessageB, 5};
constexpr float kTileWidth = 3.035825f;
constexpr int kAward = 5, kHitsForAward = 30, kOutroSteps = 3;

// Where the waves come from, at an x drawn between the walls.
constexpr float kAirY = 0.9088596f, kAirZ = 0.1132165f, kAirScale = 0.1360063f;
constexpr float kMarkerY = 0.266f, kMarkerZ = -0.455f, kGroundUnitY = -0.021f, kGroundUnitZ = -0.320493f;
constexpr float kWallGap = 0.05f;
constexpr int kPhaseThresholds[] = {3, 9, 15, 21};  ///< Spawned counts that open phases 2 to 5.

/// Stage 17: the dune road by the shore, the end of the fourth chapter. Ink moles dig up through the road, then ink
/// crews drop out of rifts above it, and the Bellows Ram stamps in to finish the hero off.
class StageDirector17 final : public ChapterEndDirector, public GroundUnitDirector {
public:
    StageDirector17() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector17>& type) {
        type.Include<ChapterEndDirector>();
        DescribeEventFlagCue(type);
        // Its enemies come in its own waves, with no fight to start by a cue.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::ActivateSectionC}) type.Forget(none);
        DescribeScene(type);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The foam scrolls every frame; a scene may move it a frame's share more by name.
        for (Message scroll : {msg::AfterUpdate, msg::ScrollBackground}) type.On(scroll, &Self::ScrollBackground);
        type.On(msg::StartMusic, &Self::MusicRoutine);
        type.On(msg::CountOutroStep, &Self::CountOutroStep);
        type.On(msg::StartOutro, &Self::OutroRoutine);  // its own outro, not the arena's walk-out
        type.On(msg::SignalEventObject, &Self::SignalEventObject);
        type.On(msg::StartAftermath, &Self::AftermathRoutine);
        type.On(msg::StartControlReturn, &Self::ControlReturnRoutine);
        type.On(msg::StartRapidWave, [](Self& self) { self.rapidWaveOn = true; });
        type.On(msg::StopRapidWave, [](Self& self) { self.rapidWaveOn = false; });
        type.On(msg::PlaySceneClipA, [](Self& self) { self.PlaySceneClip(clip::SceneClipA); });
        type.On(msg::PlaySceneClipB, [](Self& self) { self.PlaySceneClip(clip::SceneClipB); });
        type.On(msg::StartSetPiece, &Self::SetPieceRoutine);
        type.On(msg::FollowTargetB, [](Self& self) { self.FollowTarget(self.boss, kTargetFollowSpeed); });
        DescribeBossCues(type);
    }

private:
    using Self = StageDirector17;

    static void DescribeScene(ScriptType<Self>& type) {
        type.Field("scrollAnchor", &Self::scrollAnchor);
        type.Field(
            "backgroundTiles", [](Self & self) -> auto& { return self.backgroundTiles.tiles; });
        type.Field("scrollSpeed", &Self::scrollSpeed);
        type.Field("introFigure", &Self::introFigure);
        type.Field("introMessageValue", &Self::introMessageValue);
        type.Field("entranceAnimation", &Self::entranceAnimation);
        type.Field("sceneAnimation", &Self::sceneAnimation);
        type.Field("setPiece", &Self::setPiece);
        type.Field("setPieceAnimation", &Self::setPieceAnimation);
        type.Field("setPieceFigure", &Self::setPieceFigure);
        type.Field("entranceProp", &Self::entranceProp);
        type.Field("entrancePropAnimation", &Self::entrancePropAnimation);
        type.Field("boss", &Self::boss);
        type.Field("scriptedActor", &Self::scriptedActor);
        type.Field("airQuota", &Self::airQuota);
        type.Field("supportThreshold", &Self::supportThreshold);
        type.Field("groundQuota", &Self::groundQuota);
        type.Field("markerDelay", &Self::markerDelay);
    }

    /// The ram's fall, in the order it tells of it. Nothing else counts the outro's steps: the ram's two cues as it
    /// lies still and as it leaves, and the end of the result, which always comes last. Then the road opens.
    static void DescribeBossCues(ScriptType<Self>& type) {
        type.On(msg::EmitStartCueMessage, [](Self& self) { self.rapidWaveOn = true; });
        type.On(msg::EmitEndCueMessage, [](Self& self) { self.rapidWaveOn = false; });
        type.On(msg::ImpactCueMessage, [](Self& self) { self.PlaySceneClip(clip::SceneClipA); });
        type.On(msg::ImpactEndCueMessage, [](Self& self) { self.PlaySceneClip(clip::SceneClipB); });
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        type.On(msg::StageCueMessageA, &Self::PlayUiClipB);
        type.On(msg::Boss05DefeatCueMessage, &Self::SignalEventObject);
        type.On(msg::StageCueMessageF, [](Self& self) { self.FollowTarget(self.boss, kTargetFollowSpeed); });
        type.On(msg::StageCueMessageB, &Self::FinishRoutine);
        type.On(msg::StageCueMessageC, [](Self& self) {
            self.HideBossPanel();
            self.CountOutroStep();
        });
        type.On(msg::DefeatEndCueMessage, [](Self& self) {
            self.StartRoutine(self.MusicRoutine());
            return self.AftermathRoutine();
        });
        type.On(msg::ResultDoneMessage, [](Self& self) {
            self.CountOutroStep();
            self.SectionCleared(kStage.clearedFinal);
            return self.ControlReturnRoutine();
        });
    }

    void Awake() {
        ChapterEndDirector::Awake();
        resultPanel = FindWithTag<StageResultPanel>(tag::ResultPanelTag);
    }

    Routine IntroRoutine() {
        award05Given = SaveApi::LoadOr(save::AwardOnceKey(kAward), 0) == 1;
        FindPools({pool::EffectPool, pool::UnitPool, pool::StagePool});
        if (const Span* limits = kOpeningLimits.Find(stageState->deviceClass)) arena.SetLimits(*limits);
        PlayMusic(sound::Stage17Music, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        introFigure->Play(clip::FigureClipD);
        co_yield Seconds{0.4f};
        hero->Send(msg::Stage17IntroMessage, introMessageValue);
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{1};
        co_yield HandOverRoutine();
        co_yield Seconds{1};
        ShowHint(kRoadHint);
        co_yield Seconds{2.5f};
        groundWaveOn = true;
        co_yield Seconds{2.5f};
        introFigure->Play(clip::FigureClipF);
        co_yield Seconds{2};
        introFigure->Play(clip::FigureClipE);
    }

    /// The shore's own theme once through, then the stage's music again.
    Routine MusicRoutine() const { return ThemeThenMusicRoutine(sound::Stage17Music, sound::InterludeCue); }

    void Update() {
        backgroundTiles.Leapfrog(scrollAnchor->Position().x, kTileWidth);
        WidenCamera();
        RunWaves();
        if (outroSteps >= kOutroSteps) {
            outroSteps = 0;
            StartRoutine(OutroRoutine());
        }
    }

    void CountOutroStep() { ++outroSteps; }

    void ScrollBackground() const { backgroundTiles.Scroll(scrollSpeed); }

    void RunWaves() {
        EnemyGroup& air = Enemies();
        if (airWaveOn) {
            if (Tick(airTimer, airInterval)) {
                if (air.spawnedCount < airQuota && air.aliveCount <= 1) SpawnAirUnit();
                airInterval = static_cast<float>(Random::Range(3, 6));
            }
            if (air.spawnedCount >= supportThreshold && air.killedCount >= supportThreshold && !supportWaveOn)
                supportWaveOn = true;
            if (air.spawnedCount >= airQuota && air.killedCount >= airQuota) {
                StartRoutine(BossEntranceRoutine());
                airWaveOn = false;
            }
            // Also in the frame that ends the wave; a count that jumped opens several phases at once.
            while (phase <= std::ssize(kPhaseThresholds) && air.spawnedCount >= kPhaseThresholds[phase - 1]) {
                StartRoutine(PhaseBonusRoutine());
                ++phase;
            }
        }
        if (groundWaveOn) {
            if (Tick(groundTimer, groundInterval)) {
                if (groundSpawned < groundQuota && groundAlive <= 1) StartRoutine(GroundUnitRoutine(false));
                groundInterval = static_cast<float>(Random::Range(1, 4));
            }
            if (groundSpawned >= groundQuota) {
                groundWaveOn = false;
                StartRoutine(AirWaveStartRoutine());
                groundSpawned = 0;
            }
        }
        if (supportWaveOn) {
            if (Tick(groundTimer, groundInterval)) {
                if (groundAlive <= 1) StartRoutine(GroundUnitRoutine(false));
                groundInterval = Random::Range(2.5f, 4.0f);
            }
            if (!airWaveOn) supportWaveOn = false;
        }
        if (rapidWaveOn && Tick(groundTimer, groundInterval)) {
            StartRoutine(GroundUnitRoutine(true));
            groundInterval = Random::Range(0.4f, 0.7f);
        }
    }

    /// Gathers the frame's time; a turn that has come starts the count again, whatever it finds.
    static bool Tick(float& timer, float interval) {
        timer += Time::Delta();
        if (timer < interval) return false;
        timer = 0;
        return true;
    }

    float DrawX() const {
        return Random::Range(arena.leftWall->Position().x + kWallGap, arena.rightWall->Position().x - kWallGap);
    }

    /// A rift that opens above the road and lets an ink crewman down. Near a wall it faces into the arena.
    Ref<GameObject> OpenRift(PrefabName rift, float x) const {
        const Ref<GameObject> unit = Pool(pool::EffectPool).Spawn(rift, {x, kAirY, kAirZ});
        unit->SetScaleX(arena.FacesLeftAt(x) ? kAirScale : -kAirScale);
        return unit;
    }

    void SpawnAirUnit() {
        const float r = Random::Value();
        lastAirUnit = OpenRift(r < 0.5f ? prefab::AirUnitPrefabA : prefab::AirUnitPrefabB, DrawX());
    }

    /// A phase's extra rift only bursts: it lets nobody down.
    Routine PhaseBonusRoutine() {
        co_yield Seconds{1};
        lastAirUnit = OpenRift(prefab::AirUnitPrefabA, DrawX());
        co_yield kNextFrame;
        lastAirUnit->Send(msg::UseEffectMode);
    }

    /// The sand heaves where a mole will come up.
    Routine GroundUnitRoutine(bool rapid) {
        const float x = DrawX();
        Pool(pool::EffectPool).Spawn(prefab::GroundMarkerPrefab, {x, kMarkerY, kMarkerZ}, kTilt);
        co_yield Seconds{markerDelay};
        lastGroundUnit = Pool(pool::UnitPool).Spawn(prefab::GroundUnitPrefab, {x, kGroundUnitY, kGroundUnitZ});
        if (!rapid) co_return;
        co_yield kNextFrame;
        // Whichever mole came up last is the one hurried, as it stands a step later.
        lastGroundUnit->Send(msg::RapidUnitMessage);
    }

    Routine AirWaveStartRoutine() {
        co_yield Seconds{2.5f};
        airWaveOn = true;
    }

    void AwardOnce() override {
        if (++hitCount < kHitsForAward || award05Given) return;
        award05Given = true;
        stageState->AwardOnce(kAward);
    }

    Routine BossEntranceRoutine() {
        co_yield Seconds{1};
        HideControls();
        PlayUiClipB();
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        PlacePlayer();
        co_yield Seconds{0.6f};
        entranceAnimation->Play(clip::EntranceClipA);
        StartRoutine(EntranceUnitRoutine());
        if (stageState->musicSetting == 1) AudioController::StopMusic(3.5f);
        co_yield Seconds{3.73f};
        RunFrom(*boss, msg::ShockwaveRoutine);
        entranceAnimation->Play(clip::EntranceClipB);
        PlayMusic(sound::BossMusic);
        co_yield Seconds{0.68f};
        setPiece->SetX(2);
        entranceProp->SetX(0.5923f);
        entrancePropAnimation->Play(clip::PropEntranceClip);
        AudioController::Play(sound::PropEntranceSound);
        co_yield Seconds{0.81f};
        const Ref<GameObject> burst =
            Pool(pool::EffectPool).Spawn(prefab::BurstEffectPrefab, {0.5923f, 0.318f, -0.673f}, kTilt);
        if (Random::Range(1, 3) == 1) burst->SetScaleX(-burst->LocalScale().x);
        Pool(pool::EffectPool).DespawnAfter(burst, 0.84f);
        AudioController::Play(sound::BurstSignal);
        co_yield Seconds{0.7f};
        entranceProp->SetX(2);
        StartRoutine(CameraReleaseRoutine());
        ShowBossPanel();
        PlayUiClipA();
        co_yield Seconds{0.4f};
        ShowControls();
        co_yield Seconds{0.4f};
        RunFrom(*boss, msg::EntranceRoutine);
    }

    /// The rift the Horologist steps out of: an ordinary one, whose crewman counts among the crews.
    Routine EntranceUnitRoutine() {
        lastAirUnit = Pool(pool::EffectPool).Spawn(prefab::AirUnitPrefabA, {0.778f, kAirY, kAirZ});
        lastAirUnit->SetScaleX(kAirScale);
        co_yield kNextFrame;
        lastAirUnit->Send(msg::UnitEntranceMessage);
    }

    Routine SetPieceRoutine() const {
        setPiece->SetX(0.778f);
        setPieceAnimation->Play(clip::SetPieceClipA);
        setPieceFigure->Play(clip::SetPieceClipA);
        AudioController::Play(sound::SetPieceSoundA);
        co_yield Seconds{0.61f};
        setPieceFigure->Play(clip::SetPieceClipB);
        AudioController::Play(sound::SetPieceSoundB);
        co_yield Seconds{0.7f};
        setPieceFigure->Play(clip::SetPieceClipC);
        co_yield Seconds{0.38f};
        AudioController::Play(sound::SetPieceSoundC);
    }

    void PlaySceneClip(ClipName name) const {
        sceneAnimation->Stop(clip::SceneClipA);
        sceneAnimation->Stop(clip::SceneClipB);
        sceneAnimation->Play(name);
    }

    /// The score is taken as the ram falls, and shown once the hero has struck his pose.
    void SignalEventObject() const { resultPanel->ComputeScore(); }

    Routine AftermathRoutine() {
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{1};
        StartRoutine(player->VictoryPose());
        co_yield Seconds{1.5f};
        resultPanel->StartRoutine(msg::PlayResult);
    }

    Routine ControlReturnRoutine() {
        co_yield Seconds{0.4f};
        player->StopSkillClipC();
        PlayHere(scriptedActor);
        co_yield Seconds{0.84f};
        PlayUiClipA();
        co_yield Seconds{0.3f};
        ShowControls();
        co_yield Seconds{0.5f};
    }

    /// The hero has the road for a while, then runs on out of it.
    Routine OutroRoutine() {
        co_yield Seconds{8};
        PlayUiClipB();
        HideControlsRequired();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{2.5f};
        StartRoutine(msg::StageClear);
    }

    Ref<GameObject> scrollAnchor, introMessageValue, setPiece, entranceProp, boss;
    ScrollingTiles backgroundTiles;
    float scrollSpeed = 0;
    Ref<BoneAnimation> introFigure, setPieceFigure;
    Ref<Animation> entranceAnimation, sceneAnimation, setPieceAnimation, entrancePropAnimation;
    Ref<CutsceneSequence> scriptedActor;  ///< The shore folk come out of hiding.
    Ref<StageResultPanel> resultPanel;
    int outroSteps = 0;

    int airQuota = 0, supportThreshold = 0, groundQuota = 0;
    float markerDelay = 0;
    bool airWaveOn = false, groundWaveOn = false, supportWaveOn = false, rapidWaveOn = false;
    float airTimer = 0, airInterval = 1, groundTimer = 0, groundInterval = 1;
    int phase = 1;
    Ref<GameObject> lastAirUnit, lastGroundUnit;
    int hitCount = 0;
    bool award05Given = false;
};

}  // namespace

void RegisterStage17(ScriptRegistry& registry) { registry.Add<StageDirector17>(); }

}  // namespace cinder
