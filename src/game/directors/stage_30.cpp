#include <vector>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/combat.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// The first fight of the usual four never comes: the terrace walk has three.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {0, 0}, 0.5f, End::Nothing},
    {object::SectionAnchorNameB, kUsualReach, {12, 4, 1}, 0.5f, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {15, 4, 1}, 0.5f, End::ClearedFinal},
    {object::SectionAnchorNameD, kUsualReach, {13, 3, 1}, 0.5f, End::Exit},
};
constexpr Span kNotchLimits{0.407f, 6.843f};
constexpr ArenaLayouts kCleared = WallsAround({0.25f, 7}, kNotchLimits);
// A 3:2 screen starts with a little more room on the left than it has after a fight.
constexpr ArenaLayouts kOpening{WallsAround({0.19f, 7}, kNotchLimits).phone3x2, kCleared.phoneWide, kCleared.phoneNotch,
                                kCleared.tablet};
constexpr ArenaStage kStage{
    .facts = {.number = 30, .clearMusicFade = 2, .wake = kUsualWake},
    .opening = kOpening,
    .cleared = kCleared,
    .clearedFinal = kCleared,
    .sections = kSections,
    .outroX = 7.5f,
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 3.974297f, 0};
constexpr float kNearSpread = 0.5f;
// A fight's own spawns wait until the seventh of its boxes has been wound up, and this long after it.
constexpr int kGateBox = 6;
constexpr float kBoxGap = 1.5f;

/// Stage 30: along the terraces' arcade, where the clockmakers' wound-up boxes burst one after another before two of
/// the three fights, and only then do the fights' own crews come.
class StageDirector30 final : public ArenaDirector {
public:
    StageDirector30() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector30>& type) {
        using Self = StageDirector30;
        type.Include<ArenaDirector>();
        DescribeHoldCue(type);
        type.Forget(msg::FollowTargetB);  // no second camera target
        type.Field("nearPrefab", &Self::nearPrefab);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("introEndHideObject", &Self::introEndHideObject);
        type.Field("waveObjectsA", &Self::waveObjectsA);
        type.Field("waveObjectsB", &Self::waveObjectsB);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // Their own step, so a fault in a fight does not stop them.
        type.On(msg::AfterUpdate, [](Self& self) { kTiles.Follow(self.HeroX(), *self.tileA, *self.tileB); });
        for (Message spawn : {msg::SpawnA, msg::SpawnB, msg::SpawnC})
            type.On(spawn, [](Self& self) { self.SpawnAtWall(); });
    }

private:
    using Self = StageDirector30;

    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB, nearPrefab});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenArena();
        PlayMusic(sound::StageCueB, Restart::UnlessPlaying);
        PlayAmbience(sound::BattleAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{1.7f};
        cameraController->follow = true;
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.7f};
        AudioController::Play(sound::IntroSoundA);
        co_yield Seconds{2.3f};
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.3f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        co_yield Seconds{0.5f};
        introEndHideObject->SetActiveRecursively(false);
        ShowControls();
    }

    void Update() {
        ArenaDirector::Update();
        if (!sections[kSectionB].active) waveGateA = false;
        if (!sections[kSectionD].active) waveGateB = false;
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionB) StartRoutine(WaveRoutine(waveObjectsA, waveGateA));
        if (section == kSectionD) StartRoutine(WaveRoutine(waveObjectsB, waveGateB));
    }

    /// Winds the boxes up one by one; the gate opens after the seventh. A missing box is an error that ends the round
    /// there.
    static Routine WaveRoutine(const std::vector<Ref<GameObject>>& boxes, bool& gate) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->Send(msg::ActivateRoutine);
            co_yield Seconds{kBoxGap};
            if (i == kGateBox) gate = true;
        }
    }

    /// A closed gate stops the spawn clock too.
    void SpawnTurn(Section section, const ArenaSection& plan) override {
        if (section == kSectionB && !waveGateA) return;
        if (section == kSectionD && !waveGateB) return;
        if (!SpawnDue(plan.wave)) return;
        if (section == kSectionD)
            lastNear = arena.SpawnAround(nearPrefab, HeroX(), kNearSpread);
        else
            SpawnAtWall();
    }

    void SpawnAtWall() {
        const PrefabName prefab = Random::Value() < 0.5f ? enemyPrefabA : enemyPrefabB;
        lastSpawned = arena.SpawnAtOneFarWall(prefab, HeroX(), middleX);
    }

    PrefabName nearPrefab;
    Ref<GameObject> tileA, tileB, introEndHideObject, lastNear, lastSpawned;
    std::vector<Ref<GameObject>> waveObjectsA, waveObjectsB;
    bool waveGateA = false, waveGateB = false;
};

}  // namespace

void RegisterStage30(ScriptRegistry& registry) { registry.Add<StageDirector30>(); }

}  // namespace cinder
