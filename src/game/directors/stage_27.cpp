#include <array>
#include <cmath>
#include <span>

#include "game/combat/effects.h"
#include "game/directors/prelude.h"
#include "game/directors/scrolling_tiles.h"
#include "game/directors/stage_director.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

// The audio first; the camera, the controls and the HUD once the avatar stands in the view. No markers: the run has
// no arena.
constexpr WakeLookup kStage27Wake[] = {tag::AudioControllerTag};
constexpr WakeLookup kStage27WakeAvatar[] = {tag::CameraTag, tag::HudControlsTag, tag::UiAnimationTag};
constexpr StageFacts kFacts{.number = 27,
                            .heroEntry = {-100, kGroundY, -0.2959051f},
                            .emptiesStagePool = false,
                            .hasArena = false,
                            .wake = kStage27Wake};

constexpr int kAward = 9;
constexpr Vector3 kAvatarStart{0.181f, 0.728f, -0.2688946f};
constexpr float kAnchorFollowSpeed = 30, kTileWidth = 3.808f, kTileMargin = 0.465f;
constexpr float kSpeedBefore = 0.9f, kSpeedAfter = 1.4f, kSpeedUpTime = 3;
constexpr float kFinaleX = 11;

// Everything comes in past the right edge of the view and rests, once it is left behind, below x -1.
constexpr float kEntryX = 2.2f, kLaneEntryX = 2.0f, kGoneX = -1, kMarkerEndX = 2.3f, kRunY = 0.198f;
constexpr float kLanes[] = {-0.12f, -0.283f, -0.448f};
constexpr float kNearestLane = kLanes[0], kFarthestLane = kLanes[2];
constexpr float kWarningTime = 1.6f;
constexpr int kFasterAfter = 15;
constexpr int kRandomLane = -1;

/// Which warning markers a warned obstacle lights.
constexpr int kAllWarnings[] = {0, 1, 2}, kNearWarning[] = {0}, kFarWarning[] = {2};

/// The fifteen pieces of the broken bar: the frame each shows, and its tilt.
struct Piece {
    int frame;
    float tilt;
};
constexpr Piece kBarPieces[] = {{1, -332.5f}, {1, 17.5f},   {4, -203.6f}, {2, -355.6f}, {3, -134.4f},
                                {1, -1.7f},   {4, -159.1f}, {4, 277.53f}, {3, -202.9f}, {5, -19.29f},
                                {1, 27.2f},   {1, -356.4f}, {5, -82.47f}, {2, 348.1f},  {3, -19.29f}};

/// A rotation with its z component dropped, made whole again; a half turn about z leaves none, so no turn at all.
Quaternion WithoutRoll(Quaternion rotation) {
    rotation.z = 0;
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.w * rotation.w);
    if (length == 0) return {};
    return {rotation.x / length, rotation.y / length, 0, rotation.w / length};
}

/// Stage 27: the run over the pass. The street runner keeps her place on screen while the road, its obstacles,
/// the lane hazards and the porters scroll at her; she ducks, leaps and dodges through a quota of warned obstacles,
/// is charged up by the marker that follows, and smashes through a second quota to the top of the pass.
class StageDirector27 final : public StageDirector {
public:
    using Self = StageDirector27;

