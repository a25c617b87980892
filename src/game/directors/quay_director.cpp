/*
 * Steps two fights frame by frame from the hero's x, the shared enemy counts and a phase that runs
 * 1, 2, 0. Crossing a marker sets that section's walls and leads to its being made active; while
 * active it spawns on a shared clock, and its group counts decide when it is won. A won first
 * fight resets the counts and the walls before the second can begin. Timed scenes run beside this
 * as routines, and they hand over to the frame step by setting flags such as a section's `active`
 * or `burstOn`. Messages can set some of the same flags from outside.
 */
#include "game/directors/quay_director.h"

#include <utility>

#include "game/directors/prelude.h"
#include "game/names/enemies.h"
#include "game/stage/saved_level_stats.h"

namespace cinder {
namespace {

/// The walls' x as the layout gives it, from a frame that lies 13.5 to the left of the stage.
constexpr ArenaLayout Layout(Span limits, float leftWall, float rightWall) {
    // Added to each wall: -13.58939 becomes -0.08939 and -11.77151 becomes 1.72849, which puts the
    // walls outside the limits of 0.343 and 1.298.
    constexpr float kWallFrameX = 13.5f;
    return {limits, {leftWall + kWallFrameX, rightWall + kWallFrameX}};
}

constexpr Span kSection1Limits{0.3430722f, 1.297857f}, kSection2Limits{2.171468f, 2.670677f};
constexpr ArenaLayouts kSection1{
    Layout(kSection1Limits, -13.58939f, -11.77151f), Layout(kSection1Limits, -13.67239f, -11.68851f),
    Layout({0.5000722f, 1.140857f}, -13.67239f, -11.68851f), Layout(kSection1Limits, -13.67239f, -11.68851f)};
constexpr ArenaLayouts kSection2{
    Layout(kSection2Limits, -11.74472f, -10.39006f), Layout(kSection2Limits, -11.82772f, -10.30706f),
    Layout({2.328468f, 2.513677f}, -11.82772f, -10.30706f), Layout(kSection2Limits, -11.82772f, -10.30706f)};

constexpr Wave kSection1Wave{4, 2};
constexpr int kStevedoreHitPoints = 120;
constexpr float kExitX = 3.696381f;

/// Six sparks over the quay, one every 0.1-0.2 s.
constexpr int kBurstEffects = 6;
constexpr float kBurstSpread = 0.3f, kBurstLife = 3;

constexpr float kHintRightOfHero = -0.151249f, kHintLeftOfHero = 0.05f;

}  // namespace

void QuayDirector::Describe(ScriptType<QuayDirector>& type) {
    using Self = QuayDirector;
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
    // The second section may be armed with its walls not yet set, since `Update` sets them the
    // first time it finds the section active.
    type.On(msg::ArmSection.Numbered(2), [](Self& self) { self.section2.active = true; });
    // This only halts the fight: phase, counts and walls stay as they are. Once its setup is
    // spent, the marker does not start it again.
    type.On(msg::EndSectionB, [](Self& self) { self.section2.active = false; });
    type.On(msg::StartOutro, &Self::OutroRoutine);
    // Neither is sent by the quays themselves.
    type.On(msg::SpawnC2, [](Self& self) { self.SpawnC(self.section2.middleX, false); });
    for (Message cleared : {msg::SectionCleared, msg::SectionClearedFinal}) type.On(cleared, &Self::SectionCleared);
    type.On(msg::ShowControlsMessage, &Self::ShowControlsRequired);
    type.On(msg::HideControlsMessage, &Self::HideControlsRequired);
    type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
    type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
}

void QuayDirector::Awake() {
    StageDirector::Awake();
    section1Marker = Require(object::SectionPointName2);
    section2Marker = Require(object::SectionPointName3);
    burstPoint = Require(object::BurstPoint);
}

Routine QuayDirector::IntroRoutine() {
    RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabC});
    RequirePrefabs(pool::EffectPool, {prefab::BurstEffectPrefab});
    RequirePrefabs(pool::StagePool, {prefab::HintPrefab});
    arena.Set(stage.opening);
    if (stage.notchMovesCamera && stageState->deviceClass == DeviceClass::PhoneNotch)
        cameraController->Translate(kRight * kNotchOutset, Space::World);
    // A plainly wrong result mended: kept to the player's music setting, else the quay's music would play with the
    // music switched off.
    PlayMusic(stage.music);
    // Ambience that is already sounding carries on instead of starting over.
    if (stage.ambience) PlayAmbience(stage.ambience, Restart::UnlessPlaying);
    if (stage.introSound) AudioController::Play(stage.introSound);
    PlayUiClipB();
    co_yield Seconds{0.4f};
    PlacePlayer();
    co_yield Seconds{0.4f};
    PlayUiClipA();
    introFigure->Play(clip::IdleClip);
}

