/*
 * Runs two fights in turn and then a long scripted ending. Update checks the triggers, runs
 * whichever fight is active, blows gusts at random intervals and moves the figures of the ending.
 * The closing of the first fight's walls turns the gusts on, and exitArmed turns them off. After
 * that the exit is watched for, and OutroRoutine plays the ending on a fixed timetable, starting
 * the crossers and the ravens as routines of their own. Those routines set the moving and drifting
 * flags, and Update does the actual moving each step.
 */
#include <vector>

#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "platform/engine/animation.h"
#include "platform/engine/reader.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr auto kNarrow = NarrowWalls::Everywhere;
// The anchors are one letter ahead of the sections: kSectionA closes in around SectionAnchorNameB,
// and kSectionB around SectionAnchorNameC. The second row also carries a group C wave, the boilers
// that SpawnAlongside holds back.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameB, kUsualReach, {8, 2, 0.8f}, 1, End::Cleared, {}, {0, 0}, kNarrow},
    {object::SectionAnchorNameC, kUsualReach, {8, 2, 2}, 1, End::Exit, {}, {2, 1, 2, 0, EnemyGroupId::C}, kNarrow},
};
// Unlike most arenas, a 3:2 screen keeps the walls of the others once the way is open.
constexpr ArenaLayout kOpen{{0.31f, 3.63f}, {-0.2185f, 4.1585f}};
constexpr ArenaLayouts kLayouts{kOpen, kOpen, {{0.467f, 3.473f}, kOpen.walls}, kOpen};
// No audio controller, and only the two anchors of its two fights.
constexpr auto kStage26Wake =
    Join(std::to_array<WakeLookup>({kHeroPrefab}), kControlsWake, kRigLimitsWake, kRigSparesWake,
         std::to_array<WakeLookup>({object::SectionAnchorNameB, object::SectionAnchorNameC}));
