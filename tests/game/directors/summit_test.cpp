/*
 * Takes stage 37 through its fights, the watchmen's scene between them, the launch from the finish
 * point and the walk-out. Tests reach a phase by placing the hero and winning fights, or by
 * sending the stage its cue directly. They then judge it by the walls, the fighters' tally, the
 * hero's place and the saved progress.
 */
#include <string>
#include <vector>

#include "game/names/hero.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

class SummitTest : public StageTest {
protected:
    static float FinishX() { return Named("FinishPoint")->Position().x; }
    /// Ends the running fight and puts the hero back where it was.
    void WinFightAt(float x) {
        WinPhase();
        // The hero's place is set again after the win, and one frame is run so that the stage sees
        // him there before the test goes on.
        Hero()->SetX(x);
        Step();
    }
};

TEST_F(SummitTest, TheStairSavesOnlyWhatIsNewAndALossRestartsIt) { ExpectClearAndFailSave("37", "38"); }

TEST_F(SummitTest, TheWatchmenLeaveSixBehindThemThreeFromEachWallAndTheyCountTowardsTheLastFight) {
    Enter("37", 5.25f);
    WinFightAt(5.25f);
    WinFightAt(5.25f);
    Wait(4);
    EXPECT_EQ(Fighters().spawnedCount, 0) << "no fight runs during the figures";
    // Counts active fighters within 0.1 of a wall. It is called on the frame in which the tally
    // reaches three or six, before the new arrivals have time to move off.
    const auto atWall = [](ObjectName wall) {
        int count = 0;
        for (GameObject* unit : AllObjects())
            count += unit->IsActive() && unit->GetByClassName("EnemyFighterT") &&
                     Abs(unit->Position().x - WallX(wall)) < 0.1f;
        return count;
    };
    ASSERT_TRUE(WaitUntil([] { return Fighters().spawnedCount >= 3; }, 8));
    EXPECT_EQ(atWall(object::RightWallMarker), 3) << "the right wall's three come first";
    ASSERT_TRUE(WaitUntil([] { return Fighters().spawnedCount >= 6; }, 1));
    EXPECT_EQ(atWall(object::LeftWallMarker), 3);
    Wait(0.1f);
    EXPECT_EQ(Fighters().spawnedCount, 6) << "the fight's own spawns wait for its clock";
    for (GameObject* object : AllObjects()) EXPECT_NE(object->GetName().Text(), "WatchA1") << "the figures are gone";
}

TEST_F(SummitTest, TheWatchmenComeEvenWhileTheFirstFightStillRuns) {
    Enter("37", 0.95f);
    // The first fight is still running, so its side limits have to be switched off before the hero
    // can be put at 5.25, where the watchmen are met.
    Hero()->Get<StageLayout>()->skipSideLimits = true;
    Hero()->SetX(5.25f);
    Wait(1.2f);
    int shown = 0;
    for (GameObject* object : AllObjects()) shown += object->IsActive() && object->GetName().Text() == "WatchA1";
    EXPECT_EQ(shown, 1);
}

TEST_F(SummitTest, CalledEarlyTheLastFightOnlySpawnsAndLeavesTheWallsAndAWideningAlone) {
    Enter("37", 0.2f);
    Wait(4.5f);  // the opening's end gives the controls
    // Taken once the opening is over, so that a later difference could come only from the cue. The
    // comparisons are exact: the walls may not move at all.
    const float left = WallX(object::LeftWallMarker), right = WallX(object::RightWallMarker);
    Stage()->Send(msg::ActivateSectionC);
    ASSERT_TRUE(WaitUntil([] { return Fighters().spawnedCount > 0; }, 3));
    EXPECT_EQ(WallX(object::LeftWallMarker), left) << "the watchmen's scene closes its walls";
    EXPECT_EQ(WallX(object::RightWallMarker), right);

    // A cleared fight's widening goes on while it runs.
    Stage()->Send(msg::SectionCleared);
    const Ref<CameraController> camera = CameraController::Find();
    // The limit is pushed to 1 by hand to give the widening something to undo; within 30 frames it
    // must come back below 0.9. The hero is put back at 0.2 every frame so that the held stick
    // does not carry him off.
    camera->leftLimit.x = 1;
    Feed().SetAxis(key::HorizontalAxis, 1);
    for (int i = 0; i < 30; ++i) {
        Hero()->SetX(0.2f);
        Step();
    }
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_LT(camera->leftLimit.x, 0.9f);
}

TEST_F(SummitTest, ComingDownOnTheFinishPointSeatsTheHeroAndLaunchesItUpAndRightIntoTheClear) {
    SaveApi::Save(save::stageProgress, 37);
    Enter("37", 0.2f);
    Stage()->Send(msg::HideoutEnterMessage);
    Step();
    Step();
    // Seated means being a child of the arm's model, so he moves with it. By the end of the next
    // wait he must have no parent again, or he could not fly free.
    EXPECT_EQ(Hero()->Parent(), Named("LaunchArm")->FindChild(ObjectName("Model")));
    Wait(2.45f);
    const Vector3 launched = Hero()->Position();
    EXPECT_FALSE(Hero()->Parent());
    EXPECT_NEAR(launched.x, FinishX() + 0.1157f, 0.1f) << "launched from beside the finish point";
    Wait(0.5f);
    EXPECT_GT(Hero()->Position().x, launched.x);
    EXPECT_GT(Hero()->Position().y, launched.y);
    ASSERT_TRUE(Reaches(scene::LoadingScene, 2));
    // Progress was 37 before the clear, so this also shows that the launch ends in an ordinary
    // clear that saves the next stage.
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 38);
}

TEST_F(SummitTest, AStairShortOfItsEnemyStopsBeforeTheWalkOn) {
    AddContent("scenes", "Test: {extends: '37', children: {Stage: {StageDirector37: {enemyPrefabA: ''}}}}");
    Load("Test");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    // Unlike the tests that use Enter, this one only loads, so the hero is still at his entry
    // place and any walk would change his x.
    const float entry = Hero()->Position().x;
    Wait(3);
    EXPECT_FLOAT_EQ(Hero()->Position().x, entry) << "the hero is never walked on";
}

/// Writes down which way the hero is told to face as he arrives.
class ArrivalEar final : public Script {
public:
    static void Describe(ScriptType<ArrivalEar>& type) {
        type.On(msg::FaceOnArrivalMessage, [](ArrivalEar& self, bool left) { self.heard.push_back(left); });
    }
    std::vector<bool> heard;
};

TEST_F(SummitTest, ItsWalkOutCueGoesOffWithoutATurnAndClearsAfterTheStairsOwnWait) {
    UseScripts<ArrivalEar>();
    Enter("37", 0.2f);
    // Added once the hero is in, so it hears only what is sent from here on.
    const Ref<ArrivalEar> ear = Hero()->Add<ArrivalEar>();
    const Ref<Script> director = Stage()->GetByClassName("StageDirector37");
    Stage()->Send(msg::StartOutro);
    // One entry, false: he is told once, within the Send itself, not to face left. The stage then
    // ends between 1.15 s and 1.25 s after the cue.
    EXPECT_EQ(ear->heard, std::vector{false});
    Wait(1.15f);
    EXPECT_FALSE(director->GetField("ended").As<bool>()) << "not after the plain walk-out's second";
    Wait(0.1f);
    EXPECT_TRUE(director->GetField("ended").As<bool>());
}

}  // namespace
}  // namespace cinder
