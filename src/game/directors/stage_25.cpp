#include <array>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

/// One wave of a fight of several: what may come on each turn, and when it is over.
struct Phase {
    Wave wave;
    Wave extra{0, 0};          ///< Group C, on the same turns, after the first wave's spawn.
    int extraAfter = 0;        ///< The first wave's spawns before the second may bring one.
    int killsToEnd = 0;        ///< Of the first wave, if fewer than its quota end the phase.
    bool bringsBells = false;  ///< Its start walks another pair of bell walkers in.

    int Kills() const { return killsToEnd > 0 ? killsToEnd : wave.quota; }
};
using Phases = std::array<Phase, 3>;

constexpr EnemyGroupId B = EnemyGroupId::B, C = EnemyGroupId::C;
// The first fight's own spawns wait for the two pilots of the bell walkers that open it.
constexpr Wave kBellFight{4, 2, 2, 2};
constexpr Phases kPhases[] = {
    {{{kBellFight}, {kBellFight, {1, 1, 2, 0, C}, 2, 0, true}, {{0, 0}}}},
    {{{{6, 3, 1, 0, B}}, {{6, 3, 1}}, {{3, 3, 1, 0, B}}}},
    {{{{4, 2, 1}, {1, 1, 1, 0, C}, 0, 3}, {{3, 3, 1}, {0, 0}, 0, 2}, {{4, 2, 1}}}},
};
constexpr int kPhaseCounts[] = {2, 3, 3};

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, kBellFight, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {6, 3, 1, 0, B}, 1, End::Cleared},
    {object::SectionAnchorNameC, kUsualReach, {4, 2, 1}, 1, End::Exit},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.3f, 6.94f}, {0.457f, 6.783f});
// No audio controller is kept, and no fourth anchor.
constexpr auto kStage25Wake = Join(
    std::to_array<WakeLookup>({kHeroPrefab}), kControlsWake, kRigLimitsWake, kRigSparesWake,
    std::to_array<WakeLookup>({object::SectionAnchorNameA, object::SectionAnchorNameB, object::SectionAnchorNameC}));
