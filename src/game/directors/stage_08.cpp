/*
 * Runs one stage as a chain of four walled fights with scripted scenes before and after. Messages
 * and the hero's x position turn a fight on, and Update then steps it each frame until its spawn
 * and kill counts reach their end. The intro routine starts the first fight, hero position starts
 * the second and fourth, and a message starts the third. Cask routines run beside the fights and
 * share two pieces of state with them: the flag that raises a spawn quota and the latest spawned
 * enemy. Ending a fight opens the walls further along the road, and ending the last one starts the
 * finale.
 */
#include <array>

#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "game/directors/stage_figure.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

// The usual, with the stage's own four section markers.
constexpr ObjectName kSectionMarkers[] = {object::SectionMarker1, object::SectionMarker2, object::SectionMarker3,
                                          object::SectionMarker4};
// The four markers are named here and again in kSectionMarkers, which Awake looks up, so a renamed
// or added marker has to change in both.
constexpr auto kStage08Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab, prefab::Stage08CompanionPrefab}),
         kControlsWake, kRigLimitsWake, kRigSparesWake,
         std::to_array<WakeLookup>(
             {object::SectionMarker1, object::SectionMarker2, object::SectionMarker3, object::SectionMarker4}));
constexpr StageFacts kFacts{.number = 8, .outroCue = msg::OutroHeroMessage, .wake = kStage08Wake};
// In these three layouts the second pair is the first drawn in by 0.157 at both ends: 0.29 becomes
// 0.447 and 7.01 becomes 6.853. The left walls stay put from layout to layout and the right wall
// is what moves.
constexpr ArenaLayouts kOpening = WallsAround({0.29f, 7.01f}, {0.447f, 6.853f});
constexpr ArenaLayouts kFirstArea = WallsAround({0.29f, 6.88f}, {0.447f, 6.723f});
// Set when the third or fourth fight ends. Until then the right wall stands near 7, short of the
// third cue at x 8.73 and of kExitX.
constexpr ArenaLayouts kWholeRoad = WallsAround({0.29f, 10.16f}, {0.447f, 10.003f});
constexpr float kExitX = 10.59f;
constexpr float kWaveFade = 0.3f;

/// A fight: where its walls close, how many may come and how many must fall.
struct Fight {
    int spawnedAtMost;  ///< One more once its figure, or the flag, has raised the quota.
    int aliveAtMost;
    int end;
};
// Both limits are tested with <= before a spawn, so the counts can go one past them: {9, 2, 10}
// still spawns at 9 spawned and 2 alive, giving 10 and 3. The first fight thus reaches its end of
// 10 unaided. The others stop one short, the second at 11 of 12, the third at 14 of 15 and the
// fourth at 19 of 20, until their quota is raised by one.
constexpr std::array<Fight, 4> kFights{{{9, 2, 10}, {10, 3, 12}, {13, 3, 15}, {18, 3, 20}}};

/// Hero x at which each of the road's three cues fires, once.
constexpr std::array<float, 3> kCueX{5.15892f, 5.75f, 8.73f};

constexpr Hint kIntroHint{29, {1.256132f, 0.2985008f, -0.06678724f}, msg::SpawnParamMessageB, 3};
constexpr Hint kThirdFightHint{36, {6.849231f, 0.2738008f, -0.2252872f}, msg::SpawnParamMessageC, 5};
constexpr Hint kFinaleHintA{39, {9.4663f, 0.2432f, -0.1339f}, msg::SpawnParamMessageB, 2};
constexpr Hint kFinaleHintB{40, {9.618f, 0.3279f, -0.0735f}, msg::SpawnParamMessageC, 3};

