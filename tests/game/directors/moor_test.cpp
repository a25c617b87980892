#include <string>

#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/layers.h"
#include "game/names/names.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class MoorTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
    static EnemyGroup& Crews() { return StageState::Find()->groupA; }
    static EnemyGroup& Minions() { return StageState::Find()->groupB; }
    static float RightWall() { return Named("RightWallMarker")->Position().x; }
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }

    /// Past the opening, with a hero who cannot fall.
    void Arrive(std::string_view scene) {
        Load(scene);
        ASSERT_TRUE(WaitUntil(ControlsShown, 6));
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
    void EnterAt(const char* anchor) {
        Hero()->SetX(Named(anchor)->Position().x);
        Step();
    }
    void WinCrews() {
        Crews().spawnedCount = Crews().killedCount = 99;
        Step();
    }
    /// Breaks the gate's cabinet and downs what came out of it.
    void ShutGate() {
        Stage()->Send(msg::HitCountPropBrokenMessage);
        Minions().aliveCount = 0;
        Step();
    }
};

TEST_F(MoorTest, TheHeroIsHandedOverOnlyWhenHisWalkInArrivesAndTheMistLifts) {
    Load("18");
    const Ref<GameObject> mist = Named("Mist");
    const float mistFrom = mist->Position().x;
    Wait(2);
    EXPECT_FALSE(ControlsShown());
    EXPECT_NEAR(mist->Position().x - mistFrom, 0.5f, 0.02f);
    ASSERT_TRUE(WaitUntil(ControlsShown, 3));
    EXPECT_NEAR(Hero()->Position().x, 0.07369385f, 0.02f);
    EXPECT_FALSE(mist->IsActive());
}

TEST_F(MoorTest, AGateFightLastsWhileItsCabinetStandsAndEndsWithItsLastMinion) {
    Arrive("18");
    const Ref<GameObject> cabinet = Named("CabinetA");
    EXPECT_EQ(cabinet->Layer(), layer::kDead) << "out of reach before its fight";
    Stage()->Send(msg::HitCountPropBrokenMessage);
    EnterAt("SectionAnchorNameA");
    EXPECT_EQ(cabinet->Layer(), layer::kProp);
    Wait(0.95f);
    EXPECT_EQ(Minions().spawnedCount, 0) << "an early break is undone as the fight begins";
    Wait(0.1f);
    ASSERT_EQ(Minions().spawnedCount, 1);
    const Ref<GameObject> minion = Pool(pool::UnitPool).GetSpawned(0);
    EXPECT_NEAR(minion->Position().x, cabinet->Position().x, 1e-5);
    EXPECT_NEAR(minion->Position().z, cabinet->Position().z, 1e-5);
    Wait(6);
    EXPECT_EQ(Minions().spawnedCount, 4) << "four at most are out at once";

    const float closed = RightWall();
    Minions().aliveCount = 0;
    Minions().killedCount = 99;
    Step();
    EXPECT_EQ(RightWall(), closed) << "the cabinet still stands";
    Stage()->Send(msg::HitCountPropBrokenMessage);
    Minions().aliveCount = 1;
    Wait(2);
    EXPECT_EQ(RightWall(), closed) << "one minion is left";
    Minions().aliveCount = 0;
    Step();
    EXPECT_NEAR(RightWall(), 7.4685f, 1e-5);
}

TEST_F(MoorTest, TheSecondGateAlsoWaitsForEightCrewsAndABreakBeforeItReopensTheFlow) {
    Arrive("18");
    EnterAt("SectionAnchorNameA");
    ShutGate();
    EnterAt("SectionAnchorNameB");
    Stage()->Send(msg::HitCountPropBrokenMessage);
    WinCrews();
    ASSERT_NEAR(RightWall(), 7.4685f, 1e-5);

    EnterAt("SectionAnchorNameC");
    EXPECT_EQ(Named("CabinetB")->Layer(), layer::kProp);
    const int minionsBefore = Minions().spawnedCount;
    Wait(1.05f);
    EXPECT_EQ(Minions().spawnedCount, minionsBefore + 1) << "the flow opens anew";
    EXPECT_EQ(Crews().spawnedCount, 1) << "a crew comes on the same turn";
    const float closed = RightWall();
    ShutGate();
    Crews().aliveCount = 0;
    Crews().spawnedCount = Crews().killedCount = 7;
    Step();
    EXPECT_EQ(RightWall(), closed);
    Crews().spawnedCount = Crews().killedCount = 8;
    Step();
    EXPECT_NEAR(RightWall(), 7.4685f, 1e-5);
}

TEST_F(MoorTest, TheWayOutOpensAfterTheLastFightAtAPlaceEveryScreenCanReach) {
    const struct {
        ScreenShape screen;
        float exitX;
    } cases[] = {{ScreenShape::Wide, 7.42f},
                 {ScreenShape::ThreeByTwo, 7.3855f - 0.01f},
                 {ScreenShape::Notched, 7.42f},
                 {ScreenShape::Tablet, 7.42f}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Arrive("18");
        Hero()->SetX(7.42f);
        Wait(0.5f);
        EXPECT_TRUE(ControlsShown()) << "no way out before the last fight";
        EnterAt("SectionAnchorNameA");
        ShutGate();
        for (const char* anchor : {"SectionAnchorNameB", "SectionAnchorNameC", "SectionAnchorNameD"}) {
            EnterAt(anchor);
            ShutGate();
            WinCrews();
        }
        Hero()->SetX(row.exitX - 0.002f);
        Wait(0.2f);
        EXPECT_TRUE(ControlsShown());
        Hero()->SetX(row.exitX);
        Step();
        EXPECT_FALSE(ControlsShown()) << static_cast<int>(row.screen);
    }
}

TEST_F(MoorTest, AClearRaisesOnlyALowerProgressAndALossReplaysTheMoor) {
    for (const auto& [before, after] : {std::pair(0, 19), std::pair(18, 19), std::pair(19, 19), std::pair(25, 25)}) {
        Relaunch();
        if (before > 0) SaveApi::Save(save::stageProgress, before);
        Load("18");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
    }
    Relaunch();
    SaveApi::Save(save::stageProgress, 18);
    Load("18");
    Stage()->Send(msg::StageFail);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == SceneName("18"); }, 0.5f));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 18);
}

}  // namespace
}  // namespace cinder
