#include <utility>
#include <vector>

#include "game/directors/boss_stage_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaSection kSections[] = {
    // Blink-cutters close to the hero.
    {object::SectionAnchorNameA, kUsualReach, {10, 2, 0.7f, 0, EnemyGroupId::B}, 1, End::Cleared},
    // Nothing is spawned: the creels let out four fighters and one brawler.
    {object::SectionAnchorNameB, kUsualReach, {4, 0}, 1, End::Cleared, {}, {1, 0, 0.3f, 0, EnemyGroupId::C}},
    // The Drover's fight: a blink-cutter now and then. Only the boss's fall opens the walls.
    {object::SectionAnchorNameC, kUsualReach, {15, 2, 8, 0, EnemyGroupId::B}, 1, End::Nothing},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.19f, 5.5f}, {0.347f, 5.343f});
// The usual, short of the fourth anchor, then the result panel.
constexpr auto kStage19Wake = Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake,
                                   kRigLimitsWake, kRigSparesWake,
                                   std::to_array<WakeLookup>({object::SectionAnchorNameA, object::SectionAnchorNameB,
                                                              object::SectionAnchorNameC, tag::ResultPanelTag}));
constexpr ArenaStage kStage{
    .facts = {.number = 19, .wake = kStage19Wake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 6,
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.6661625f, 0.1f};
constexpr float kNearSpread = 0.6f, kWallRoom = 0.6f, kBackInset = 0.08f, kFrontInset = 0.06f;

/// A beacon on the moor that burns while a fight is on.
class MoorBeacon final : public Script {
public:
    static void Describe(ScriptType<MoorBeacon>& type) {
        type.Field("flame", &MoorBeacon::flame);
        type.On(msg::SectionOnMessage,
                [](MoorBeacon& self) { self.flame->Play(clip::BeaconLitClip, PlayMode::StopAll); });
        type.On(msg::SectionOffMessage,
                [](MoorBeacon& self) { self.flame->Play(clip::BeaconOutClip, PlayMode::StopAll); });
    }

private:
    Ref<Animation> flame;
};

/// Stage 19: the moor road at dusk. Blink-cutters, then what the drovers' creels hold, then the Drover himself.
class StageDirector19 final : public BossStageDirector {
public:
    StageDirector19() : BossStageDirector(kStage) {}

    static void Describe(ScriptType<StageDirector19>& type) {
        using Self = StageDirector19;
        type.Include<BossStageDirector>();
        DescribeEventFlagCue(type);
        // Its fights spawn by their own calls.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC}) type.Forget(none);
        type.Field("spawnPrefab", &Self::spawnPrefab);
        type.Field("lookedForPrefabs", &Self::lookedForPrefabs);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.Field("sectionObjects", &Self::sectionObjects);
        type.Field("introObjects", &Self::introObjects);
        type.Field("entranceTarget", &Self::entranceTarget);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::StepGroundTiles);
        type.On(msg::StartMusic, [](Self& self) { return self.ThemeThenMusicRoutine(sound::StageMusicA); });
        for (Message arrived : {msg::ResumeAfterIntroWalk, msg::WalkArrivedMessage})
            type.On(arrived, &Self::ResumeAfterIntroWalk);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::StartSection3, [](Self& self) { self.sections[kSectionC].active = true; });
        type.On(msg::FollowTargetB, &Self::FollowTargetB);
        DescribeBossCues(type);
    }