void QuayDirector::Update() {
    RunBurst();
    // `setupPending` is what makes this happen once. The section stays inactive for the 3.9
    // seconds of its intro, so the phase, `Idle` and the hero's place would all still hold on the
    // following frames and start the routines again.
    if (sectionPhase == 1 && Idle() && section1.setupPending && HeroX() >= section1Marker->Position().x) {
        SetUp(section1, kSection1);
        StartRoutine(BurstDelayRoutine());
        StartRoutine(Section1IntroRoutine());
    }
    if (section1.active && SpawnTick()) {
        // The quota counts enemies spawned, not killed, so a kill frees a place under the alive
        // limit without adding to the total. One tick may bring both an enemy and the stevedore.
        if (Enemies().spawnedCount < kSection1Wave.quota && Enemies().aliveCount < kSection1Wave.aliveLimit) SpawnA();
        if (Stevedores().spawnedCount < 1 && Stevedores().aliveCount < 1) SpawnC(section1.middleX, true);
    }
    // The stevedore must have come and fallen as well, or the fight could end with him still
    // standing.
    if (section1.active && IsBeaten(kSection1Wave) && Stevedores().spawnedCount >= 1 && Stevedores().killedCount >= 1) {
        // The phase moves on only from 1, so a first fight armed again later by message cannot set
        // it back.
        if (sectionPhase == 1) sectionPhase = 2;
        section1.active = false;
        SectionCleared();
    }
    // Tested after the first fight's win, so a hero already beyond the second marker starts the
    // next fight in the same frame, with the counts just reset.
    if (sectionPhase == 2 && Idle() && section2.setupPending && HeroX() >= section2Marker->Position().x)
        EnterSection2();
    if (section2.active) {
        // Done here and not at the marker, so that a fight begun by message or by an override of
        // `EnterSection2` also has its walls and middle before its first spawn.
        if (section2.setupPending) SetUp(section2, kSection2);
        const Wave& wave = stage.section2;
        if (SpawnTick() && Enemies().spawnedCount < wave.quota && Enemies().aliveCount < wave.aliveLimit)
            arena.SpawnAtFarWall(enemyPrefabA, HeroX(), section2.middleX);
        if (IsBeaten(wave)) {
            if (sectionPhase == 2) sectionPhase = 0;
            section2.active = false;
            // When the exit is not armed here, walls and counts stay as the fight left them, and
            // phase 0 keeps both markers quiet.
            if (stage.section2ArmsExit) {
                exitArmed = true;
                SectionCleared();
            }
        }
    }
    WatchExit(kExitX);
}

EnemyGroup& QuayDirector::Stevedores() const { return stageState->groupC; }

void QuayDirector::SetUp(Section& section, const ArenaLayouts& layouts) {
    arena.Set(layouts);
    // Read after `Set`, because the middle depends on the walls just put in place.
    section.middleX = arena.MiddleX();
    section.setupPending = false;
}

void QuayDirector::SpawnA() {
    const Ref<GameObject> spawned = arena.SpawnAtFarWall(enemyPrefabA, HeroX(), section1.middleX);
    // The first spawn uses up the hint for good, even if hints are switched off when the routine
    // looks.
    if (!std::exchange(hintPending, false)) return;
    hintTarget = spawned;
    StartRoutine(HintRoutine());
}

void QuayDirector::SpawnC(float middleX, bool valued) const {
    // With a middle of 0.8, a hero at 1.0 brings him in at the left wall; a hero at 0.8 or less,
    // at the right.
    const GameObject& wall = HeroX() > middleX ? *arena.leftWall : *arena.rightWall;
    const Ref<GameObject> stevedore = arena.SpawnAt(enemyPrefabC, wall);
    if (valued) stevedore->Send(msg::UnitValueMessage, kStevedoreHitPoints);
}