constexpr ArenaStage kStage{
    .facts = {.number = 25,
              .firstStop = {0.09202867f, kGroundY, -0.2959051f},
              .emptiesStagePool = false,
              .walkOutTo = Vector3{10, kGroundY, -0.2668747f},
              .wake = kStage25Wake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 7.4f,
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.83f, 0};
// Bell walkers come in this far beyond the right wall, over a little more than the fight's depth.
constexpr float kBellEntryPast = 0.34f, kBellDepthInset = 0.01f, kBellGap = 1.5f;

/// Stage 25: the mountain pass, where each fight comes in waves and bell walkers trudge in from beyond the wall.
class StageDirector25 final : public ArenaDirector {
public:
    StageDirector25() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector25>& type) {
        using Self = StageDirector25;
        type.Include<ArenaDirector>();
        // Its bells bring its enemies, and the opening and the end move the camera and the HUD themselves. The controls
        // stay answered: the pop-ups hide and show them through the stage.
        for (Message none : {msg::SpawnB, msg::SpawnC, msg::FollowTargetA, msg::FollowTargetB, msg::StartCameraRelease,
                             msg::PlayUiClipA, msg::PlayUiClipB})
            type.Forget(none);
        type.Field("entrantPrefab", &Self::entrantPrefab);
        type.Field("groupBPrefab", &Self::groupBPrefab);
        type.Field("groupCPrefab", &Self::groupCPrefab);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        for (Message spawn : {msg::SpawnA, msg::SpawnAAlt})
            type.On(spawn, [](Self& self) { self.SpawnOne(EnemyGroupId::A); });
        type.On(msg::SpawnGroupB, [](Self& self) { self.SpawnOne(B); });
        for (Message spawn : {msg::SpawnGroupC, msg::SpawnGroupCAlt})
            type.On(spawn, [](Self& self) { self.SpawnOne(C); });
        type.On(msg::StartEntrantPair, [](Self& self) { return self.BellsRoutine(2); });
        type.On(msg::StartEntrantTrio, [](Self& self) { return self.BellsRoutine(3); });
        for (Message start : {msg::ActivateSectionB, msg::StartSection2})
            type.On(start, [](Self& self) { self.sections[kSectionB].active = true; });
    }

private:
    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, entrantPrefab, groupBPrefab, groupCPrefab});
        OpenArena();
        PlayMusic(sound::BattleMusicD);
        PlayAmbience(sound::StageAmbience);
        PlayUiClipB();
        co_yield Seconds{0.4f};
        Send(msg::PlacePlayer);
        PlayUiClipA();
        co_yield Seconds{1.7f};
        GiveControl();
    }

    bool Running() const {
        return sections[kSectionA].active || sections[kSectionB].active || sections[kSectionC].active;
    }

    void Update() {
        WidenCamera();
        if (!Running()) Trigger(kSectionA);
        RunPhases(kSectionA);
        if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
        RunPhases(kSectionB);
        if (!Running()) Trigger(kSectionC);
        RunPhases(kSectionC);
        WatchExit(stage.outroX);
        kTiles.Follow(HeroX(), *groundTileA, *groundTileB);
    }

    void RunPhases(Section section) {
        if (!sections[section].active) return;
        // Only the first fight holds the view; the widening its end begins runs on through the two after it.
        if (section == kSectionA) arena.StopWidening();
        if (sections[section].setupPending) CloseWalls(section);
        const std::span<const Phase> phases(kPhases[section].data(), kPhaseCounts[section]);
        // Each phase is tested on what the one before left, so that a section can end in the step its last
        // phase does.
        for (int i = 0; i < static_cast<int>(phases.size()); ++i) {
            if (phase != i + 1 || !IsOver(phases[i])) continue;
            if (i + 1 == static_cast<int>(phases.size())) {
                // The clock still runs in the step a fight is won, but nothing more comes in it. A first wave's spawn
                // there would be a plainly wrong result: an enemy after the fight is won, in the opened field, and
                // after the last fight one that attacks the hero on his locked walk out.
                SpawnTick(phases[i].wave.interval);
                return EndSection(section);
            }
            ++phase;
            ResetCounts();
            if (phases[i + 1].bringsBells) StartRoutine(BellsRoutine(2));
        }
        const Phase& now = phases[phase - 1];
        if (!SpawnTick(now.wave.interval)) return;
        if (HasRoom(now.wave)) SpawnOne(now.wave.group);
        if (stageState->Group(now.wave.group).spawnedCount >= now.extraAfter && HasRoom(now.extra))
            SpawnOne(now.extra.group);
    }

    bool IsOver(const Phase& row) const {
        const EnemyGroup& enemies = stageState->Group(row.wave.group);
        return enemies.spawnedCount >= row.wave.quota && enemies.killedCount >= row.Kills() && IsBeaten(row.extra);
    }

    void EndSection(Section section) {
        sections[section].active = false;
        phase = 1;
        SectionCleared(stage.cleared);
        if (stage.sections[section].end == End::Exit) exitArmed = true;
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionA) StartRoutine(BellsRoutine(2));
    }

    /// Phases keep the alive counts: an enemy left over from the last one still counts against the limits.
    void ResetCounts() const {
        for (EnemyGroupId id : {EnemyGroupId::A, B, C}) {
            EnemyGroup& group = stageState->Group(id);
            group.spawnedCount = group.killedCount = 0;
        }
    }

    void SectionCleared(const ArenaLayouts& layouts) override {
        ArenaDirector::SectionCleared(layouts);
        ResetCounts();
    }

    void SpawnOne(EnemyGroupId group) {
        const PrefabName prefab = group == B ? groupBPrefab : group == C ? groupCPrefab : enemyPrefabA;
        Ref<GameObject>& kept = group == B ? lastSpawnedB : group == C ? lastSpawnedC : lastSpawned;
        kept = arena.SpawnAtOneFarWall(prefab, HeroX(), middleX);
    }

    /// Bell walkers trudge in one by one from beyond the right wall; their pilots count in the fight.
    Routine BellsRoutine(int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) co_yield Seconds{kBellGap};
            const Span depths = arena.SpawnDepths();
            const float z = Random::Range(depths.left - kBellDepthInset, depths.right + kBellDepthInset);
            const float x = arena.rightWall->Position().x + kBellEntryPast;
            lastEntrant = Pool(pool::UnitPool).Spawn(entrantPrefab, {x, kGroundY, z});
        }
    }

    PrefabName entrantPrefab, groupBPrefab, groupCPrefab;
    Ref<GameObject> lastSpawned, lastSpawnedB, lastSpawnedC, lastEntrant, groundTileA, groundTileB;
    int phase = 1;  ///< 1 from the start, as the opening would set it before any fight can begin.
};

}  // namespace

void RegisterStage25(ScriptRegistry& registry) { registry.Add<StageDirector25>(); }

}  // namespace cinder
