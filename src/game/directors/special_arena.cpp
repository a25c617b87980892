#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr SceneName kRestartScene{"10"};
// The first fight waits for the scene to arm it; the others start as the hero reaches them.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {10, 4}, 0.9f, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {10, 4}, 0.9f, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {10, 3}, 0.9f, End::Exit},
};
// A notched screen shows 0.157 more on either side, as in the campaign's arenas.
constexpr ArenaLayouts kWholeRoad = WallsAround({0.25f, 7.05f}, {0.407f, 6.893f});
constexpr ArenaStage kStage{
    .facts = {.number = 0,
              .savesProgress = false,
              .playsChosenHero = false,
              .restartScene = kRestartScene,
              .failPause = 2,
              .wake = kUsualWake},
    .opening = kWholeRoad,
    .cleared = kWholeRoad,
    .clearedFinal = WallsAround({0.25f, 3.31f}, {0.407f, 3.153f}),
    .sections = kSections,
    .outroX = 3.75226f,
};

/// Special stage C: three fights of ten on the forest road, played by the first hero for nothing but the fight.
/// Each cleared fight opens its walls two seconds late.
class SpecialStageDirectorC final : public ArenaDirector {
public:
    using Self = SpecialStageDirectorC;

    SpecialStageDirectorC() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        DescribeCutsceneCues(type);
        type.Field("enemyPrefabC", &Self::enemyPrefabC);
        type.Field("enemyPrefabD", &Self::enemyPrefabD);
        type.Field("enemyPrefabE", &Self::enemyPrefabE);
        type.Field("enemyPrefabF", &Self::enemyPrefabF);
        type.On(msg::Start, &Self::IntroRoutine);
        for (Message spare : {msg::SpawnB, msg::SpawnC}) type.On(spare, &Self::SpawnAnyOfFour);
    }

private:
    // The rig's spare markers and the audio controller are part of the stage, though it uses none of them: a scene
    // without them stops before the hero comes.

    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool,
                       {enemyPrefabC, enemyPrefabB, enemyPrefabA, enemyPrefabD, enemyPrefabE, enemyPrefabF});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenArena();
        // A plainly wrong result mended: kept to the player's music setting, else the road's music would play with
        // the music switched off.
        PlayMusic(sound::StageMusicA, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{1};
        co_yield HandOverRoutine();
    }

    void SectionCleared(const ArenaLayouts& layouts) override { StartRoutine(OpenLateRoutine(layouts)); }

    Routine OpenLateRoutine(const ArenaLayouts& layouts) {
        co_yield Seconds{2};
        ArenaDirector::SectionCleared(layouts);
    }

    void SpawnAnyOfFour() const {
        const float roll = Random::Value();
        const PrefabName enemy = roll < 0.25f   ? enemyPrefabF
                                 : roll < 0.5f  ? enemyPrefabA
                                 : roll < 0.75f ? enemyPrefabB
                                                : enemyPrefabE;
        arena.SpawnAtFarWall(enemy, HeroX(), middleX);
    }

    PrefabName enemyPrefabC, enemyPrefabD;  ///< Kept for the scene's cues; nothing here spawns them.
    PrefabName enemyPrefabE, enemyPrefabF;
};

}  // namespace

void RegisterSpecialArena(ScriptRegistry& registry) { registry.Add<SpecialStageDirectorC>(); }

}  // namespace cinder
