#include <algorithm>
#include <string>
#include <utility>

#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class PassTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static EnemyGroup& Group(EnemyGroupId id) { return StageState::Find()->Group(id); }
    static EnemyGroup& Fighters() { return Group(EnemyGroupId::A); }
    static float WallX(ObjectName wall) { return Require(wall)->Position().x; }
    static float X(const char* name) { return Require(ObjectName::From(name))->Position().x; }

    static void Count(EnemyGroupId id, int spawned, int killed) {
        Group(id).spawnedCount = spawned;
        Group(id).killedCount = killed;
    }
    /// Counts every group as beaten, so that the running phase ends in the next step.
    void WinPhase() {
        for (EnemyGroupId id : {EnemyGroupId::A, EnemyGroupId::B, EnemyGroupId::C}) Count(id, 99, 99);
        Step();
    }
    /// Past the opening, with a hero who cannot fall, standing where a fight starts.
    void Enter(const char* scene, float x) {
        Load(scene);
        Wait(2.5f);
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
        Hero()->SetX(x);
        Step();
    }
    bool Reaches(SceneName scene, float seconds) {
        return WaitUntil([scene] { return Scenes::Current() == scene; }, seconds);
    }
    /// A first clear raises the progress and a later one keeps it; both name the next scene. A loss saves nothing.
    void ExpectClearAndFailSave(const char* stage, const char* next) {
        const int number = std::stoi(stage);
        for (const auto& [before, after] : {std::pair(number, number + 1), std::pair(number + 2, number + 2)}) {
            SaveApi::Save(save::stageProgress, before);
            Load(stage);
            Stage()->Send(msg::StageClear);
            Wait(0.38f);
            EXPECT_EQ(Scenes::Current().Text(), stage) << "the scene changes 0.4 s after the fade";
            ASSERT_TRUE(Reaches(scene::LoadingScene, 0.1f));
            EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
            EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), next);
        }
        SaveApi::Save(save::nextSceneKey, std::string("-"));
        Load(stage);
        const Ref<GameObject> fallen = Hero();
        Stage()->Send(msg::StageFail);
        Wait(0.38f);
        EXPECT_TRUE(fallen);
        Wait(0.05f);
        EXPECT_FALSE(fallen) << "the stage starts again";
        EXPECT_EQ(Scenes::Current().Text(), stage);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "-");
    }
};

TEST_F(PassTest, TheFirstFightWaitsForTheBellWalkersPilotsAndEachPhaseCountsAfresh) {
    Enter("25", 0.95f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 0.9f + 1.044381f, 1e-5);
    EXPECT_EQ(Active("EnemyUnit11"), 1) << "the first walker comes as the walls close";
    const SpawnPool& units = Pool(pool::UnitPool);
    EXPECT_NEAR(units.GetSpawned(0)->Position().x, 0.9f + 1.044381f + 0.34f, 0.006f);
    Wait(1.5f);
    EXPECT_EQ(Active("EnemyUnit11"), 2);
    Wait(3);
    EXPECT_EQ(Fighters().spawnedCount, 0) << "nobody else comes before the two pilots";

    Count(EnemyGroupId::A, 2, 0);
    Fighters().aliveCount = 0;
    Wait(2);
    EXPECT_EQ(Fighters().spawnedCount, 3);
    EXPECT_EQ(Group(EnemyGroupId::C).spawnedCount, 0) << "the first phase brings no boiler";

    Count(EnemyGroupId::A, 4, 4);
    Step();
    EXPECT_EQ(Fighters().spawnedCount, 0) << "the next phase counts afresh";
    EXPECT_EQ(Fighters().aliveCount, 1) << "but the one still standing counts against the limit";
    Wait(1.6f);
    EXPECT_EQ(Active("EnemyUnit11"), 4) << "and two more walkers come in";

    Count(EnemyGroupId::A, 2, 0);
    Fighters().aliveCount = 0;
    ASSERT_TRUE(WaitUntil([] { return Group(EnemyGroupId::C).spawnedCount > 0; }, 2.1f))
        << "a boiler once two have come";
    Wait(4.1f);
    EXPECT_EQ(Group(EnemyGroupId::C).spawnedCount, 1) << "and only one";

    Count(EnemyGroupId::A, 4, 4);
    Step();
    EXPECT_LT(WallX(object::RightWallMarker), 2) << "the boiler must fall too";
    Count(EnemyGroupId::C, 1, 1);
    Step();
    EXPECT_NEAR(WallX(object::RightWallMarker), 7.4685f, 1e-5);
    EXPECT_EQ(Group(EnemyGroupId::C).spawnedCount, 0);
}

TEST_F(PassTest, ThePassesLastFightMovesOnWithOneStandingAndItsExitOpensOnEveryScreen) {
    const struct {
        ScreenShape screen;
        float openedRightWall;
    } cases[] = {{ScreenShape::ThreeByTwo, 7.3855f},
                 {ScreenShape::Wide, 7.4685f},
                 {ScreenShape::Notched, 7.4685f},
                 {ScreenShape::Tablet, 7.4685f}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Enter("25", 0.95f);
        WinPhase();
        WinPhase();
        for (float anchor : {3.05f, 5.3f}) {
            Hero()->SetX(anchor + 0.05f);
            Step();
            EXPECT_LT(WallX(object::RightWallMarker), anchor + 1.1f);
            if (anchor > 5) break;
            for (int phase = 0; phase < 3; ++phase) WinPhase();
        }
        Count(EnemyGroupId::A, 4, 3);
        Count(EnemyGroupId::C, 1, 1);
        Step();
        EXPECT_EQ(Fighters().killedCount, 0) << "three of four down is enough";
        WinPhase();
        WinPhase();
        EXPECT_NEAR(WallX(object::RightWallMarker), row.openedRightWall, 1e-5);

        const float exit = std::min(7.4f, row.openedRightWall - 0.01f);
        Hero()->SetX(exit - 0.001f);
        EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f)) << "short of the exit";
        Hero()->SetX(exit);
        Wait(0.9f);
        EXPECT_GT(Hero()->Position().x, row.openedRightWall) << "the walk-out goes through the wall";
        EXPECT_GT(Hero()->Position().z, -0.2959051f + 0.002f) << "toward the depth of the path out";
        EXPECT_TRUE(Reaches(scene::LoadingScene, 1));
    }
}

TEST_F(PassTest, ThePassSavesOnlyWhatIsNewAndALossRestartsIt) { ExpectClearAndFailSave("25", "MenuScene"); }

}  // namespace
}  // namespace cinder
