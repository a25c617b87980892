/*
 * Checks scene "17" from its opening screen to its outro: camera limits, scrolling foam, the order
 * of the enemy phases, the award and the saved progress. The phases are driven by counts, so tests
 * write groundSpawned on the director or the crew counts in the shared StageState, then wait for
 * the next phase to appear. Other parts are started by messages sent to the stage object. Many
 * checks come in pairs, just before and just after a moment, so a changed delay in the stage needs
 * both waits changed.
 */
#include <string>

#include "game/combat/ground_units.h"
#include "game/directors/scrolling_tiles.h"
#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "support/game_test.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

// Director and Crews return references into the loaded scene, so call them afresh after a Load and
// do not store the result across one.
class DuneRoadTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static GroundUnitDirector& Director() { return *Stage()->Get<GroundUnitDirector>(); }
    static EnemyGroup& Crews() { return StageState::Find()->groupA; }
    static float X(const char* name) { return Require(ObjectName::From(name))->Position().x; }

    // Compares only the start of the name, so an instance with something added after it still
    // counts; inactive banners do not.
    static bool BannerShown() {
        for (GameObject* object : AllObjects())
            if (object->IsActive() && object->GetName().Text().starts_with("AwardBannerPrefab")) return true;
        return false;
    }
};

TEST_F(DuneRoadTest, ItOpensOnOneScreenWhoseWallsStayPut) {
    const struct {
        ScreenShape screen;
        float left, right;
    } cases[] = {{ScreenShape::Wide, 0.28f, 0.64f},
                 {ScreenShape::ThreeByTwo, 0.28f, 0.64f},
                 {ScreenShape::Notched, 0.437f, 0.483f},
                 {ScreenShape::Tablet, 0.28f, 0.64f}};
    for (const auto& row : cases) {
        // The shape is set before Relaunch, so that it is in force when the scene loads. Only the
        // camera limits depend on it: the notched screen leaves 0.437 to 0.483, the others 0.28 to
        // 0.64.
        settings.screen = row.screen;
        Relaunch();
        Load("17");
        Step();
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_FLOAT_EQ(camera->leftLimit.x, row.left);
        EXPECT_FLOAT_EQ(camera->rightLimit.x, row.right);
        EXPECT_FLOAT_EQ(X("LeftWallMarker"), -0.15f);
        EXPECT_FLOAT_EQ(X("RightWallMarker"), 1.05f);
    }
}

TEST_F(DuneRoadTest, TheFoamTakesTurnsAheadOfTheViewAndCatchesUpWithAJumpOneTileAStep) {
    Load("17");
    constexpr float kWidth = 3;
    // The second tile starts at 5, out of line on purpose. With the view at 0.5 the first tile is
    // under it, so the second is set one width on, at 0 + 3.
    const ScrollingTiles foam{{Make("{position: [0, 0, 0]}"), Make("{position: [5, 0, 0]}")}};
    const auto at = [&] { return std::pair(foam.tiles[0]->Position().x, foam.tiles[1]->Position().x); };
    foam.Leapfrog(0.5f, kWidth);
    EXPECT_EQ(at(), std::pair(0.f, 3.f));
    // A view at 7 is two tiles ahead, and each call moves just one: the rear tile goes from 0 to
    // 6, then the other from 3 to 9.
    foam.Leapfrog(7, kWidth);
    EXPECT_EQ(at(), std::pair(6.f, 3.f));
    foam.Leapfrog(7, kWidth);
    EXPECT_EQ(at(), std::pair(6.f, 9.f));
    // Both tiles move left by 1, a sixtieth of the speed passed, and keep their gap of 3.
    foam.Scroll(60);
    EXPECT_NEAR(at().first, 5, 1e-4);
    EXPECT_NEAR(at().second, 8, 1e-4);
}

TEST_F(DuneRoadTest, AskedByNameTheFoamScrollsAFramesShareMore) {
    Load("17");
    Step();
    const Ref<GameObject> tile = Require(ObjectName{"WavesA"});
    const float before = tile->Position().x;
    Stage()->Send(msg::ScrollBackground);
    EXPECT_NEAR(tile->Position().x, before - Time::Delta() * 0.05f, 1e-6);
    // With a zero frame time the check above would pass without the tile moving at all.
    EXPECT_GT(Time::Delta(), 0);
}

TEST_F(DuneRoadTest, MolesThenRiftsThenTheRamWithItsMasterComeInTurn) {
    Load("17");
    // The moles start 5.4 s in: the first heave a second later, the mole 0.6 s after it.
    Wait(6.3f);
    EXPECT_EQ(Active("TimedDespawnA"), 0);
    Wait(0.3f);
    EXPECT_EQ(Active("TimedDespawnA"), 1);
    EXPECT_EQ(Director().groundSpawned, 0);
    Wait(0.6f);
    EXPECT_EQ(Director().groundSpawned, 1);
    EXPECT_EQ(Active("LegacyAnimEnemy"), 1);

    // Eight moles complete their phase. Writing the count skips the fights, and the reset to 0 in
    // the next step shows that the director has moved on.
    Director().groundSpawned = 8;
    Step();
    EXPECT_EQ(Director().groundSpawned, 0) << "the count starts again as the moles give way";
    Wait(3.4f);
    EXPECT_EQ(Active("PooledHazardSpawner"), 0);
    Wait(0.2f);
    EXPECT_EQ(Active("PooledHazardSpawner"), 1);

    // A count that has jumped past every phase opens four extra rifts a second later.
    Crews().spawnedCount = 21;
    Wait(0.9f);
    // Rifts may already be open, so the four extra ones are measured against this number.
    const int rifts = Active("PooledHazardSpawner");
    Wait(0.2f);
    EXPECT_EQ(Active("PooledHazardSpawner"), rifts + 4);

    // Twenty-four crew spawned and killed ends the rifts. The Horologist still stands at x 2 after
    // 2.2 s and has come to the road by 3 s.
    Crews().spawnedCount = Crews().killedCount = 24;
    Wait(2.2f);
    EXPECT_FLOAT_EQ(X("Horologist"), 2);
    const int crews = Crews().spawnedCount;
    Wait(0.8f);
    EXPECT_FLOAT_EQ(X("Horologist"), 0.778f) << "its master steps out of the rift over the road";
    EXPECT_EQ(Crews().spawnedCount, crews + 1) << "and a crewman drops out of it like any other";
    Wait(2.2f);
    EXPECT_FLOAT_EQ(X("Boss"), 2) << "out of reach until it stamps";
    Wait(0.2f);
    EXPECT_NEAR(X("Boss"), 1.152223f, 1e-4);
    // Once the Boss has come in, the Horologist goes back to x 2, where it stood before its turn.
    Wait(0.8f);
    EXPECT_FLOAT_EQ(X("Horologist"), 2);
    EXPECT_FLOAT_EQ(X("Spout"), 0.5923f);
}