void QuayDirector::SectionCleared() {
    goSignA->Send(msg::GoSignMessage);
    // Left standing, the first fight's spawns and kills would count towards the second's quota.
    // `aliveCount` is not touched.
    Enemies().spawnedCount = Enemies().killedCount = 0;
    if (stage.resetsGroupC) Stevedores().spawnedCount = Stevedores().killedCount = 0;
    arena.Set(stage.opening);
}

void QuayDirector::RunBurst() {
    if (!burstOn) return;
    burstTimer += Time::Delta();
    if (burstTimer >= burstInterval) {
        const Vector3 at = burstPoint->Position() + kRight * Random::Range(-kBurstSpread, kBurstSpread);
        Pool(pool::EffectPool).DespawnAfter(Pool(pool::EffectPool).Spawn(prefab::BurstEffectPrefab, at), kBurstLife);
        ++burstCount;
        burstInterval = Random::Range(0.1f, 0.2f);
        // Zeroed, not reduced by the interval, so a frame gives at most one spark and any
        // overshoot is dropped: with frames of 0.04 s, an interval of 0.1 s ends at 0.12 s.
        burstTimer = 0;
    }
    if (burstCount >= kBurstEffects) burstOn = false;
}

Routine QuayDirector::BurstDelayRoutine() {
    // Runs alongside the intro scene. Even the longest draw, 2.5 s and then 0.1 + 5 x 0.2 s of
    // sparks, ends at about 3.6 s, before the fight opens at 3.9 s.
    co_yield Seconds{Random::Range(1.0f, 2.5f)};
    burstOn = true;
}

Routine QuayDirector::Section1IntroRoutine() {
    controls->Send(msg::HideControlsMessage);
    PlayUiClipB();
    co_yield Seconds{0.5f};
    FollowQuayTarget(cameraTargetA);
    co_yield Seconds{0.9f};
    introFigure->StopAll();
    introFigure->Play(clip::FigureClipA);
    introFigure->PlayQueued(clip::IdleClip);
    constexpr float kWhistle = 2;
    if (stage.figureSound) {
        co_yield Seconds{stage.figureSoundAt};
        AudioController::Play(stage.figureSound);
        // The two waits always add up to `kWhistle`, so the sound does not shift the rest of the
        // scene: 0.5 is followed by 1.5. `figureSoundAt` must therefore not exceed 2.
        co_yield Seconds{kWhistle - stage.figureSoundAt};
    } else {
        co_yield Seconds{kWhistle};
    }
    StartRoutine(QuayReleaseRoutine());
    PlayUiClipA();
    co_yield Seconds{0.5f};
    introFigure->Object()->Destroy();
    controls->Send(msg::ShowControlsMessage);
    // Set last, so that no enemy spawns while the controls are hidden and the camera is away.
    section1.active = true;
}

void QuayDirector::FollowQuayTarget(Ref<GameObject> target) const {
    cameraController->follow = true;
    FollowTarget(target, kTargetFollowSpeed);
}

// A plain function that returns another's routine, so `follow` is set at the call itself, before
// the release takes its first step.
Routine QuayDirector::QuayReleaseRoutine() const {
    cameraController->follow = true;
    return CameraReleaseRoutine();
}

Routine QuayDirector::HintRoutine() {
    if (!stageState->hintsOn) co_return;
    co_yield Seconds{stage.firstEnemyHintWait};
    // During the wait the enemy may have been destroyed, switched off or beaten; a hint would then
    // point at nothing.
    if (!hintTarget || !hintTarget->IsActive() || hintTarget->Get<Character>()->HitPoints() < 1) co_return;
    Hint hint = stage.firstEnemyHint.From(hintTarget->Position());
    // The shift leans towards the hero: an enemy at 1.0 with the hero at 0.6 has its hint moved
    // 0.151 left, one at or behind the hero's x 0.05 right.
    hint.position.x += hintTarget->Position().x <= HeroX() ? kHintLeftOfHero : kHintRightOfHero;
    // The switch was asked as the enemy came: turned off since, it still shows this one.
    PlaceHint(hint, hintTarget);
}

Routine QuayDirector::OutroRoutine() {
    HideControlsRequired();
    hero->Send(msg::LockInputMessage);
    hero->Send(msg::WalkToMessage, Vector3{5, kGroundY, stage.facts.heroEntry.z});
    // A fixed wait, not the arrival: the target x of 5 lies well past the exit at 3.696, and the
    // stage clears whether or not the hero has reached it.
    co_yield Seconds{1};
    StartRoutine(msg::StageClear);
}

}  // namespace cinder
