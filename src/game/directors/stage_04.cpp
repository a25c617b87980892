#include <utility>

#include "game/directors/prelude.h"
#include "game/directors/stage_director.h"
#include "game/names/enemies.h"
#include "game/stage/saved_level_stats.h"

namespace cinder {
namespace {

constexpr float kHeroZ = -0.3698469f;
constexpr StageFacts kFacts{.number = 4,
                            .heroEntry = {-0.6370365f, kGroundY, kHeroZ},
                            .firstStop = {-0.071276f, kGroundY, kHeroZ},
                            .emptiesStagePool = false};

/// The walls' x as the layout gives it, from a frame that lies 13.5 to the left of the stage.
constexpr ArenaLayout Layout(Span limits, float leftWall, float rightWall) {
    constexpr float kWallFrameX = 13.5f;
    return {limits, {leftWall + kWallFrameX, rightWall + kWallFrameX}};
}

constexpr Span kOpenLimits{0.3f, 3.29f}, kSection1Limits{0.3430722f, 1.297857f}, kSection2Limits{2.171468f, 2.670677f};
constexpr ArenaLayouts kOpening{Layout(kOpenLimits, -13.67974f, -9.73418f), Layout(kOpenLimits, -13.76274f, -9.65118f),
                                Layout({0.457f, 3.133f}, -13.76274f, -9.65118f),
                                Layout(kOpenLimits, -13.76274f, -9.65118f)};
constexpr ArenaLayouts kSection1{
    Layout(kSection1Limits, -13.58939f, -11.77151f), Layout(kSection1Limits, -13.67239f, -11.68851f),
    Layout({0.5000722f, 1.140857f}, -13.67239f, -11.68851f), Layout(kSection1Limits, -13.67239f, -11.68851f)};
constexpr ArenaLayouts kSection2{
    Layout(kSection2Limits, -11.74472f, -10.39006f), Layout(kSection2Limits, -11.82772f, -10.30706f),
    Layout({2.328468f, 2.513677f}, -11.82772f, -10.30706f), Layout(kSection2Limits, -11.82772f, -10.30706f)};

constexpr Wave kWave{4, 2};
constexpr float kSpawnInterval = 0.3f;
constexpr int kStevedoreHitPoints = 120;
constexpr float kExitX = 3.696381f;
constexpr Vector3 kExitWalk{5, kGroundY, kHeroZ};

/// Six sparks over the quay, one every 0.1-0.2 s.
constexpr int kBurstEffects = 6;
constexpr float kBurstSpread = 0.3f, kBurstLife = 3;

/// Over the stage's first enemy; its x offset depends on the side it stands on.
constexpr Hint kFirstEnemyHint{19, {0, 0.146823f, 0.0635786f}, msg::SpawnParamMessageB, 2.5f};
constexpr float kHintRightOfHero = -0.151249f, kHintLeftOfHero = 0.05f;

/// Stage 4: the stevedores of the outer quay. A lookout whistles them up, and two fights follow.
class StageDirector04 final : public StageDirector {
public:
    StageDirector04() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector04>& type) {
        using Self = StageDirector04;
        type.Include<StageDirector>();
        type.Field("enemyPrefabA", &Self::enemyPrefabA);
        type.Field("enemyPrefabC", &Self::enemyPrefabC);
        type.Field("introFigure", &Self::introFigure);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        type.Field("sectionPhase", &Self::sectionPhase);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        for (Message arrived : {msg::GiveControl, msg::WalkArrivedMessage}) type.On(arrived, &Self::GiveControl);
        type.On(msg::ArmSection.Numbered(1), [](Self& self) { self.section1.active = true; });
        type.On(msg::ArmSection.Numbered(2), [](Self& self) { self.section2.active = true; });
        type.On(msg::EndSectionB, [](Self& self) { self.section2.active = false; });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
    }

private:
    struct Section {
        bool active = false, setupPending = true;
        float middleX = 0;
    };

    void Awake() {
        StageDirector::Awake();
        section1Marker = Require(object::SectionPointName2);
        section2Marker = Require(object::SectionPointName3);
        burstPoint = Require(object::BurstPoint);
    }

    Routine IntroRoutine() {
        arena.Set(kOpening);
        PlayMusic(sound::StageMusicA);
        PlayUiClipB();
        co_yield Seconds{0.4f};
        PlacePlayer();
        co_yield Seconds{0.4f};
        PlayUiClipA();
        introFigure->Play(clip::IdleClip);
    }