    StageDirector27() : StageDirector(kFacts) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<StageDirector>();
        type.Forget(msg::PlacePlayer);  // the runner keeps her place on screen; nobody walks her to a start
        type.Field("scrollAnchor", &Self::scrollAnchor);
        type.Field(
            "groundTiles", [](Self & self) -> auto& { return self.groundTiles.tiles; });
        type.Field("scrollSpeed", &Self::scrollSpeed);
        type.Field("viewAnimation", &Self::viewAnimation);
        type.Field("runStartTargets", &Self::runStartTargets);
        type.Field("obstacles", &Self::obstacles);
        type.Field("obstacleARenderers", &Self::obstacleARenderers);
        type.Field("pieceMarkers", &Self::pieceMarkers);
        type.Field("warningMarkers", &Self::warningMarkers);
        type.Field("obstacleQuota", &Self::obstacleQuota);
        type.Field("closingQuota", &Self::closingQuota);
        type.Field("phaseMarker", &Self::phaseMarker);
        type.Field("finaleTilt", &Self::finaleTilt);
        type.Field("finaleFigureA", &Self::finaleFigureA);
        type.Field("finaleAnimationA", &Self::finaleAnimationA);
        type.Field("finaleFigureB", &Self::finaleFigureB);
        type.Field("finaleAnimationB", &Self::finaleAnimationB);
        type.Field("notchAdjustA", &Self::notchAdjustA);
        type.Field("notchAdjustB", &Self::notchAdjustB);
        type.Field("patternStep", &Self::patternStep);
        type.Field("laneIntervalMin", &Self::laneIntervalMin);
        type.Field("laneIntervalMax", &Self::laneIntervalMax);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::LateUpdate, &Self::ScrollUpdate);
        // What the runner tells the stage.
        type.On(msg::RunnerHitMessage, &Self::RestartViewClip);
        type.On(msg::RunnerHurtEndMessage, [](Self& self) { self.awardChance = false; });
        for (Message broken : {msg::BarBrokenMessage, msg::BreakObstacle}) type.On(broken, &Self::BreakObstacle);
        type.On(msg::PowerUpStartMessage, &Self::StartSpeedTween);
        for (Message charged : {msg::PowerUpReadyMessage, msg::StartClosingPhase})
            type.On(charged, [](Self& self) { self.closingPhase = true; });
        type.On(msg::PlayerCharacterDownMessage, &Self::FailForTheFallen);
        type.On(msg::SetScrollSpeed, [](Self& self, float value) { self.scrollSpeed = value; });
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
    }