constexpr ArenaStage kStage{
    .facts = {.number = 26,
              .firstStop = {0.09202867f, kGroundY, -0.2959051f},
              .emptiesStagePool = false,
              .wake = kStage26Wake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 2.69f,
};

constexpr int kBoilersFrom = 5;  ///< The last fight's boilers wait for this many of the others.
constexpr Vector3 kNotchView{1.74f, kGroundY, -0.2959051f};
constexpr Vector3 kHeroLean{35, 0, 352.5f};
constexpr float kEffectPast = 0.3f, kEffectHeight = 0.283f;
constexpr float kOutroFollowSpeed = 30, kCrossingTime = 2.5f, kDriftTime = 3;
// The hero stops at the first point to watch the ending and walks the last half unit to the second
// just before he hops.
constexpr Vector3 kLookout{3.5f, kGroundY, -0.2959051f}, kBrink{4, kGroundY, -0.2959051f};
constexpr float kDropDepth = -1;

/// A figure that runs across the view in the ending, and on out of sight.
struct Crosser {
    // The moving flag is left out on purpose of what is read: it is running state that
    // CrossRoutine sets.
    void Read(Reader& reader) {
        reader.Field("root", root);
        reader.Field("renderers", renderers);
        reader.Field("figure", figure);
    }

    // Turns the renderers on or off and leaves the objects active, so a hidden crosser can still
    // be moved by Update.
    void Show(bool shown) const {
        for (const Ref<Renderer>& renderer : renderers) renderer->SetEnabled(shown);
    }

    Ref<GameObject> root;
    std::vector<Ref<Renderer>> renderers;
    Ref<BoneAnimation> figure;
    // Read by Update on every step; until it is set, the crosser stays where the scene placed it.
    bool moving = false;
};

/// Stage 26: two fights on the snowy pass, with gusts blowing through them, and then the Scrivener rises on the
/// road ahead and scatters everything before her, and the hero leaps down off the pass after her.
class StageDirector26 final : public ArenaDirector {
public:
    StageDirector26() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector26>& type) {
        using Self = StageDirector26;
        type.Include<ArenaDirector>();
        // Its fights spawn by their own calls, it has no second camera target, and its steps play the HUD themselves.
        for (Message none : {msg::SpawnB, msg::SpawnC, msg::SectionClearedFinal, msg::ActivateSectionC,
                             msg::FollowTargetB, msg::PlayUiClipA, msg::PlayUiClipB})
            type.Forget(none);
        type.Field("goSign", &Self::goSign);
        type.Field("groupCPrefab", &Self::groupCPrefab);
        type.Field("effectPrefab", &Self::effectPrefab);
        type.Field("effectIntervalMin", &Self::effectIntervalMin);
        type.Field("effectIntervalMax", &Self::effectIntervalMax);
        type.Field("outroView", &Self::outroView);
        type.Field("outroRendererA", &Self::outroRendererA);
        type.Field("outroRendererB", &Self::outroRendererB);
        type.Field("outroFigure", &Self::outroFigure);
        type.Field("crosserA", &Self::crosserA);
        type.Field("crosserB", &Self::crosserB);
        type.Field("crosserC", &Self::crosserC);
        type.Field("crosserSpeed", &Self::crosserSpeed);
        type.Field("driftRoot", &Self::driftRoot);
        type.Field("driftAnimators", &Self::driftAnimators);
        type.Field("driftAnimations", &Self::driftAnimations);
        type.Field("driftSpeed", &Self::driftSpeed);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The message numbers count from one, so StartSection1 is kSectionA and StartSection2 is
        // kSectionB.
        type.On(msg::StartSection1, [](Self& self) { self.sections[kSectionA].active = true; });
        type.On(msg::StartSection2, [](Self& self) { self.sections[kSectionB].active = true; });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, kOutroFollowSpeed); });
        // Each lambda returns the routine it makes, so that it can be run over several frames. The
        // second crosser differs from the others in its clip.
        type.On(msg::StartCrosserA, [](Self& self) { return self.CrossRoutine(self.crosserA, clip::EnemyClipRun); });
        type.On(msg::StartCrosserB, [](Self& self) { return self.CrossRoutine(self.crosserB, clip::EnemyClipFallA); });
        type.On(msg::StartCrosserC, [](Self& self) { return self.CrossRoutine(self.crosserC, clip::EnemyClipRun); });
        type.On(msg::StartDrift, &Self::DriftRoutine);
        type.On(msg::SpawnGroupC, &Self::SpawnGroupC);
        type.On(msg::SpawnAmbientEffect, &Self::SpawnAmbientEffect);
    }