/// Stage 8: the mill road. Two casks roll off as the coopers spot the hero; more coopers come out of the casks by
/// the road, a lamplighter and a dozing watchman must be roused, and the freed millers cheer at the end.
class StageDirector08 final : public StageDirector {
public:
    StageDirector08() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector08>& type) {
        using Self = StageDirector08;
        type.Include<StageDirector>();
        type.Field("enemyPrefabA", &Self::enemyPrefabA);
        type.Field("unitPrefabs", &Self::unitPrefabs);
        type.Field("figurePrefab", &Self::figurePrefab);
        type.Field("figureEffectPrefab", &Self::figureEffectPrefab);
        type.Field("introFigureA", &Self::introFigureA);
        type.Field("introFigureB", &Self::introFigureB);
        type.Field("introPropRenderer", &Self::introPropRenderer);
        type.Field("figures", &Self::figures);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        type.Field("cameraTargetB", &Self::cameraTargetB);
        type.Field("finaleActors", &Self::finaleActors);
        type.Field("finaleCrowd", &Self::finaleCrowd);
        type.Field("finaleFigure", &Self::finaleFigure);
        type.Field("cueTargetB", &Self::cueTargetB);
        type.Field("cueTargetC", &Self::cueTargetC);
        type.Field("companionSpawnPoint", &Self::companionSpawnPoint);
        type.Field("middleMarker", &Self::middleMarker);

        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        DescribeCutsceneCues(type);
        // The lamplighter, once struck, opens the third fight and wakes its casks.
        type.On(msg::ArmSection.Numbered(3), [](Self& self) { self.fights[2].active = true; });
        // Does in one message what ArmSection 3 and StartSection3Figures do in two: it turns on
        // the third fight, index 2, and starts casks 3 and 4.
        type.On(msg::RelayForwardedMessage, [](Self& self) {
            self.fights[2].active = true;
            self.StartRoutine(self.PairRoutine(3));
        });
        // Either message raises the quota of the third or fourth fight by one. Run clears the flag
        // when the third fight ends, so the fourth needs a message of its own.
        for (Message flag : {msg::SetExtraSpawnFlag, msg::RelayTriggeredMessage})
            type.On(flag, [](Self& self) { self.extraSpawnFlag = true; });
        type.On(msg::StartSection1Figures, [](Self& self) { self.StartRoutine(self.PairRoutine(0)); });
        type.On(msg::StartSection3Figures, [](Self& self) { self.StartRoutine(self.PairRoutine(3)); });
        type.On(msg::StartFigure6, [](Self& self) { self.StartRoutine(self.CaskRoutine(5)); });
        type.On(msg::SectionCleared, [](Self& self) { self.SectionCleared(kFirstArea); });
        type.On(msg::SectionClearedFinal, [](Self& self) { self.SectionCleared(kWholeRoad); });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, 4.0f); });
        type.On(msg::FollowTargetB, [](Self& self) { self.FollowTarget(self.cameraTargetB, 4.0f); });
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
    }