    void Update() {
        RunBurst();
        if (sectionPhase == 1 && Idle() && section1.setupPending && HeroX() >= section1Marker->Position().x) {
            SetUp(section1, kSection1);
            StartRoutine(BurstDelayRoutine());
            StartRoutine(Section1IntroRoutine());
        }
        if (section1.active && SpawnTick()) {
            if (Enemies().spawnedCount < kWave.quota && Enemies().aliveCount < kWave.aliveLimit) SpawnA();
            if (Stevedores().spawnedCount < 1 && Stevedores().aliveCount < 1) SpawnC();
        }
        if (section1.active && IsBeaten(kWave) && Stevedores().spawnedCount >= 1 && Stevedores().killedCount >= 1) {
            if (sectionPhase == 1) sectionPhase = 2;
            section1.active = false;
            SectionCleared();
        }
        if (sectionPhase == 2 && Idle() && section2.setupPending && HeroX() >= section2Marker->Position().x)
            section2.active = true;
        if (section2.active) {
            if (section2.setupPending) SetUp(section2, kSection2);
            if (SpawnTick() && Enemies().spawnedCount < kWave.quota && Enemies().aliveCount < kWave.aliveLimit)
                arena.SpawnAtFarWall(enemyPrefabA, HeroX(), section2.middleX);
            if (IsBeaten(kWave)) {
                if (sectionPhase == 2) sectionPhase = 0;
                section2.active = false;
                exitArmed = true;
                SectionCleared();
            }
        }
        WatchExit(kExitX);
    }

    bool Idle() const { return !section1.active && !section2.active; }
    EnemyGroup& Stevedores() const { return stageState->groupC; }

    void SetUp(Section& section, const ArenaLayouts& layouts) {
        arena.Set(layouts);
        section.middleX = arena.MiddleX();
        section.setupPending = false;
    }

    /// One timer paces both sections; it says when a spawn may be tried.
    bool SpawnTick() {
        spawnTimer += Time::Delta();
        if (spawnTimer < kSpawnInterval) return false;
        spawnTimer = 0;
        return true;
    }

    void SpawnA() {
        const Ref<GameObject> spawned = arena.SpawnAtFarWall(enemyPrefabA, HeroX(), section1.middleX);
        if (!std::exchange(hintPending, false)) return;
        hintTarget = spawned;
        StartRoutine(HintRoutine());
    }

    void SpawnC() const {
        const GameObject& wall = HeroX() > section1.middleX ? *arena.leftWall : *arena.rightWall;
        arena.SpawnAt(enemyPrefabC, wall)->Send(msg::UnitValueMessage, kStevedoreHitPoints);
    }

    void SectionCleared() {
        ShowWayOn(goSignA);
        Stevedores().spawnedCount = Stevedores().killedCount = 0;
        arena.Set(kOpening);
    }

    void RunBurst() {
        if (!burstOn) return;
        burstTimer += Time::Delta();
        if (burstTimer >= burstInterval) {
            const Vector3 at = burstPoint->Position() + kRight * Random::Range(-kBurstSpread, kBurstSpread);
            Pool(pool::EffectPool)
                .DespawnAfter(Pool(pool::EffectPool).Spawn(prefab::BurstEffectPrefab, at), kBurstLife);
            ++burstCount;
            burstInterval = Random::Range(0.1f, 0.2f);
            burstTimer = 0;
        }
        if (burstCount >= kBurstEffects) burstOn = false;
    }

    Routine BurstDelayRoutine() {
        co_yield Seconds{Random::Range(1.0f, 2.5f)};
        burstOn = true;
    }

    Routine Section1IntroRoutine() {
        controls->Send(msg::HideControlsMessage);
        PlayUiClipB();
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.9f};
        introFigure->StopAll();
        introFigure->Play(clip::FigureClipA);
        introFigure->PlayQueued(clip::IdleClip);
        co_yield Seconds{2};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        co_yield Seconds{0.5f};
        introFigure->Object()->Destroy();
        controls->Send(msg::ShowControlsMessage);
        section1.active = true;
    }

    Routine HintRoutine() {
        if (!stageState->hintsOn) co_return;
        co_yield Seconds{2.5f};
        if (!hintTarget || !hintTarget->IsActive() || hintTarget->Get<Character>()->HitPoints() < 1) co_return;
        Hint hint = kFirstEnemyHint.From(hintTarget->Position());
        hint.position.x += hintTarget->Position().x <= HeroX() ? kHintLeftOfHero : kHintRightOfHero;
        ShowHint(hint, hintTarget);
    }

    Routine OutroRoutine() {
        HideControls();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, kExitWalk);
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    static constexpr float kTargetFollowSpeed = 4;

    PrefabName enemyPrefabA, enemyPrefabC;  ///< The main group's, and the stevedore of group C.
    Ref<BoneAnimation> introFigure;
    Ref<GameObject> cameraTargetA, section1Marker, section2Marker, burstPoint, hintTarget;
    int sectionPhase = 1;  ///< 1 until the first fight is won, 2 until the second is, then 0.
    Section section1, section2;
    float spawnTimer = 0;
    bool hintPending = true;
    bool burstOn = false;
    int burstCount = 0;
    float burstTimer = 0, burstInterval = 0.1f;
};

}  // namespace

void RegisterStage04(ScriptRegistry& registry) { registry.Add<StageDirector04>(); }

}  // namespace cinder