private:
    using Self = StageDirector19;

    /// The Drover's fall, as he tells of it: progress is saved and his blink-cutters stop at once, the finish
    /// flashes, his panel leaves as he collapses, and the hero bows once he is gone. The result's end opens the way.
    static void DescribeBossCues(ScriptType<Self>& type) {
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        for (Message stop : {msg::StopSection3, msg::BossDefeatMessageB}) type.On(stop, &Self::StopSection3);
        type.On(msg::BossDefeatMessageC, &Self::FinishRoutine);
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        for (Message hide : {msg::HideEntrancePanel, msg::BossDefeatMessageF}) type.On(hide, &Self::HideBossPanel);
        for (Message end : {msg::StartStageEnd, msg::BossDefeatMessageH}) type.On(end, &Self::StageEndRoutine);
        // Unlike the chapters' ends, the hero keeps hold of what he carries.
        for (Message end : {msg::StartBossSectionEnd, msg::ResultDoneMessage})
            type.On(end, [](Self& self) { return self.AftermathRoutine({.dropsHeld = false}); });
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {spawnPrefab});
        for (PrefabName name : lookedForPrefabs) RequirePrefab(pool::UnitPool, name);
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenArena();
        PlayMusic(sound::StageMusicA);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        for (const Ref<GameObject>& object : introObjects) object->Send(msg::SectionOnMessage);
        co_yield StepOnRoutine();
        co_yield Seconds{0.4f};
        cameraController->follow = true;
        PlayUiClipA();
    }

    /// Control comes back once the walk-in has arrived, and only then.
    void ResumeAfterIntroWalk() {
        if (!std::exchange(introWalkPending, false)) return;
        hero->Send(msg::IntroWalkEndMessage);
        GiveControl();
    }

    void Update() {
        WidenCamera();
        for (const Section section : {kSectionA, kSectionB, kSectionC}) {
            if (NoneActive()) Trigger(section);
            const bool running = sections[section].active;
            RunSection(section);
            if (running && !sections[section].active) OnSectionEnded(section);
        }
        WatchExit(kStage.outroX);
    }

    bool NoneActive() const {
        return !sections[kSectionA].active && !sections[kSectionB].active && !sections[kSectionC].active;
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionC) {
            StartRoutine(BossEntranceRoutine());
            return;
        }
        for (const Ref<GameObject>& object : sectionObjects) object->Send(msg::SectionOnMessage);
        if (section == kSectionB)
            for (const Ref<GameObject>& object : introObjects) object->Send(msg::SectionOffMessage);
    }

    void OnSectionEnded(Section section) {
        if (section == kSectionC) {
            bossWaveOn = false;
            return;
        }
        for (const Ref<GameObject>& object : sectionObjects) object->Send(msg::SectionOffMessage);
    }

    /// The creels' fight spawns nothing; the boss's counts its clock only while there is room for one more.
    void SpawnTurn(Section section, const ArenaSection& plan) override {
        if (section == kSectionB) return;
        if (section == kSectionC && (!bossWaveOn || !HasRoom(plan.wave))) return;
        ArenaDirector::SpawnTurn(section, plan);
    }

    void SpawnFor(const ArenaSection& plan) override {
        SpawnNear();
        if (&plan == &kSections[kSectionC]) lastSpawned->Send(msg::Section3UnitMessage);
    }

    /// Close to the hero, but not within reach of a wall; in depth between the limits, a little short of either.
    void SpawnNear() {
        const float r = Random::Range(-kNearSpread, kNearSpread);
        const float left = arena.leftWall->Position().x, right = arena.rightWall->Position().x;
        float x = HeroX() + r;
        if (HeroX() - left < kWallRoom)
            x = left + kWallRoom + r;
        else if (right - HeroX() < kWallRoom)
            x = right - kWallRoom + r;
        const Span depths = arena.SpawnDepths();
        const float z = Random::Range(depths.left - kBackInset, depths.right + kFrontInset);
        lastSpawned = Pool(pool::UnitPool).Spawn(spawnPrefab, {x, kGroundY, z});
    }

    /// Every group counts again after a fight.
    void SectionCleared(const ArenaLayouts& layouts) override {
        ArenaDirector::SectionCleared(layouts);
        for (EnemyGroup* group : {&stageState->groupA, &stageState->groupB, &stageState->groupC})
            group->spawnedCount = group->killedCount = 0;
    }

    void StopSection3() { sections[kSectionC].active = bossWaveOn = false; }

    void StepGroundTiles() const {
        if (tilesActive) kTiles.Follow(HeroX(), *groundTileA, *groundTileB);
    }

    void FollowTargetB() const {
        cameraController->clampToLimits = true;
        cameraController->lookAheadOn = false;
        cameraController->followSpeed = kTargetFollowSpeed;
        cameraController->target = entranceTarget;
    }

    Routine BossEntranceRoutine() {
        HideControlsRequired();
        PlayUiClipB();
        co_yield Seconds{0.6f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        entranceTarget->Send(msg::EntranceMessage);
        StartRoutine(BossMusicRoutine());
        co_yield Seconds{5};
        ShowBossPanel();
        StartRoutine(CameraReleaseRoutine());
        sections[kSectionC].active = true;
        PlayUiClipA();
        co_yield Seconds{0.5f};
        ShowControlsRequired();
        co_yield Seconds{1};
        bossWaveOn = true;
        co_yield kNextFrame;
    }

    Routine BossMusicRoutine() const {
        if (stageState->musicSetting == 1) AudioController::StopMusic(2);
        co_yield Seconds{3.07f};
        AudioController::Play(sound::BossCueSound);
        PlayMusic(sound::BossMusic);
    }

    /// The ground tiles stay where the hero left them.
    Routine OutroRoutine() {
        tilesActive = false;
        co_yield StageDirector::OutroRoutine();
    }

    PrefabName spawnPrefab;
    std::vector<PrefabName> lookedForPrefabs;  ///< As the stage starts; it never spawns them itself.
    Ref<GameObject> groundTileA, groundTileB, entranceTarget, lastSpawned;
    std::array<Ref<GameObject>, 3> sectionObjects;
    std::array<Ref<GameObject>, 5> introObjects;
    bool introWalkPending = true, tilesActive = true, bossWaveOn = false;
};

}  // namespace

void RegisterStage19(ScriptRegistry& registry) { registry.Add<MoorBeacon, StageDirector19>(); }

}  // namespace cinder
