/*
 * Plays stages 25 and 26, the mountain pass and the upper pass, checking walls, spawns, camera,
 * gusts, sound and saves. A test puts the hero just past a fight's anchor so that the walls close,
 * then writes the enemy groups' counts itself to win phases without combat. Written counts take
 * effect when a Step or Wait follows, while a message sent to the stage can be checked at once.
 * The results are read from wall markers, object pools and the same counters.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/pools/spawn_pool.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

using PassTest = StageTest;

TEST_F(PassTest, TheFirstFightWaitsForTheBellWalkersPilotsAndEachPhaseCountsAfresh) {
    Enter("25", 0.95f);
    // The fight closes round x = 0.9, with its right wall 1.044381 further on at 1.944381. The
    // walker below starts 0.34 beyond that, at 2.284381, outside the walls.
    EXPECT_NEAR(WallX(object::RightWallMarker), 0.9f + 1.044381f, 1e-5);
    EXPECT_EQ(Active("EnemyUnit11"), 1) << "the first walker comes as the walls close";
    const SpawnPool& units = Pool(pool::UnitPool);
    EXPECT_NEAR(units.GetSpawned(0)->Position().x, 0.9f + 1.044381f + 0.34f, 0.006f);
    Wait(1.5f);
    EXPECT_EQ(Active("EnemyUnit11"), 2);
    Wait(3);
    EXPECT_EQ(Fighters().spawnedCount, 0) << "nobody else comes before the two pilots";

    // Two spawned and none alive stands for both pilots having come and leaves room under the
    // limit on living enemies.
    Count(EnemyGroupId::A, 2, 0);
    Fighters().aliveCount = 0;
    Wait(2);
    EXPECT_EQ(Fighters().spawnedCount, 3);
    EXPECT_EQ(Group(EnemyGroupId::C).spawnedCount, 0) << "the first phase brings no boiler";

    Count(EnemyGroupId::A, 4, 4);
    Step();
    EXPECT_EQ(Fighters().spawnedCount, 0) << "the next phase counts afresh";
    // A phase change leaves aliveCount alone: it was set to 0, the third fighter raised it to 1,
    // and writing four killed did not take him away.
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

TEST_F(PassTest, ThePassAnswersBothNamesOfAWonFightAlike) {
    for (const Message cleared : {msg::SectionCleared, msg::SectionClearedFinal}) {
        Enter("25", 0.95f);
        Count(EnemyGroupId::A, 3, 3);
        // No step runs between the counts and the message, so it is the message that opens the
        // wall.
        Stage()->Send(cleared);
        EXPECT_NEAR(WallX(object::RightWallMarker), 7.4685f, 1e-5);
        EXPECT_EQ(Fighters().spawnedCount, 0) << "the counts start afresh";
    }
}

TEST_F(PassTest, ThePassesSecondFightAlsoStartsWhenCalledByEitherName) {
    for (const Message start : {msg::ActivateSectionB, msg::StartSection2}) {
        Load("25");
        Step();
        Stage()->Send(start);
        // One turn of a second, with 0.05 s to spare. The message alone starts this fight, as the
        // first was never won.
        Wait(1.05f);
        EXPECT_EQ(Group(EnemyGroupId::B).spawnedCount, 1) << "its first enemy comes a second in";
    }
}

// Compares two intervals in steps: from the first fight's last turn to the second fight's first,
// and from there to its second. A clock that stood still in the winning step would make the first
// interval one step longer.
TEST_F(PassTest, TheSpawnClockRunsInTheStepAFightIsWon) {
    Enter("25", 0.95f);
    EnemyGroup& second = Group(EnemyGroupId::B);
    // A spawn turn: the one clock starts again from 0.
    Count(EnemyGroupId::A, 2, 0);
    Fighters().aliveCount = 0;
    ASSERT_TRUE(WaitUntil([] { return Fighters().spawnedCount == 3; }, 2.1f));
    WinPhase();
    WinPhase();  // the fight is won in this step, which the clock counts too
    // The two WinPhase calls above count as a step each.
    int steps = 2;
    Hero()->SetX(3.1f);
    // If nobody comes, the cap of 200 steps ends the loop and the check for two enemies fails,
    // where the test would otherwise hang.
    while (second.spawnedCount == 0 && steps < 200) {
        Step();
        ++steps;
    }
    // The next fight's turns come a second apart; its first one came a second after the last turn of the first.
    int between = 0;
    while (second.spawnedCount == 1 && between < 200) {
        Step();
        ++between;
    }
    EXPECT_EQ(second.spawnedCount, 2);
    EXPECT_EQ(steps, between);
}

TEST_F(PassTest, OnlyTheFirstFightHoldsTheViewAndTheWideningItsEndBeginsRunsOnThroughTheOthers) {
    Enter("25", 0.95f);
    const Ref<CameraController> camera = CameraController::Find();
    // Walks right for half a second and returns how far the camera's right limit moved. The axis
    // must go back to 0, or the hero would walk on through the steps that follow.
    const auto walkRight = [&] {
        const float before = camera->rightLimit.x;
        Feed().SetAxis(key::HorizontalAxis, 1);
        Wait(0.5f);
        Feed().SetAxis(key::HorizontalAxis, 0);
        return camera->rightLimit.x - before;
    };
    EXPECT_NEAR(walkRight(), 0, 1e-5) << "the first fight";
    // The first fight has two phases, the later ones three each.
    WinPhase();
    WinPhase();
    for (float anchor : {3.05f, 5.3f}) {
        Hero()->SetX(anchor + 0.05f);
        Step();
        EXPECT_NEAR(camera->rightLimit.x, WallX(object::RightWallMarker) - 0.5285f, 1e-5) << "closed round " << anchor;
        EXPECT_NEAR(walkRight(), 0.4f, 0.03f) << "the fight at " << anchor;
        for (int phase = 0; phase < 3; ++phase) WinPhase();
    }
}

TEST_F(PassTest, ThePassesLastFightMovesOnWithOneStandingAndItsExitOpensOnEveryScreen) {
    // Only the ThreeByTwo screen differs, its opened wall standing 0.083 further in: 7.4685 -
    // 0.083 = 7.3855.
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
            // The last fight stays in its first phase, because the counts written below have to
            // decide how that phase ends. The two wins after them complete its three phases.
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

        // The exit is at 7.4 unless the wall comes first. On ThreeByTwo it is 7.3855 - 0.01 =
        // 7.3755; on the others the wall less 0.01 is 7.4585, so 7.4 holds.
        const float exit = std::min(7.4f, row.openedRightWall - 0.01f);
        Hero()->SetX(exit - 0.001f);
        EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f)) << "short of the exit";
        Hero()->SetX(exit);
        Wait(0.9f);
        EXPECT_NEAR(Hero()->Position().x, row.openedRightWall, 1e-5) << "the walk-out stops at the wall";
        EXPECT_GT(Hero()->Position().z, -0.2959051f + 0.002f) << "toward the depth of the path out";
        EXPECT_TRUE(Reaches(scene::LoadingScene, 1));
    }
}

TEST_F(PassTest, AHeroInTheMiddleFacesOneFromTheRightOnTheMountainPassAndOneFromEachWallOnTheUpperPass) {
    // Stage 25 starts from 2 because its first phase holds further fighters back until two have
    // come. The totals expected are 2 + 1 = 3 and 0 + 2 = 2.
    const struct {
        const char* stage;
        float at;
        int spawnedBefore, cameAtOnce;
    } cases[] = {{"25", 0.95f, 2, 1}, {"26", 0.8f, 0, 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stage);
        Enter(row.stage, row.at);
        const float left = WallX(object::LeftWallMarker), right = WallX(object::RightWallMarker);
        Hero()->SetX(Lerp(left, right, 0.5f));
        Count(EnemyGroupId::A, row.spawnedBefore, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return Fighters().spawnedCount > row.spawnedBefore; }, 2.1f));
        EXPECT_EQ(Fighters().spawnedCount, row.spawnedBefore + row.cameAtOnce);
        const SpawnPool& units = Pool(pool::UnitPool);
        int atRight = 0, atLeft = 0;
        for (int i = 0; i < units.Count(); ++i) {
            const Ref<GameObject> unit = units.GetSpawned(i);
            // Walkers share the unit pool but come by a rule of their own, so they are left out.
            if (unit->GetName().Text().starts_with("EnemyUnit11")) continue;
            atRight += Abs(unit->Position().x - right) < 0.02f;
            atLeft += Abs(unit->Position().x - left) < 0.02f;
        }
        EXPECT_EQ(atRight, 1);
        EXPECT_EQ(atLeft, row.cameAtOnce - 1);
    }
}

TEST_F(PassTest, ThePassSavesOnlyWhatIsNewAndALossRestartsIt) {
    ExpectClearAndFailSave("25", "26");
    ExpectClearAndFailSave("26", "27");
}

TEST_F(PassTest, TheUpperPassSendsBoilersOnlyAfterFiveOthersOneAtATimeAndWaitsForTwo) {
    Enter("26", 0.8f);
    // Eight of eight wins the first fight, which has a single phase, so that the hero can close
    // the second at 2.05.
    Count(EnemyGroupId::A, 8, 8);
    Step();
    Hero()->SetX(2.05f);
    Step();
    EnemyGroup& boilers = Group(EnemyGroupId::C);
    // Up to the next turn, which brings one more of the others.
    const auto turn = [&](int spawned) {
        Count(EnemyGroupId::A, spawned, 0);
        Fighters().aliveCount = 0;
        ASSERT_TRUE(WaitUntil([&] { return Fighters().spawnedCount > spawned; }, 2.2f));
    };
    turn(3);
    EXPECT_EQ(boilers.spawnedCount, 0) << "not before the fifth of the others";
    turn(4);
    EXPECT_EQ(boilers.spawnedCount, 1) << "on the turn that brings the fifth";
    turn(4);
    EXPECT_EQ(boilers.spawnedCount, 1) << "not while one stands";
    // Only aliveCount is cleared; spawnedCount has to stay, since the limit of two is counted on
    // it.
    boilers.aliveCount = 0;
    turn(4);
    EXPECT_EQ(boilers.spawnedCount, 2);
    boilers.aliveCount = 0;
    turn(4);
    EXPECT_EQ(boilers.spawnedCount, 2) << "two at most";

    Count(EnemyGroupId::A, 8, 8);
    Count(EnemyGroupId::C, 2, 1);
    Step();
    EXPECT_LT(WallX(object::RightWallMarker), 3) << "the second boiler must fall too";
    Count(EnemyGroupId::C, 2, 2);
    Step();
    EXPECT_NEAR(WallX(object::RightWallMarker), 4.1585f, 1e-5);
}

TEST_F(PassTest, GustsBlowOnlyWhileTheUpperPassFightsTheFirstAtOnce) {
    Load("26");
    Wait(2.5f);
    // The hero stands in a running fight for over 10 s, and this much health keeps him alive.
    Hero()->Get<PlayerHealth>()->maxHealth = Hero()->Get<PlayerHealth>()->health = 1000000;
    const SpawnPool& effects = Pool(pool::EffectPool);
    const auto gusts = [&] {
        int count = 0;
        for (int i = 0; i < effects.Count(); ++i)
            if (effects.GetSpawned(i)->GetName().Text().starts_with("PassGustPrefab")) ++count;
        return count;
    };
    EXPECT_EQ(gusts(), 0);
    Hero()->SetX(0.8f);
    Step(2);
    EXPECT_EQ(gusts(), 1) << "the first comes as the fight closes in";
    EXPECT_NEAR(effects.GetSpawned(0)->Position().x, 0.75f + 1.044381f - 0.083f + 0.3f, 1e-4);
    // One comes every 2.5 to 5 s and blows for 2.2 s, so each 5 s of the fight sees at least one.
    for (int half = 0; half < 2; ++half) {
        int most = 0;
        for (int step = 0; step < 5 * kStepsPerSecond; ++step) {
            Step();
            // The peak is kept because a gust of 2.2 s may be over by the time the five seconds
            // end.
            most = std::max(most, gusts());
        }
        EXPECT_GE(most, 1) << "the gusts go on blowing through the fight";
    }
    WinPhase();
    Hero()->SetX(2.05f);
    Step();
    Count(EnemyGroupId::A, 8, 8);
    Count(EnemyGroupId::C, 2, 2);
    Step();
    // Longer than the 2.2 s of a gust that began just before the win.
    Wait(3);
    EXPECT_EQ(gusts(), 0) << "none once the way is open";
}

TEST_F(PassTest, TheUpperPassEndsWithTheScrivenersRiseAndTheHerosLeapWhateverTheScreen) {
    for (ScreenShape screen : {ScreenShape::ThreeByTwo, ScreenShape::Notched}) {
        settings.screen = screen;
        Relaunch();
        Enter("26", 0.8f);
        const float lean = Require(tag::PlayerTag)->FindChild(object::ModelChild)->Rotation().EulerAngles().z;
        // The angle is given from 0 to 360, so 352.5 is a lean of -7.5 degrees.
        EXPECT_NEAR(lean, 352.5f, 0.01f);
        WinPhase();
        Hero()->SetX(2.05f);
        Step();
        WinPhase();
        Hero()->SetX(2.69f);
        Step();
        EXPECT_EQ(Hero()->Layer(), layer::kDead) << "out of the fight";
        GameObject* ravens = nullptr;
        // AllObjects lists inactive objects too, which the ravens still are here.
        for (GameObject* object : AllObjects())
            if (object->GetName() == ObjectName("Ravens")) ravens = object;
        ASSERT_TRUE(ravens);
        EXPECT_FALSE(ravens->IsActive());
        // The waits add up from the step at 2.69: the camera is on the view at 4.3 s, the ravens
        // fly at 8.8 s and are gone at 11.8 s, the hero is over the edge at 14.1 s, and loading
        // must begin by 14.7 s. Changing one wait shifts every check after it.
        Wait(4.3f);
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_EQ(camera->target, Named("ScrivenerView"));
        EXPECT_FLOAT_EQ(camera->followSpeed, 30);
        EXPECT_FLOAT_EQ(Named("ScrivenerView")->Position().x, screen == ScreenShape::Notched ? 1.74f : 1.9f);
        Wait(4.5f);
        EXPECT_TRUE(ravens->IsActive()) << "the ravens take flight";
        const float crewX = Named("CrewC")->Position().x;
        Wait(3);
        EXPECT_FALSE(ravens->IsActive());
        EXPECT_GT(Named("CrewC")->Position().x, crewX + 2) << "the crew runs on out of sight";
        Wait(2.3f);
        EXPECT_EQ(camera->target, Hero());
        EXPECT_LT(Hero()->Position().y, 0) << "over the edge";
        const SpawnPool& stageObjects = Pool(pool::StagePool);
        for (int i = 0; i < stageObjects.Count(); ++i) {
            const Ref<GameObject> shadow = stageObjects.GetSpawned(i);
            const bool his = shadow->GetName().Text().starts_with("GroundShadow") &&
                             Abs(shadow->Position().x - Hero()->Position().x) < 0.05f;
            const float ground = Hero()->Get<HeroController>()->groundY;
            // Only a shadow within 0.05 of the hero has to lie at his groundY; other objects pass.
            EXPECT_TRUE(!his || shadow->Position().y == ground) << "his shadow lies on the ground he falls to";
        }
        EXPECT_EQ(Scenes::Current().Text(), "26");
        EXPECT_TRUE(Reaches(scene::LoadingScene, 0.6f));
    }
}

TEST_F(PassTest, ThePassesSongsWindAndRunFollowTheSettings) {
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        Relaunch();
        // Saved before Load, so that the stage starts with the settings in place.
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("25");
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleMusicD), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        Enter("26", 0.8f);
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleMusicD), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        WinPhase();
        Hero()->SetX(2.05f);
        Step();
        WinPhase();
        Hero()->SetX(2.69f);
        Wait(8);
        // The fights' song must be silent by now with either setting, while the run's song depends
        // on it.
        EXPECT_FALSE(AudioController::IsPlaying(sound::BattleMusicD)) << "the fights' song fades as she writes";
        EXPECT_EQ(AudioController::IsPlaying(sound::RunMusic), on == 1) << "and the run's begins";
    }
}

}  // namespace
}  // namespace cinder
