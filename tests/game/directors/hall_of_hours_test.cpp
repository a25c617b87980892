/*
 * Plays stage 40, the fight against the lamp, and checks its beam, its champions, the finish, the
 * awards, the bell strikers and the walls. Broken arms are sent to the stage as messages and enemy
 * counts are written by hand, so no blow has to land. Most tests start from EnterFight, and the
 * fourth arm sets off one chain: progress is saved, time slows, then the floor opens and the
 * result follows. Checks just before and just after a moment pin down the timed events.
 */
#include <string>
#include <vector>

#include "game/directors/arena.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/hero/hero_controller.h"
#include "game/names/beacon.h"
#include "game/names/layers.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

class HallOfHoursTest : public StageTest {
protected:
    static Ref<EnemyUnit07> Lamp() { return Named("Lamp")->Get<EnemyUnit07>(); }
    // The stage adds up the messages across calls, so three arms and later one more make the
    // fourth. No arm is actually struck.
    static void BreakArms(int count) {
        for (int arm = 0; arm < count; ++arm) Stage()->Send(msg::LimbDefeatedMessage);
    }
    // An award that was never saved reads as 0.
    static int Saved(int award) { return SaveApi::LoadOr(save::AwardOnceKey(award), 0); }
    /// Past the lamp's waking, once its champions have begun to come.
    void EnterFight() {
        // Progress is set to this stage beforehand, so that a win shows as a step from 40 to 41.
        SaveApi::Save(save::stageProgress, 40);
        Enter("40", 0.7f);
        Wait(5);
    }
};

TEST_F(HallOfHoursTest, TheLampsBeamWaitsHalfAMinuteAndItsChampionsComeTwoAtATimeUpToFifty) {
    EnterFight();  // 7.5 s in
    // 7.5 + 22 = 29.5 s, and one second more makes 30.5 s, so the beam's start is caught between
    // the two.
    Wait(22);
    EXPECT_FALSE(Lamp()->beamTimerOn);
    Wait(1);
    EXPECT_TRUE(Lamp()->beamTimerOn) << "thirty seconds in";

    ASSERT_GE(Fighters().spawnedCount, 1);
    // Three alive hold the next back; a hero right on the hall's centre brings two at once, near the lamp.
    Count(EnemyGroupId::A, 10, 7, 3);
    Wait(4.5f);
    EXPECT_EQ(Fighters().spawnedCount, 10);
    Count(EnemyGroupId::A, 10, 10, 0);
    // The champions already out are hidden so that the position check below sees the new pair
    // alone.
    for (GameObject* unit : AllObjects())
        if (unit->GetByClassName("EnemyFighterR")) unit->SetActive(false);
    const float centreX = Named("HallCentre")->Position().x;
    ASSERT_TRUE(WaitUntil(
        [centreX] {
            // The hero is put back on the centre at each try, because the pair depends on where he
            // stands when the turn comes.
            Hero()->SetX(centreX);
            return Fighters().spawnedCount > 10;
        },
        4.5f));
    // Ten become twelve in a single turn.
    EXPECT_EQ(Fighters().spawnedCount, 12);
    for (GameObject* unit : AllObjects())
        if (unit->IsActive() && unit->GetByClassName("EnemyFighterR")) {
            EXPECT_GE(unit->Position().x, 0.588f);
            EXPECT_LE(unit->Position().x, 1.173f);
        }

    Hero()->SetX(0.6f);
    // Nobody is alive to hold the next champion back, so the total of fifty is what must stop it.
    Count(EnemyGroupId::A, 50, 49, 0);
    Wait(4.5f);
    EXPECT_EQ(Fighters().spawnedCount, 50) << "fifty in all";
}