private:
    // The two flags together give a fight's stage: inactive and pending is waiting, active and
    // pending is its first frame, active and not pending is running, and neither is over. Since
    // setupPending never goes back to true, the position checks in Update can't start a finished
    // fight again.
    struct FightState {
        bool active = false, setupPending = true;
    };

    // The markers must be in place before the first Update, which reads their positions to start
    // fights.
    void Awake() {
        StageDirector::Awake();
        for (int i = 0; i < 4; ++i) markers[i] = Require(kSectionMarkers[i]);
        companionPrefab = prefab::Stage08CompanionPrefab.Numbered(stageState->heroIndex);
        Instantiate(companionPrefab, companionSpawnPoint->Position());
    }

    // Counted from the end of StepOnRoutine, the first fight goes active at 4.5 seconds (2 + 0.2 +
    // 1.2 + 0.7 + 0.4) and the controls are shown at 5.6, so Update is already running the fight
    // while the last 1.1 seconds of the scene play out.
    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool,
                       {enemyPrefabA, unitPrefabs[2], unitPrefabs[1], figurePrefab, unitPrefabs[3], unitPrefabs[0]});
        RequirePrefabs(pool::StagePool, {figureEffectPrefab, prefab::HintPrefab});
        arena.Set(kOpening);
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        PlayMusic(sound::StageMusicA, Restart::UnlessPlaying);
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = false;
        // Even indexes get one idle clip and odd ones the other, so the two casks of a pair, 0 and
        // 1 or 3 and 4, don't move alike.
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i]->Play(i % 2 == 0 ? clip::IdleClip : clip::FigureIdleClipB);
        co_yield StepOnRoutine();
        introFigureA->Play(clip::IdleClip);
        introFigureB->Play(clip::FigureIdleClipB);
        co_yield Seconds{2};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        cameraController->follow = true;
        FollowTarget(cameraTargetA, 4.0f);
        co_yield Seconds{0.2f};
        AudioController::Play(sound::Stage08IntroSoundA);
        ShowHint(kIntroHint);
        co_yield Seconds{1.2f};
        introFigureA->Play(clip::FigureWakeClipA);
        introFigureB->Play(clip::FigureWakeClipB);
        co_yield Seconds{0.7f};
        SpawnFigureEffect(*introFigureA, {-0.1f, 0.15f, 0.07f});
        SpawnFigureEffect(*introFigureB, {-0.05f, 0.15f, 0.07f});
        AudioController::Play(sound::Stage08IntroSoundB);
        co_yield Seconds{0.4f};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        fights[0].active = true;
        co_yield Seconds{0.5f};
        introFigureA->Play(clip::IntroFigureClipA);
        introFigureB->Play(clip::IntroFigureClipB);
        introPropRenderer->SetEnabled(false);
        co_yield Seconds{0.3f};
        AudioController::Play(sound::EventSoundF);
        co_yield Seconds{0.3f};
        ShowControls();
    }

    void SpawnFigureEffect(const BoneAnimation& figure, Vector3 offset) const {
        SpawnPool& pool = Pool(pool::StagePool);
        const Ref<GameObject> effect = pool.Spawn(figureEffectPrefab, figure.Object()->Position() + offset);
        // Sets x to -1 instead of negating it, so a pooled effect that comes back still mirrored
        // is not flipped round again.
        effect->SetLocalScale(effect->LocalScale().WithX(-1));
        pool.DespawnAfter(effect, 1);
    }

    void Update() {
        WidenCamera();
        Run(0);
        // Run(0) comes first, so on the frame the first fight ends this check already sees it idle
        // and can start the second at once if the hero stands past the marker.
        if (Idle(0) && fights[1].setupPending && HeroX() >= markers[1]->Position().x) fights[1].active = true;
        Run(1);
        // Cues depend on position alone, not on the fights. A hero who passes two thresholds
        // within one frame sets off both, in road order.
        for (std::size_t i = 0; i < kCueX.size(); ++i)
            if (cuePending[i] && HeroX() >= kCueX[i]) FireCue(i);
        Run(2);
        // The third fight has no such check, as messages turn it on; its marker serves just to
        // place its walls.
        if (!fights[1].active && !fights[2].active && !fights[3].active && fights[3].setupPending &&
            HeroX() >= markers[3]->Position().x)
            fights[3].active = true;
        Run(3);
        WatchExit(kExitX);
    }

    bool Idle(int from) const {
        for (int i = from; i < 4; ++i)
            if (fights[i].active) return false;
        return true;
    }

    /// The hero braces; the lamplighter starts beating its lantern; the watchman starts to snore.
    void FireCue(std::size_t i) {
        cuePending[i] = false;
        if (i == 0) hero->Send(msg::HeroCueMessageB);
        if (i == 1) cueTargetB->Send(msg::ObjectCueMessageA);
        if (i == 2) cueTargetC->Send(msg::ObjectCueMessageB);
    }

    void Run(int i) {
        FightState& state = fights[i];
        if (!state.active) return;
        arena.StopWidening();
        // Setup happens on the fight's first active frame. The walls must close before MiddleX is
        // read, and the middle marker must move before the spawn below, because SpawnA and SpawnB
        // pass its x to SpawnAtFarWall.
        if (state.setupPending) {
            arena.Enclose(*markers[i], kUsualReach);
            middleMarker->SetX(arena.MiddleX());
            if (i == 1) StartRoutine(CaskRoutine(2));
            state.setupPending = false;
            if (Random::Value() > 0.5f) AudioController::Play(sound::EventSoundF);
        }
        const Fight& fight = kFights[i];
        // False for the first fight, which needs no extra spawn. The second looks at the cask
        // flag, the third and fourth at the message flag.
        const bool raised = i == 1 ? figureReleased : i >= 2 && extraSpawnFlag;
        const EnemyGroup& enemies = Enemies();
        // SpawnTick stands first so that it is called on every active frame, even while the limits
        // hold spawning back; moved behind them, it would be skipped whenever they fail.
        if (SpawnTick() && enemies.spawnedCount <= fight.spawnedAtMost + (raised ? 1 : 0) &&
            enemies.aliveCount <= fight.aliveAtMost)
            i < 2 ? SpawnA() : SpawnB();
        // Both counts must reach the end: with 10 spawned and 9 killed the first fight goes on.
        if (enemies.spawnedCount < fight.end || enemies.killedCount < fight.end) return;
        state.active = false;
        // The first two fights reopen just the first area, which keeps the rest of the road shut
        // until the third is won.
        if (i < 2) return SectionCleared(kFirstArea);
        SectionCleared(kWholeRoad);
        if (i == 2) {
            StartRoutine(HintRoutine());
            extraSpawnFlag = false;
        } else {
            exitArmed = true;
            StartRoutine(FinaleRoutine());
        }
    }

    /// Always the same cooper; one in ten becomes the road's latest spawn.
    void SpawnA() {
        const float roll = Random::Value();
        const Ref<GameObject> spawned = arena.SpawnAtFarWall(enemyPrefabA, HeroX(), middleMarker->Position().x);
        if (roll >= 0.9f) lastSpawned = spawned;
    }

    /// A quarter each of the four coopers; all but the first become the road's latest spawn.
    void SpawnB() {
        // The product is cut down to an index, so 0.6 gives 2.4 and picks 2. Min covers a draw of
        // exactly 1, which would give 4, one past the end of unitPrefabs.
        const auto pick = Min<std::size_t>(static_cast<std::size_t>(Random::Value() * 4), 3);
        const Ref<GameObject> spawned = arena.SpawnAtFarWall(unitPrefabs[pick], HeroX(), middleMarker->Position().x);
        if (pick != 0) lastSpawned = spawned;
    }

    // Clearing the cask flag here keeps a cask that burst in the first fight from raising the
    // second fight's quota. The section messages come through here too, so they also reset it.
    void SectionCleared(const ArenaLayouts& layouts) {
        figureReleased = false;
        ShowWayOn(goSignA);
        arena.Open(layouts);
    }

    Routine CaskRoutine(int i) {
        // Hands over the address of lastSpawned, not its present value, so the routine can see
        // whichever enemy is latest when it looks. No other code here can turn figureReleased
        // true, so the second fight's raised quota hangs on this call.
        return FigureReleaseRoutine(i, figures[i], figurePrefab, figureReleased, nullptr, &lastSpawned);
    }

    /// Two casks of one fight, a second apart.
    Routine PairRoutine(int first) {
        StartRoutine(CaskRoutine(first));
        co_yield Seconds{1};
        // The second cask starts a second after the first one started, whether or not the first
        // has finished.
        StartRoutine(CaskRoutine(first + 1));
    }

    /// Decides before its wait, and keeps to it.
    Routine HintRoutine() const {
        if (!stageState->hintsOn) co_return;
        co_yield Seconds{0.5f};
        PlaceHint(kThirdFightHint);
    }

    // The music and second hint come at 5.8 seconds (0.5 + 1.5 + 2.44 + 1.36), the camera is
    // released at 6.8 and the controls return at 7.4. Run sets exitArmed before starting this, so
    // the exit is armed throughout the scene.
    Routine FinaleRoutine() {
        PlayUiClipB();
        controls->Send(msg::HideControlsMessage);
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetB, 4.0f);
        co_yield Seconds{1.5f};
        finaleFigure->Play(clip::FigureReleaseClipA);
        ShowHint(kFinaleHintA);
        AudioController::Play(sound::Stage08FinaleSoundA);
        co_yield Seconds{2.44f};
        AudioController::Play(sound::Stage08FinaleSoundB);
        co_yield Seconds{1.36f};
        AudioController::Play(sound::Stage08FinaleSoundC);
        AudioController::Play(sound::Stage08FinaleSoundD);
        PlayMusic(sound::FinaleMusic);
        ShowHint(kFinaleHintB);
        for (const Ref<CutsceneSequence>& actor : finaleActors) Replay(*actor);
        co_yield Seconds{1};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        co_yield Seconds{0.6f};
        controls->Send(msg::ShowControlsMessage);
        // With the road the player's again, the freed millers wave the hero on.
        for (const Ref<BoneAnimation>& miller : finaleCrowd) miller->CrossFade(clip::GuideClipA, kWaveFade);
    }

    PrefabName enemyPrefabA, figurePrefab, figureEffectPrefab, companionPrefab;
    std::array<PrefabName, 4> unitPrefabs;  ///< `SpawnB`'s draw, in quarters: C, B, A, D.
    Ref<BoneAnimation> introFigureA, introFigureB, finaleFigure;
    Ref<Renderer> introPropRenderer;
    std::array<Ref<BoneAnimation>, 6> figures;
    std::array<Ref<CutsceneSequence>, 3> finaleActors;  ///< The freed millers coming out.
    std::array<Ref<BoneAnimation>, 3> finaleCrowd;      ///< And the millers themselves.
    Ref<GameObject> cameraTargetA, cameraTargetB, cueTargetB, cueTargetC, companionSpawnPoint, middleMarker;
    // Shares its index with fights and kFights, so marker 0 belongs to the first fight.
    std::array<Ref<GameObject>, 4> markers;
    Ref<GameObject> lastSpawned;  ///< Where a cask's cues go, a frame after it bursts.
    std::array<FightState, 4> fights;
    std::array<bool, 3> cuePending{true, true, true};
    bool figureReleased = false, extraSpawnFlag = false;
};

}  // namespace

void RegisterStage08(ScriptRegistry& registry) { registry.Add<StageDirector08>(); }

}  // namespace cinder
