#include <array>
#include <utility>

#include "game/combat/effects.h"
#include "game/directors/chapter_end_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/directors/summon.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/layers.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr int kSections = 8;
constexpr int kWaveSize = 4;
/// The markers that start the fights, in order; the first fight starts at the second of the usual anchors.
constexpr std::array<ObjectName, kSections> kMarkers{
    object::SectionAnchorNameB, object::SectionAnchorNameC, object::SectionAnchorNameD, object::Stage36MarkerName4,
    object::Stage36MarkerName5, object::Stage36MarkerName6, object::Stage36MarkerName7, object::Stage36MarkerName8};
/// Whether a fight's wave ends with the large enemy.
constexpr std::array<bool, kSections> kEndsLarge{false, false, false, false, false, true, false, true};

// The opened stage runs this far past the last marker.
constexpr float kOpenPastLast = 0.584f;
constexpr float kOpenLeft = 0.19f, kNotchOpenLeft = 0.347f;
constexpr Vector3 kNotchLeftEdge{-0.81f, 0.0636f, 36.793f}, kNotchRightEdge{0.81f, 0.0636f, 36.793f};

constexpr float kPropAOffset = 0.137f, kPropBOffset = -0.026f, kParkedX = -10;
constexpr Span kWavePause{0.3f, 1};
constexpr float kSmallFromWall = 0.4f, kLargeFromWall = 0.5f, kSpotScatter = 0.17f, kLargeDepthMargin = 0.05f;
// The summoned may leave past the exit marker, which rides under the cog.
constexpr SummonLook kSmallSummon{.portalScale = 0.0009809104f,
                                  .scalesXOnly = true,
                                  .shift = 0.0225157f,
                                  .effectY = 0.1849f,
                                  .effectDepth = -0.0151912f,
                                  .summonedCue = msg::EnableExit};
constexpr SummonLook kLargeSummon{.portalScale = 0.0012f,
                                  .portalShifts = false,
                                  .besidePortal = {{-0.0097f, -0.017f, 0.01618f, 0.0107f}},
                                  .summonedCue = msg::EnableExit};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.5447793f, 0};

// The cog: fast until it is on screen, then slow until it has crossed it.
struct MoverPace {
    float fastUntil, fastFactor, slowFactor;
};
constexpr float kMoverStopShort = 0.145f;
constexpr MoverPace kNotchPace{0.18f, 6, 1.1f}, kUsualPace{0.12f, 4, 1};
constexpr float kMoverReach = 0.057f;
constexpr Message kMoverHit = msg::HazardDamageMessage;  // the cog's blow lands as a hazard's, guard or no guard
constexpr float kMoverClipSpeed = 1.3f;
constexpr int kMoverClipLayer = 5;

constexpr float kDebrisLife = 1, kDebrisHeight = 1.841f, kDebrisDepth = -1.716f;
constexpr Span kDebrisInset{0.265f, 0.165f}, kDebrisHeightScatter{-0.2f, 0.2f}, kDebrisPause{0.3f, 1.3f};

// The rig's markers, then the eight fights' anchors.
constexpr auto kStage36Wake = Join(
    std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake, kRigSparesWake,
    std::to_array<WakeLookup>({object::SectionAnchorNameB, object::SectionAnchorNameC, object::SectionAnchorNameD,
                               object::Stage36MarkerName4, object::Stage36MarkerName5, object::Stage36MarkerName6,
                               object::Stage36MarkerName7, object::Stage36MarkerName8}));
constexpr StageFacts kFacts{
    .number = 36, .firstStop = {0.26f, kGroundY, -0.2959051f}, .clearsBothGroups = true, .wake = kStage36Wake};
constexpr ArenaStage kStage{.facts = kFacts, .outroX = 0};
constexpr Vector3 kWalkOut{99, kGroundY, -0.2666858f};

/// Stage 36: the gearworks' great cog breaks loose and rolls after the hero through eight fights, each at a
/// barricade and each over once the foes it summoned are beaten; it ends the eighth chapter.
class StageDirector36 final : public ChapterEndDirector {
public:
    StageDirector36() : ChapterEndDirector(kStage) { savesBossClear = true; }