TEST_F(HallOfHoursTest, TheFourthBrokenArmEndsTheFightOnceAndTheFloorOpensUnderTheHeroBeforeTheResult) {
    EnterFight();
    // A living champion is needed later, when the floor opens and he has to fall with the hero.
    ASSERT_TRUE(WaitUntil([] { return Fighters().aliveCount >= 1; }, 5));
    // Switched on by hand, since thirty seconds have not passed. Otherwise the later check would
    // hold even if the finish left the beam alone.
    Lamp()->beamTimerOn = true;
    BreakArms(3);
    Step();
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 40);
    BreakArms(1);
    Step();
    EXPECT_EQ(Hero()->Layer(), layer::kDead) << "out of every enemy's reach";
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 41) << "saved as the last arm falls";
    EXPECT_FALSE(Lamp()->beamTimerOn);
    Step(30);
    EXPECT_EQ(Time::Scale(), 0.15f);
    BreakArms(2);  // later counts change nothing
    ASSERT_TRUE(WaitUntil([] { return Time::Scale() == 1; }, 5));

    const Ref<GameObject> hatch = Named("Hatch");
    ASSERT_TRUE(WaitUntil([hatch] { return !hatch->IsActive(); }, 6));
    ASSERT_GE(Fighters().aliveCount, 1);
    EXPECT_EQ(Saved(43), 1);
    EXPECT_TRUE(Named("Pit")->IsActive());
    EXPECT_TRUE(Named("Works")->IsActive());
    const float groundY = Hero()->Position().y;
    Wait(0.35f);  // the hero falls
    const int spawned = Fighters().spawnedCount;
    // Marking all as fallen removes the hold that living champions have on new ones, so the opened
    // floor has to be what keeps them away.
    Count(EnemyGroupId::A, spawned, spawned, 0);
    Wait(4.5f);
    EXPECT_EQ(Fighters().spawnedCount, spawned) << "no champion comes once the floor has opened";
    EXPECT_LT(Hero()->Position().y, groundY - 0.3f) << "the hero drops into the works";
    for (GameObject* unit : AllObjects()) {
        if (unit->IsActive() && unit->GetByClassName("EnemyFighterR")) {
            EXPECT_LT(unit->Position().y, groundY - 0.3f) << "and the lamp's champions with him";
        }
    }
    const Color sky = Require(tag::MainCameraTag)->Get<Camera>()->backgroundColor;
    EXPECT_GT(sky.r, sky.b) << "the storm has cleared to dawn";
    ASSERT_TRUE(Reaches(scene::LoadingScene, 25)) << "the result leads on to the chapter's end";
    EXPECT_TRUE(LeadsToABonusStage());
    EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(40)), 1);
}