private:
    // The hero gets control 2.1 seconds in, after waits of 0.4 and 1.7. The prefabs are required
    // before the arena opens, ahead of any spawn that would draw on their pools.
    Routine IntroRoutine() {
        heroBody = hero->FindChild(object::ModelChild);
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, groupCPrefab});
        RequirePrefabs(pool::EffectPool, {effectPrefab});
        OpenArena();
        // This target is what the ending's camera follows, so moving it here changes the view in
        // OutroRoutine on notched phones.
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraTargetA->SetPosition(kNotchView);
        PlayMusic(sound::BattleMusicD, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        PlayUiClipB();
        co_yield Seconds{0.4f};
        // Tilts the model child and not the hero object itself, before he is placed on the stage.
        heroBody->SetRotation(Quaternion::Euler(kHeroLean));
        Send(msg::PlacePlayer);
        PlayUiClipA();
        co_yield Seconds{1.7f};
        GiveControl();
    }

    void Update() {
        WidenCamera();
        BlowGusts();
        if (!sections[kSectionA].active && !sections[kSectionB].active) Trigger(kSectionA);
        RunSection(kSectionA);
        // The same test is made again because the lines above may have changed the flags: a first
        // fight that has just begun holds the second back, and one that has just ended lets it be
        // tried in the same step.
        if (!sections[kSectionA].active && !sections[kSectionB].active) Trigger(kSectionB);
        RunSection(kSectionB);
        // Runs every step once the exit is armed, so the gusts stay off for the rest of the stage.
        if (exitArmed) effectsOn = false;
        WatchExit(stage.outroX);
        // Pointers, so that the members themselves are tested and moved, not copies. Speeds are
        // per second, scaled by the step's time.
        for (Crosser* crosser : {&crosserA, &crosserB, &crosserC})
            if (crosser->moving) crosser->root->Translate(kRight * (crosserSpeed * Time::Delta()));
        if (drifting) driftRoot->Translate(kRight * (driftSpeed * Time::Delta()));
    }

    /// The first gust comes as soon as the first fight closes in, the others at random intervals.
    void BlowGusts() {
        if (!effectsOn) return;
        effectTimer += Time::Delta();
        // effectInterval starts at 0, so the first step with gusts on passes this test at once. If
        // the draw below then gives 4, the next gust comes on the first step that brings the timer
        // to 4 or more.
        if (effectTimer < effectInterval) return;
        effectTimer = 0;
        SpawnAmbientEffect();
        effectInterval = Random::Range(effectIntervalMin, effectIntervalMax);
    }

    // Placed 0.3 beyond the right wall as it stands now, so gusts follow the wall when a fight
    // moves it: a wall at 3.5 gives 3.8.
    void SpawnAmbientEffect() {
        const Span depths = arena.SpawnDepths();
        const Vector3 at{arena.rightWall->Position().x + kEffectPast, kEffectHeight,
                         Random::Range(depths.left, depths.right)};
        lastEffect = Pool(pool::EffectPool).Spawn(effectPrefab, at);
    }

    // Clears the second fight's flag in case its start message has already set it, so that the two
    // cannot run together. Gusts begin here and not at the start of the stage.
    void OnSectionClosed(Section section) override {
        if (section != kSectionA) return;
        sections[kSectionB].active = false;
        effectsOn = true;
    }

    /// The boilers of the last fight wait for the fifth of the others.
    void SpawnAlongside(const ArenaSection&) override {
        // The count must start from zero in this fight, which SectionCleared sees to. Left at the
        // first fight's 8, it would already pass the test and the boilers would not wait.
        if (Enemies().spawnedCount >= kBoilersFrom) SpawnGroupC();
    }

    void SpawnGroupC() { lastSpawnedC = arena.SpawnAtFarWall(groupCPrefab, HeroX(), middleX); }

    /// One go sign beckons, and no sign lights up.
    void SectionCleared(const ArenaLayouts& layouts) override {
        // The base version is not called, so a step added there will not happen in this stage. The
        // arena is opened and the counts are reset here instead.
        goSign->Send(msg::GoSignMessage);
        arena.Open(layouts);
        // The next fight's quota is measured from these counts; without the reset, the first
        // fight's 8 would carry over into it.
        Enemies().spawnedCount = Enemies().killedCount = 0;
    }

    /// The Scrivener rises on the road ahead; her crew scatters, the ravens fly, and the hero drops off the edge.
    Routine OutroRoutine() {
        PlayUiClipB();
        HideControlsRequired();
        hero->SetLayer(layer::kDead);
        // Input is locked before the walk is ordered, so the player cannot steer against it.
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, kLookout);
        // Which way he faces is left to the explicit messages further down: left when the figure
        // appears, right before he walks to the edge.
        hero->Send(msg::FaceOnArrivalMessage, false);
        co_yield Seconds{1};
        cameraController->lookAheadOn = false;
        co_yield Seconds{1};
        hero->Send(msg::FaceLeftMessage);
        outroRendererA->SetEnabled(true);
        outroRendererB->SetEnabled(true);
        outroFigure->Play(clip::BossClipB1);
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetA, kOutroFollowSpeed);
        co_yield Seconds{1.7f};
        outroFigure->Play(clip::OutroFigureClip1);
        co_yield Seconds{0.38f};
        outroFigure->Play(clip::OutroFigureClip2);
        AudioController::Play(sound::OutroSoundA);
        outroView->Play(clip::OutroViewClip);
        AudioController::Play(sound::OutroCue);
        if (stageState->musicSetting == 1) AudioController::StopMusic(3);
        co_yield Seconds{0.5f};
        StartRoutine(msg::StartCrosserC);
        co_yield Seconds{1};
        StartRoutine(msg::StartCrosserA);
        co_yield Seconds{0.6f};
        StartRoutine(msg::StartCrosserB);
        co_yield Seconds{0.9f};
        PlayMusic(sound::RunMusic);
        outroFigure->Play(clip::OutroFigureClip3);
        co_yield Seconds{1};
        outroFigure->Play(clip::OutroFigureClip4);
        StartRoutine(msg::StartDrift);
        co_yield Seconds{0.3f};
        co_yield Seconds{0.2f};
        outroFigure->Play(clip::OutroFigureClip5);
        co_yield Seconds{1.5f};
        // Not waited for: the camera is being released while the hero turns and walks to the edge.
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{1};
        hero->Send(msg::FaceRightMessage);
        co_yield Seconds{0.3f};
        hero->Send(msg::WalkToMessage, kBrink);
        co_yield Seconds{0.1f};
        hero->Send(msg::ActionRoutine20);  // a hop off the edge
        co_yield Seconds{0.2f};
        // Lowered 0.2 seconds after the hop is sent, so that he leaves the edge first and then
        // comes down at -1 instead of landing back on the pass.
        player->groundY = kDropDepth;
        co_yield Seconds{2};
        StartRoutine(msg::StageClear);
        co_yield kNextFrame;
    }

    /// Crossers keep running once out of sight.
    Routine CrossRoutine(Crosser& crosser, ClipName clip) {
        crosser.Show(true);
        crosser.figure->Play(clip);
        crosser.moving = true;
        AudioController::Play(sound::EnemyDefeatSound);
        co_yield Seconds{kCrossingTime};
        crosser.Show(false);
    }

    /// Ravens flushed from the pass, each at its own point of its flight.
    Routine DriftRoutine() {
        driftRoot->SetActiveRecursively(true);
        drifting = true;
        // One index serves both lists, so driftAnimations needs at least as many entries as
        // driftAnimators.
        for (std::size_t i = 0; i < driftAnimators.size(); ++i) {
            driftAnimators[i]->PlayFrom(clip::OutroCue, Random::Range(1, 6));
            // The last raven flies the second clip and the others the first: with four, indices 0
            // to 2 take DriftClipA and index 3 takes DriftClipB.
            const ClipName flight = i + 1 < driftAnimators.size() ? clip::DriftClipA : clip::DriftClipB;
            driftAnimations[i]->Play(flight);
            // The time must be set on the state of the clip just played, or the ravens would beat
            // in step.
            driftAnimations[i]->State(flight).SetNormalizedTime(Random::Value());
        }
        co_yield Seconds{kDriftTime};
        drifting = false;
        driftRoot->SetActiveRecursively(false);
    }

    Ref<GameObject> goSign, heroBody, lastSpawnedC, lastEffect, driftRoot;
    PrefabName groupCPrefab, effectPrefab;
    // The range comes from the described fields; the timer and the current interval are running
    // state, and their zeros bring the first gust at once.
    float effectIntervalMin = 0, effectIntervalMax = 0, effectTimer = 0, effectInterval = 0;
    bool effectsOn = false, drifting = false;
    Ref<Animation> outroView;
    Ref<Renderer> outroRendererA, outroRendererB;
    Ref<BoneAnimation> outroFigure;
    Crosser crosserA, crosserB, crosserC;
    float crosserSpeed = 0, driftSpeed = 0;
    std::vector<Ref<SpriteAnimator>> driftAnimators;
    std::vector<Ref<Animation>> driftAnimations;
};

}  // namespace

void RegisterStage26(ScriptRegistry& registry) { registry.Add<StageDirector26>(); }

}  // namespace cinder