    static void Describe(ScriptType<StageDirector36>& type) {
        type.Include<ChapterEndDirector>();
        // The chase and its summons bring everything; no boss panel, no finish, and the clear itself saves the way on.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::ActivateSectionC, msg::FollowTargetB,
                             msg::SaveProgress, msg::StartFinish, msg::ShowBossPanel, msg::HideBossPanel})
            type.Forget(none);
        type.Field("sectionAnchors", &Self::sectionAnchors);
        type.Field("sectionPropB", &Self::sectionPropB);
        SummonCast::Fields<Self, &Self::cast>(type);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("leftEdge", &Self::leftEdge);
        type.Field("rightEdge", &Self::rightEdge);
        type.Field("hiddenRenderers", &Self::hiddenRenderers);
        type.Field("mover", &Self::mover);
        type.Field("moverAnimation", &Self::moverAnimation);
        type.Field("moverSpeed", &Self::moverSpeed);
        type.Field("hazardInterval", &Self::hazardInterval);
        type.Field("hazardDamage", &Self::hazardDamage);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::ChaseTick);
        type.On(msg::SectionCleared, &Self::SectionCleared);
        type.On(msg::SectionClearedFinal, &Self::SectionClearedFinal);
        type.On(msg::ActivateSectionB, [](Self& self) { self.fights[1].active = true; });
        type.On(msg::StartChaseEvent, &Self::ChaseEventRoutine);
        // Nothing in the scene calls for the chase: it starts as the hero's walk on ends.
        type.On(msg::WalkArrivedMessage, &Self::ChaseEventRoutine);
        type.On(msg::StartOutro, &Self::OutroRoutine36);
    }