TEST_F(HallOfHoursTest, TheFinishSlowsTimeInTheFrameOfTheLastArmAndLeavesTheHeroAndTheRatingAsTheyAre) {
    EnterFight();
    const Ref<HeroController> player = Hero()->Get<HeroController>();
    const Ref<GameObject> rating = Named("Rating");
    BreakArms(4);
    Step();
    EXPECT_EQ(Time::Scale(), 0.15f) << "no frame's wait before it";
    // Runs through the whole slowdown, checking each step. The cap of five seconds' steps ends the
    // loop if time never recovers, and the check after it then fails.
    for (int step = 0; Time::Scale() != 1 && step < 5 * kStepsPerSecond; ++step) {
        EXPECT_TRUE(player->actionGate) << "a blow of his may still flash";
        EXPECT_TRUE(rating->IsActive());
        Step();
    }
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(HallOfHoursTest, TheChampionsComeOnAfterTheLastArmUntilTheFloorOpens) {
    EnterFight();
    BreakArms(4);
    Step();
    // Stopping this sequence parts the lamp's end from the floor's opening, which otherwise follow
    // one another, so the test can tell which of them stops the champions.
    Named("Clearing")->Get<CutsceneSequence>()->Stop();  // the floor stays shut
    Count(EnemyGroupId::A, 5, 5, 0);
    EXPECT_TRUE(WaitUntil([] { return Fighters().spawnedCount > 5; }, 12)) << "the broken lamp does not stop them";
    // Opens the floor by hand in place of the stopped sequence.
    Stage()->Send(msg::StartRevealRoutine);
    Wait(0.35f);
    const int spawned = Fighters().spawnedCount;
    Count(EnemyGroupId::A, spawned, spawned, 0);
    Wait(5);
    EXPECT_EQ(Fighters().spawnedCount, spawned) << "none once the floor has opened";
}

TEST_F(HallOfHoursTest, TheSecondBrokenArmEarnsAward12OnlyUnhealedAndTheLastAward43OnlyWithoutItems) {
    // Each row gives what was used, the awards saved before and the awards expected after.
    // Starting award 43 at 2 tells the outcomes apart: without items it becomes 1, while the row
    // with an item must keep the 2. A heal or a revive costs award 12 but not award 43.
    const struct {
        bool heal, revive, item;
        int award12Before, award43Before, award12, award43;
    } rows[] = {
        {false, false, false, 0, 0, 1, 1}, {true, false, false, 0, 0, 0, 1},  {false, true, false, 0, 2, 0, 1},
        {false, false, true, 0, 2, 1, 2},  {false, false, false, 1, 1, 1, 1},
    };
    for (const auto& row : rows) {
        SaveApi::Save(save::AwardOnceKey(12), row.award12Before);
        SaveApi::Save(save::AwardOnceKey(43), row.award43Before);
        EnterFight();
        // The flags are set after entering, on the state of the stage just loaded, and before the
        // first arm, because the awards are judged by them.
        StageState& state = *StageState::Find();
        state.healUsed = row.heal;
        state.reviveUsed = row.revive;
        state.itemUsed = row.item;
        BreakArms(1);
        EXPECT_EQ(Saved(12), row.award12Before) << "never at the first arm";
        // Brings the total to four, passing the second arm that award 12 depends on and reaching
        // the finish that award 43 waits for.
        BreakArms(3);
        Step();
        EXPECT_EQ(Saved(12), row.award12);
        EXPECT_EQ(Saved(43), row.award43Before) << "award 43 waits for the finish";
        Wait(6);
        EXPECT_EQ(Saved(43), row.award43);
    }
}

TEST_F(HallOfHoursTest, WithoutItsOpeningTheLampSpreadsItsArmsAtOnceAndItsChampionsComeTwoSecondsOn) {
    for (const bool opening : {true, false}) {
        // Builds a scene that takes over stage 40 and changes one field of its director, so the
        // two rounds differ in nothing but the opening.
        AddContent("scenes", Concat("Test: {extends: '40', children: {Stage: {StageDirector40: {playIntroCutscene: ",
                                    opening ? "true" : "false", "}}}}"));
        Load("Test");
        const Ref<Renderer> wing = Named("Lamp")->FindChild(ObjectName("Front/WingL"))->Get<Renderer>();
        Wait(0.45f);
        EXPECT_EQ(wing->IsEnabled(), !opening) << "the lamp opens as the hero walks on";
        // The looks fall at 0.45, 2.45 and 4.95 s after the load. No champion is out at the
        // second, and by the third they have come in the round without the opening.
        Wait(2);
        EXPECT_EQ(Fighters().spawnedCount, 0);
        Wait(2.5f);
        EXPECT_EQ(Fighters().spawnedCount > 0, !opening) << "with the opening they wait for its end";
    }
}

TEST_F(HallOfHoursTest, TheBellStrikersComeInFacingPairsUpToTheLimitAndOnePairEachTimeAfter) {
    EnterFight();
    const auto strikers = [] {
        std::vector<Ref<GameObject>> found;
        for (GameObject* each : AllObjects())
            if (each->IsActive() && each->GetByClassName("SidedClipEffect")) found.emplace_back(each);
        return found;
    };
    Stage()->Send(msg::StartPairSpawn);
    Wait(1.45f);
    EXPECT_TRUE(strikers().empty());
    Wait(0.1f);
    const auto pair = strikers();
    ASSERT_EQ(pair.size(), 2U);
    // A striker left of 0.9 must have a positive x scale and one right of it must not, so the two
    // are mirrored towards each other.
    for (const Ref<GameObject>& striker : pair)
        EXPECT_EQ(striker->LocalScale().x > 0, striker->Position().x < 0.9f) << "each faces the other";
    Wait(1.5f);
    EXPECT_EQ(strikers().size(), 2U) << "the first pair has gone as the second comes";
    // Pairs come 1.5 s apart, at 1.5, 3, 4.5 and 6 s. This look falls at 7.55 s, just after a
    // fifth would have come.
    Wait(4.5f);
    EXPECT_TRUE(strikers().empty()) << "four pairs in all";
    Stage()->Send(msg::StartPairSpawn);
    Wait(1.55f);
    EXPECT_EQ(strikers().size(), 2U);
    Wait(1.5f);
    EXPECT_TRUE(strikers().empty()) << "past the limit, one pair for each call";
}

TEST_F(HallOfHoursTest, TheHallsWallsStandByTheScreenAndItsClearsOpenThemToTheirTargets) {
    // The 3:2 screen moves each wall inward by 0.083, before and after the clear: -0.0785 + 0.083
    // = 0.0045 and 7.5785 - 0.083 = 7.4955. The two clear messages share the left wall but open
    // the right one to 3.8385 or 7.5785.
    const struct {
        ScreenShape screen;
        Span opening;
        Message clear;
        Span cleared;
    } rows[] = {
        {ScreenShape::Wide, {-0.0785f, 1.8485f}, msg::SectionClearedFinal, {-0.2785f, 3.8385f}},
        {ScreenShape::ThreeByTwo, {0.0045f, 1.7655f}, msg::SectionCleared, {-0.1955f, 7.4955f}},
        {ScreenShape::Notched, {-0.0785f, 1.8485f}, msg::SectionClearedFinal, {-0.2785f, 3.8385f}},
        {ScreenShape::Tablet, {-0.0785f, 1.8485f}, msg::SectionCleared, {-0.2785f, 7.5785f}},
    };
    for (const auto& row : rows) {
        settings.screen = row.screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, 40);
        Load("40");
        Step();
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.opening.left, 1e-4f);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.opening.right, 1e-4f);
        Stage()->Send(row.clear);
        Step();
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.cleared.left, 1e-4f);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.cleared.right, 1e-4f);
    }
}

TEST_F(HallOfHoursTest, ALossDuringTheFinishLetsTimeRunAgainAndRestartsTheHall) {
    EnterFight();
    BreakArms(4);
    Step(30);
    // Makes sure the loss falls inside the slowdown; at normal speed the last check would prove
    // nothing.
    ASSERT_EQ(Time::Scale(), 0.15f);
    const Ref<GameObject> fallen = Hero();
    Stage()->Send(msg::StageFail);
    // The restarted stage has the same name, so the old hero's reference going empty is what shows
    // that the scene was really replaced.
    ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 5));
    EXPECT_EQ(Scenes::Current().Text(), "40");
    EXPECT_EQ(Time::Scale(), 1);
}

}  // namespace
}  // namespace cinder