private:
    enum Obstacle { kBar, kHurdle, kNearLane, kFarLane };

    // The avatar is made before the hero, and so steps before him; but his prefab is looked for first.
    void Awake() {
        FindState();
        RequireHeroPrefab();
        avatar = Instantiate(prefab::RunAvatarPrefab.Numbered(stageState->heroIndex), kAvatarStart);
        LookFor(kStage27WakeAvatar);
        FindRig();
        MakeHero();
        // He stays where he is made, off the run: the walls are the runner's.
        KeepHeroOffTheFloor(true);
    }

    Routine IntroRoutine() {
        award09Saved = SaveApi::LoadOr(save::AwardOnceKey(kAward), 0);
        RequirePrefabs(pool::StagePool,
                       {prefab::StageEffectPrefabA, prefab::StageEffectPrefabB, prefab::StageEffectPrefabC});
        RequirePrefabs(pool::EffectPool,
                       {prefab::LaneWarningPrefab, prefab::LaneObstaclePrefabA, prefab::LaneObstaclePrefabB});
        RequirePrefabs(pool::UnitPool, {prefab::RunEnemyPrefab});
        RequirePrefabs(pool::EffectPool, {prefab::DebrisPiecePrefab});
        auto& loop = viewAnimation->State(clip::ViewLoopClip);
        loop.layer = 3;
        loop.speed = 4;
        loop.additive = true;
        viewAnimation->State(clip::ViewScrollClip).speed = 1.4f;
        viewAnimation->Play(clip::ViewScrollClip);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            notchAdjustA->SetLocalScale(Vector3{0.1220429f, 0.1220429f, 0.1220429f});
            notchAdjustA->SetPosition({kFinaleX, 0.282f, -0.142f});
            notchAdjustB->SetLocalScale(Vector3{0.895f, 0.895f, 0.895f});
        }
        PlayMusic(sound::RunMusic, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        hero->Send(msg::HeroIntroMessage);
        PlayUiClipB();
        avatar->Send(msg::AvatarIntroMessage);
        co_yield Seconds{0.2f};
        FollowTarget(scrollAnchor, kAnchorFollowSpeed);
        // The two buttons take the runner's duck and jump.
        Require(tag::ActionButtonTagA)->SendRequired(msg::FindPartnerE);
        Require(tag::JumpButtonTag)->SendRequired(msg::FindReceiverB);
        avatar->Send(msg::LaunchRoutine);
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkMessage);
        PlayUiClipA();
        cameraController->follow = true;
        co_yield Seconds{0.8f};
        ShowControls();
        for (const Ref<GameObject>& target : runStartTargets) target->Send(msg::BeginMessage);
        laneInterval = Random::Range(laneIntervalMin, laneIntervalMax);
        lanesOn = true;
        co_yield Seconds{1};
        for (int i = 0; i < 3; ++i) {
            SpawnEnemy();
            co_yield Seconds{Random::Range(0.2f, 0.7f)};
        }
        co_yield Seconds{4};
        obstaclePhase = wavesOn = true;
    }

    void Update() {
        groundTiles.Leapfrog(scrollAnchor->Position().x, kTileWidth, kTileMargin);
        if (obstaclePhase) ObstaclePhaseTick();
        if (closingPhase) ClosingPhaseTick();
        if (lanesOn) LaneTimerTick();
        if (wavesOn) WaveTimerTick();
    }

    void ScrollUpdate() {
        groundTiles.Scroll(scrollSpeed);
        const Vector3 step = kLeft * (Time::Delta() * scrollSpeed);
        for (const Ref<GameObject>& obstacle : obstacles)
            if (obstacle->Position().x >= kGoneX) obstacle->Translate(step);
        const float markerX = phaseMarker->Position().x;
        if (markerX >= kGoneX && markerX <= kMarkerEndX) phaseMarker->Translate(step);
    }

    void RestartViewClip() const {
        viewAnimation->Stop(clip::CameraShakeClip);
        viewAnimation->Play(clip::CameraShakeClip);
    }

    void StartSpeedTween() {
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), kSpeedBefore, kSpeedAfter, msg::SetScrollSpeed, {.time = kSpeedUpTime});
    }

    /// The obstacle phase's pace: one obstacle every 3 s, every 2 s once fifteen have come.
    static float PhaseInterval(int placed) { return placed >= kFasterAfter ? 2.f : 3.f; }

    // The obstacle phase: warned obstacles, one a tick, then the marker that charges the runner.

    void ObstaclePhaseTick() {
        if (!Elapsed(obstacleTimer, obstacleInterval)) return;
        obstacleInterval = PhaseInterval(obstaclesPlaced);
        if (obstaclesPlaced < obstacleQuota) StartRoutine(WarnedObstacle(static_cast<Obstacle>(Random::Range(0, 4))));
        // A placement counts only once its warning is over, so the tick that finds the quota reached comes after.
        if (obstaclesPlaced >= obstacleQuota) {
            obstaclePhase = false;
            StartRoutine(PhaseEndRoutine());
        }
    }

    Routine WarnedObstacle(Obstacle which) {
        static constexpr std::span<const int> kWarnings[] = {kAllWarnings, kAllWarnings, kNearWarning, kFarWarning};
        for (int marker : kWarnings[which])
            Pool(pool::EffectPool)
                .Spawn(prefab::LaneWarningPrefab, warningMarkers[static_cast<std::size_t>(marker)]->Position(),
                       Quaternion::Euler({35, 0, 0}));
        co_yield Seconds{kWarningTime};
        Place(which);
        ++obstaclesPlaced;
    }

    Routine PhaseEndRoutine() {
        co_yield Seconds{1.5f};
        avatar->Send(msg::ArmFinale);
        co_yield Seconds{1};
        phaseMarker->SetX(kEntryX);
    }

    // The closing phase: the charged runner smashes through unwarned obstacles, then the finale.

    void ClosingPhaseTick() {
        if (!Elapsed(closingTimer, closingInterval)) return;
        closingInterval = PhaseInterval(closingPlaced);
        if (closingPlaced < closingQuota) {
            Place(Random::Range(1, 3) == 1 ? kBar : kHurdle);
            ++closingPlaced;
        }
        if (closingPlaced >= closingQuota) {
            closingPhase = wavesOn = false;
            StartRoutine(FinaleAfterRoutine());
        }
    }

    Routine FinaleAfterRoutine() {
        co_yield Seconds{3};
        StartRoutine(StageEndRoutine());
    }

    /// Puts an obstacle back at the right edge, whole again.
    void Place(Obstacle which) {
        obstacles[which]->SetX(kEntryX);
        if (which != kBar) return;
        for (const Ref<Renderer>& part : obstacleARenderers)
            if (!part->IsEnabled()) part->SetEnabled(true);
    }

    void BreakObstacle() {
        if (!obstacleARenderers[0]->IsEnabled()) return;
        for (const Ref<Renderer>& part : obstacleARenderers) part->SetEnabled(false);
        for (std::size_t i = 0; i < std::size(kBarPieces); ++i) {
            const Ref<GameObject> piece =
                Pool(pool::EffectPool).Spawn(prefab::DebrisPiecePrefab, pieceMarkers[i]->Position());
            piece->Send(msg::ShowFrame.Numbered(kBarPieces[i].frame));
            piece->Send(msg::SetTilt, kBarPieces[i].tilt);
        }
    }

    // The lane hazards, from the end of the intro to the end of the stage.

    /// One hazard down a lane, or down any depth between the outer two.
    void SpawnLane(int lane) const {
        const PrefabName prefab = Random::Value() < 0.8f ? prefab::LaneObstaclePrefabA : prefab::LaneObstaclePrefabB;
        const float z = lane == kRandomLane ? Random::Range(kNearestLane, kFarthestLane) : kLanes[lane];
        Pool(pool::EffectPool).Spawn(prefab, {kLaneEntryX, kRunY, z})->SendRequired(msg::SetSpeed, scrollSpeed);
    }

    void LaneTimerTick() {
        if (!Elapsed(laneTimer, laneInterval)) return;
        laneInterval = Random::Range(laneIntervalMin, laneIntervalMax);
        const float r = Random::Value();
        if (r < 0.25f)
            StartRoutine(LaneRowRoutine(kZigzagIn));
        else if (r < 0.5f)
            StartRoutine(LaneRowRoutine(kZigzagOut));
        else if (r < 0.75f)
            StartRoutine(LaneBurstsRoutine());
        else
            StartRoutine(LaneScatterRoutine());
    }

    static constexpr int kZigzagIn[] = {0, 1, 2, 1, 0, 1, 2}, kZigzagOut[] = {2, 1, 0, 1, 2, 1, 0};

    Routine LaneRowRoutine(std::span<const int> lanes) {
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            if (i > 0) co_yield Seconds{patternStep};
            SpawnLane(lanes[i]);
        }
    }

    Routine LaneBurstsRoutine() {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) co_yield Seconds{patternStep};
            StartRoutine(LaneBurstRoutine());
        }
    }

    /// All three lanes at once, a moment apart.
    Routine LaneBurstRoutine() {
        for (int lane = 0; lane < 3; ++lane) {
            if (lane > 0) co_yield Seconds{0.03f};
            SpawnLane(lane);
        }
    }

    Routine LaneScatterRoutine() {
        const float r = Random::Value();
        const int count = r <= 0.25f ? 5 : r <= 0.75f ? 3 : 4;
        for (int i = 0; i < count; ++i) {
            SpawnLane(kRandomLane);
            co_yield Seconds{patternStep};
        }
    }

    // The porters, in waves until the closing quota.

    void SpawnEnemy() {
        const float z = Random::Range(kNearestLane, kFarthestLane);
        const Ref<GameObject> enemy = Pool(pool::UnitPool).Spawn(prefab::RunEnemyPrefab, {kEntryX, kRunY, z});
        enemy->SendRequired(msg::SetSpeed, scrollSpeed * Random::Range(0.2f, 0.4f));
    }

    void WaveTimerTick() {
        if (!Elapsed(waveTimer, waveInterval)) return;
        waveInterval =
            static_cast<float>(obstaclesPlaced >= obstacleQuota ? Random::Range(3, 6) : Random::Range(7, 15));
        const float r = Random::Value();
        StartRoutine(WaveRoutine(r < 0.33f ? 1 : r < 0.66f ? 2 : 3));
    }

    Routine WaveRoutine(int count) {
        for (int i = 0; i < count; ++i) {
            SpawnEnemy();
            co_yield Seconds{Random::Range(0.2f, 1.f)};
        }
    }

    // The top of the pass.

    Routine StageEndRoutine() {
        PlayUiClipB();
        HideControls();
        if (awardChance && award09Saved != 1) {
            award09Saved = 1;
            SaveOrLog(save::AwardOnceKey(kAward), 1);
            stageState->ShowAward(kAward);
        }
        co_yield Seconds{2};
        avatar->Send(msg::AvatarFinaleMessage);
        viewAnimation->Stop(clip::ViewScrollClip);
        cameraController->follow = false;
        finaleTilt->SetLocalRotation(WithoutRoll(finaleTilt->LocalRotation()));
        cameraController->Object()->SetX(kFinaleX);
        finaleFigureA->Play(clip::RunFinaleClipA);
        finaleFigureB->Play(clip::RunFinaleWatchClip);
        PlayAmbience(sound::RunFinaleAmbience);
        co_yield Seconds{1.3f};
        finaleFigureA->Play(clip::RunFinaleClipB);
        AudioController::Play(sound::RunFinaleSoundA);
        co_yield Seconds{2};
        viewAnimation->Play(clip::ViewFinaleClip);
        finaleSound = AudioController::Play(sound::RunFinaleLoopSound);
        co_yield Seconds{1.5f};
        finaleFigureA->Play(clip::RunFinaleClipC);
        SpawnFor(1, pool::StagePool, prefab::StageEffectPrefabC, FigurePosition() + Vector3{0.07f, 0.1f, 0.07f});
        AudioController::Play(sound::RunFinaleSoundB);
        co_yield Seconds{1.6f};
        finaleAnimationB->Play(clip::RunFinaleGateClip);
        co_yield Seconds{0.55f};
        const Vector3 burst = FigurePosition() + Vector3{0, 0.1f, 0};
        SpawnFor(0.4166667f, pool::StagePool, prefab::StageEffectPrefabA, burst);
        SpawnFor(0.16f, pool::StagePool, prefab::StageEffectPrefabB, burst);
        finaleFigureA->Play(clip::RunFinaleClipD);
        finaleAnimationA->Play(clip::RunFinaleBurstClip);
        viewAnimation->Stop(clip::ViewFinaleClip);
        cameraController->Shake();
        AudioController::Play(sound::ImpactSound);
        AudioController::Play(sound::RunFinaleSoundC);
        co_yield Seconds{0.3f};
        if (finaleSound) finaleSound.Stop();
        co_yield Seconds{2.7f};
        StartRoutine(msg::StageClear);
    }

    Vector3 FigurePosition() const { return finaleFigureA->Object()->Position(); }

    Ref<GameObject> scrollAnchor, avatar, phaseMarker, finaleTilt, notchAdjustA, notchAdjustB;
    ScrollingTiles groundTiles;
    float scrollSpeed = 0;
    Ref<Animation> viewAnimation, finaleAnimationA, finaleAnimationB;
    Ref<BoneAnimation> finaleFigureA, finaleFigureB;
    std::array<Ref<GameObject>, 5> runStartTargets;
    /// The bar to duck, the hurdle to leap, and the obstacles of the near and far lanes.
    std::array<Ref<GameObject>, 4> obstacles;
    std::array<Ref<Renderer>, 6> obstacleARenderers;
    std::array<Ref<GameObject>, std::size(kBarPieces)> pieceMarkers;
    std::array<Ref<GameObject>, 3> warningMarkers;
    int obstacleQuota = 0, closingQuota = 0;
    float patternStep = 0, laneIntervalMin = 0, laneIntervalMax = 0;

    int award09Saved = 0, obstaclesPlaced = 0, closingPlaced = 0;
    bool obstaclePhase = false, closingPhase = false, lanesOn = false, wavesOn = false, awardChance = true;
    float obstacleTimer = 0, obstacleInterval = 1, closingTimer = 0, closingInterval = 1;
    float laneTimer = 0, laneInterval = 0, waveTimer = 0, waveInterval = 5;
    AudioObject finaleSound;
};

}  // namespace

void RegisterStage27(ScriptRegistry& registry) { registry.Add<StageDirector27>(); }

}  // namespace cinder