private:
    using Self = StageDirector36;

    void Awake() {
        ArenaDirector::Awake();
        sectionPropA = Require(object::AuxMarkerNameB);
        for (int k = 0; k < kSections; ++k) markers[k] = Require(kMarkers[k]);
    }

    Routine IntroRoutine() {
        playerHealth = hero->Get<PlayerHealth>();
        FindSpawns();
        arena.Set(Opened());
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            cameraController->Translate(kRight * kNotchOutset, Space::World);
            leftEdge->SetLocalPosition(kNotchLeftEdge);
            rightEdge->SetLocalPosition(kNotchRightEdge);
        }
        PlayMusic(sound::MusicTrackC, Restart::UnlessPlaying);
        if (stageState->soundSetting == 1) AudioController::StopAmbience(3);
        cameraController->follow = false;
        ClipState& clip = moverAnimation->State(clip::MoverClip);
        clip.layer = kMoverClipLayer;
        clip.speed = kMoverClipSpeed;
        co_yield StepOnRoutine();
    }

    /// The pools and prefabs the stage spawns from, found before anything moves.
    void FindSpawns() const {
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {cast.summoner.portalPrefab, cast.summoner.burstPrefab,
                                          prefab::DebrisEffectNameA, prefab::DebrisEffectNameB});
        RequirePrefabs(pool::UnitPool, {cast.small[0], cast.small[1], cast.small[2], cast.large});
    }

    /// The whole stage up to a little past the last marker.
    ArenaLayouts Opened() const {
        const float right = markers[kSections - 1]->Position().x + kOpenPastLast;
        return WallsAround({kOpenLeft, right}, {kNotchOpenLeft, right - kNotchOutset});
    }

    /// After the last fight: the left as at the start, the right wall where the last fight's stood.
    ArenaLayouts OpenedAfterLast() const {
        const float wall = markers[kSections - 1]->Position().x + kUsualReach.right;
        const float narrowWall = wall - kNarrowInset;
        return {
            ArenaLayout{{kOpenLeft, narrowWall - kHalfScreen}, {kOpenLeft - kHalfScreen + kNarrowInset, narrowWall}},
            ArenaLayout{{kOpenLeft, wall - kHalfScreen}, {kOpenLeft - kHalfScreen, wall}},
            ArenaLayout{{kNotchOpenLeft, wall - kHalfScreen - kNotchOutset}, {kOpenLeft - kHalfScreen, wall}},
            ArenaLayout{{kOpenLeft, wall - kHalfScreen}, {kOpenLeft - kHalfScreen, wall}}};
    }

    void Update() {
        if (moverRunning) MoverStep();
        WidenCamera();
        for (int k = 0; k < kSections; ++k) {
            SectionState& state = fights[k];
            if (!state.active && !AnyRunning() && state.setupPending && HeroX() >= markers[k]->Position().x)
                state.active = true;
            if (!state.active) continue;
            arena.StopWidening();
            if (state.setupPending) SetUp(k);
        }
        EndBeatenFight();
    }

    /// A fight is over once every foe it summoned is out and beaten; the last one ends with the final clear.
    void EndBeatenFight() {
        if (!AnyRunning() || summonsDue > 0) return;
        for (const EnemyGroupId group : {EnemyGroupId::B, EnemyGroupId::C})
            if (stageState->Group(group).aliveCount > 0) return;
        fights[kSections - 1].active ? SectionClearedFinal() : SectionCleared();
    }

    bool AnyRunning() const {
        for (const SectionState& state : fights)
            if (state.active) return true;
        return false;
    }

    void SetUp(int k) {
        arena.Enclose(*markers[k], kUsualReach);
        middleX = arena.MiddleX();
        sectionPropA->SetX(sectionAnchors[k]->Position().x + kPropAOffset);
        if (k % 2 == 0) sectionPropB->SetX(sectionAnchors[k]->Position().x + kPropBOffset);
        fights[k].setupPending = false;
        summonsDue += kWaveSize;
        StartRoutine(WaveRoutine(kEndsLarge[k]));
    }

    /// Four summons at the right wall, a moment apart; the last may be the large one.
    Routine WaveRoutine(bool endsLarge) {
        for (int i = 0; i < kWaveSize - 1; ++i) {
            StartRoutine(SummonSmallRoutine());
            co_yield Seconds{Random::Range(kWavePause.left, kWavePause.right)};
        }
        StartRoutine(endsLarge ? SummonLargeRoutine() : SummonSmallRoutine());
        co_yield kNextFrame;
    }

    Routine SummonSmallRoutine() {
        const Span depths = arena.SpawnDepthsFrontFirst();
        const float x = arena.rightWall->Position().x - kSmallFromWall + Random::Range(-kSpotScatter, kSpotScatter);
        const Vector3 spot{x, kGroundY, Random::Range(depths.left, depths.right)};
        co_yield cast.SmallAt(kSmallSummon, spot, hero);
        --summonsDue;
        co_yield kNextFrame;
    }

    /// The large one may come up a little in front of the front limit or behind the back one.
    Routine SummonLargeRoutine() {
        const Span depths = arena.SpawnDepthsFrontFirst();
        const float x = arena.rightWall->Position().x - kLargeFromWall + Random::Range(-kSpotScatter, kSpotScatter);
        const float z = Random::Range(depths.left - kLargeDepthMargin, depths.right + kLargeDepthMargin);
        co_yield kNextFrame;
        co_yield cast.summoner.Summon(kLargeSummon, {x, kGroundY, z}, {&cast.large, 1}, hero, cast.lastLarge);
        --summonsDue;
        co_yield kNextFrame;
    }

    void SectionCleared() {
        for (SectionState& state : fights) state.active = false;
        ShowWayOn(goSignB);
        arena.Open(Opened());
    }

    void SectionClearedFinal() {
        for (int k = 0; k < kSections - 1; ++k) fights[k].active = false;
        if (std::exchange(fights[kSections - 1].active, false)) {
            tileScrollOn = false;
            // Its first step runs at once, as every started routine's does: nothing after it here reads what it sets.
            StartRoutine(msg::StartOutro);
        }
        ShowWayOn(goSignB);
        arena.Open(OpenedAfterLast());
        sectionPropA->SetX(kParkedX);
        sectionPropB->SetX(kParkedX);
    }

    Routine OutroRoutine36() {
        hero->SetLayer(layer::kDead);
        hero->Send(msg::HeroReleaseMessage);
        PlayUiClipB();
        HideControlsRequired();
        hero->Send(msg::LockInputMessage);
        co_yield Seconds{1.2f};
        hero->Send(msg::WalkToMessage, kWalkOut);
        hero->Send(msg::FaceOnArrivalMessage, false);
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{3};
        StartRoutine(msg::StageClear);
        co_yield kNextFrame;
    }

    // The chase.

    Routine ChaseEventRoutine() {
        StartMover();
        co_yield Seconds{0.7f};
        hero->Send(msg::HeroCueMessageA);
        co_yield Seconds{0.7f};
        hero->Send(msg::HeroCueMessageB);
        co_yield Seconds{1};
        cameraController->follow = true;
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        PlayMusic(sound::ChaseMusic36);
        co_yield Seconds{2.5f};
        StartRoutine(CameraReleaseRoutine());
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        cameraController->follow = true;
        PlayUiClipA();
        co_yield Seconds{0.5f};
        controls->Send(msg::ShowControlsMessage);
    }

    void StartMover() {
        for (const Ref<Renderer>& hidden : hiddenRenderers) hidden->SetEnabled(false);
        AudioController::Play(sound::ChaseSoundA);
        AudioController::Play(sound::ChaseSoundB);
        moverRunning = true;
        moverAnimation->Play(clip::MoverClip);
    }

    void MoverStep() {
        const MoverPace& pace = stageState->deviceClass == DeviceClass::PhoneNotch ? kNotchPace : kUsualPace;
        const float x = mover->Position().x;
        const float left = leftEdge->Position().x, stop = rightEdge->Position().x - kMoverStopShort;
        const float step = moverSpeed * Time::Delta();
        if (x < left + pace.fastUntil) {
            mover->Translate(kRight * step * pace.fastFactor);
        } else if (x < stop) {
            mover->Translate(kRight * step * pace.slowFactor);
        } else {
            moverRunning = false;
            moverAnimation->Stop(clip::MoverClip);
        }
        SpawnDebris();
    }

    void SpawnDebris() {
        debrisTimer += Time::Delta();
        if (debrisTimer < debrisInterval) return;
        const PrefabName debris = Random::Range(1, 3) == 1 ? prefab::DebrisEffectNameA : prefab::DebrisEffectNameB;
        const float x =
            Random::Range(leftEdge->Position().x + kDebrisInset.left, rightEdge->Position().x - kDebrisInset.right);
        const float y = Random::Range(kDebrisHeightScatter.left, kDebrisHeightScatter.right) + kDebrisHeight;
        cinder::SpawnFor(kDebrisLife, pool::EffectPool, debris, {x, y, kDebrisDepth});
        debrisTimer = 0;
        debrisInterval = Random::Range(kDebrisPause.left, kDebrisPause.right);
    }

    /// The cog's blows on a hero who falls behind it, and the floor under him.
    void ChaseTick() {
        if (moverRunning) {
            if (hazardTimer < hazardInterval) hazardTimer += Time::Delta();
            if (hazardTimer >= hazardInterval && HeroX() <= mover->Position().x + kMoverReach &&
                playerHealth->health >= 1 && hero->Layer() != layer::kDead) {
                hero->Send(kMoverHit, hazardDamage);
                hero->Send(msg::HitReactionMessage);
                hazardTimer = 0;
            }
        }
        if (tileScrollOn) kTiles.Follow(HeroX(), *tileA, *tileB);
    }

    std::array<Ref<GameObject>, kSections> markers, sectionAnchors;
    Ref<GameObject> sectionPropA, sectionPropB;
    std::array<SectionState, kSections> fights;
    int summonsDue = 0;  ///< Summons started whose foe is not out yet.
    SummonCast cast;
    Ref<PlayerHealth> playerHealth;

    Ref<GameObject> mover, leftEdge, rightEdge, tileA, tileB;
    Ref<Animation> moverAnimation;
    std::array<Ref<Renderer>, 3> hiddenRenderers;
    float moverSpeed = 0, hazardInterval = 0, hazardTimer = 0, debrisTimer = 0, debrisInterval = 1;
    int hazardDamage = 0;
    bool moverRunning = false, tileScrollOn = true;
};

}  // namespace

void RegisterStage36(ScriptRegistry& registry) { registry.Add<StageDirector36>(); }

}  // namespace cinder