TEST_F(DuneRoadTest, RapidMolesIgnoreTheLimitAndSupportMolesComeOnlyOnceTheCrewsHaveLostEnough) {
    Load("17");
    Wait(5.5f);
    Director().groundSpawned = 8;  // the moles' own wave gives way to the rifts
    Step();
    Stage()->Send(msg::StartRapidWave);
    // Even at the slowest, four turns of 0.7 s take 2.8 s, which fits in 4 s together with the 0.6
    // s between a heave and its mole.
    Wait(4);
    EXPECT_GE(Director().groundSpawned, 4) << "a turn every 0.4-0.7 s";
    EXPECT_GE(Director().groundAlive, 2) << "however many are up";
    Stage()->Send(msg::StopRapidWave);
    // A heave begun before the stop still brings up its mole 0.6 s later, so the count is read
    // only after that.
    Wait(0.7f);
    const int before = Director().groundSpawned;
    Wait(2);
    EXPECT_EQ(Director().groundSpawned, before);

    // Support moles are tried with at most one mole still up, so that those left from the rapid
    // wave do not hold them back.
    ASSERT_TRUE(WaitUntil([] { return Director().groundAlive <= 1; }));
    Crews().spawnedCount = Crews().killedCount = 9;
    ASSERT_TRUE(WaitUntil([&] { return Director().groundSpawned > before; }, 1.4f));
    // 2.3 s is shorter than the least gap of 2.5 s, so exactly one mole can have come.
    Wait(2.3f);
    EXPECT_EQ(Director().groundSpawned, before + 1) << "the next in 2.5-4 s";
}

TEST_F(DuneRoadTest, TheThirtiethBlowAtAMoleEarnsTheAwardOncePerSave) {
    for (const bool earnedBefore : {false, true}) {
        SCOPED_TRACE(earnedBefore);
        Load("17");
        // Twenty-nine blows, one short of the award. The second pass keeps the save of the first,
        // so the award is already held and no banner may appear.
        for (int blow = 1; blow < 30; ++blow) Director().AwardOnce();
        Step();
        EXPECT_EQ(StageState::HasAward(5), earnedBefore);
        Director().AwardOnce();
        Step();
        EXPECT_TRUE(StageState::HasAward(5));
        EXPECT_EQ(BannerShown(), !earnedBefore);
    }
}

TEST_F(DuneRoadTest, TheRamsFinishPutsTheFoamAwayAsWellAsTheRating) {
    Load("17");
    const Ref<GameObject> foam = Require(ObjectName::From("WavesA"));
    Stage()->Send(msg::StartFinish);
    // Half a minute is not needed here: the foam is checked thirty steps after the message, and
    // must be back once 4 s more have passed.
    Step(30);
    EXPECT_FALSE(foam->IsActive());
    Wait(4);
    EXPECT_TRUE(foam->IsActive());
}

TEST_F(DuneRoadTest, ThreeOutroStepsEndTheChapterAndALaterClearChangesNoMore) {
    // No progress saved at all counts as none.
    for (const auto& [before, after] : {std::pair(0, 18), std::pair(17, 18), std::pair(20, 20)}) {
        SCOPED_TRACE(before);
        // Read before the stage is played, as the clear itself writes the flag. The first pass
        // finds no flag and expects 1; later passes find the 0 written at the end of the loop and
        // expect it unchanged.
        const bool firstClear = !SaveApi::Exists(save::FirstClearFlag(17));
        // A zero is not written, so the first pass runs with no progress key.
        if (before) SaveApi::Save(save::stageProgress, before);
        Load("17");
        Wait(2);
        // Three steps are enough to end the chapter; the two extra ones must neither restart nor
        // hasten the outro.
        for (int step = 0; step < 5; ++step) Stage()->Send(msg::CountOutroStep);
        // 8 s and 2.5 s make 10.5 s, so at 10.4 s the loading scene must not have come yet.
        Wait(10.4f);
        EXPECT_NE(Scenes::Current(), scene::LoadingScene) << "the hero has the road for 8 s, then runs 2.5 s";
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 1));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(17)), firstClear ? 1 : 0);
        EXPECT_TRUE(LeadsToABonusStage());
        SaveApi::Save(save::FirstClearFlag(17), 0);  // as the map does once it has shown the new chapter
    }
}

}  // namespace
}  // namespace cinder
