/*
 * Plays scene "19" on the test engine, from the hero's walk-in through three fights to the exit,
 * and checks the right wall, spawned units, controls, music and saved progress. Tests usually
 * begin with Arrive, then move the hero from anchor to anchor with EnterAt or ReachTheStones.
 * Instead of fighting, they write spawned, killed and alive counts straight into the groups of the
 * shared StageState. A step or wait has to follow each such write before its effect can be
 * checked. The fights must be ended in order, since each one holds the road closed until its own
 * counts are met.
 */
#include <cmath>
#include <string>

#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/layers.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

constexpr float kReach = 1.044381f;  ///< From a fight's anchor to its right wall.
// Unlike kReach this is a plain x and not an offset: the right wall marker returns here after each
// fight, whichever anchor the fight had.
constexpr float kOpenedRight = 6.0285f;

// The static helpers look their objects up on each call and keep nothing, so they still work after
// a test has loaded the scene again.
class DroverRoadTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
    static StageState& State() { return *StageState::Find(); }
    static float X(const char* name) { return Named(name)->Position().x; }
    // Dereferences the joystick at once, so call it only while the HUD object still has that
    // script.
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    static int Units() { return Pool(pool::UnitPool).Count(); }
    // Overwrites all three counters and leaves the units in the pool alone. With alive left out,
    // Count(group, 10, 10) reads as ten spawned, ten killed and nobody standing.
    static void Count(EnemyGroup& group, int spawned, int killed, int alive = 0) {
        group.spawnedCount = spawned;
        group.killedCount = killed;
        group.aliveCount = alive;
    }

    /// Past the walk-in, with a hero who cannot fall and no Drover to fight.
    void Arrive(int progress = 19) {
        // Progress has to be saved before the load, so that the scene starts with it.
        SaveApi::Save(save::stageProgress, progress);
        Load("19");
        Named("Boss")->SetActive(false);
        ASSERT_TRUE(WaitUntil(ControlsShown, 5));
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        // Both values go up together, so that current health does not stand above its maximum.
        health->maxHealth = health->health = 1000000;
    }
    // The step after the move gives the stage a frame in which to notice where the hero stands.
    void EnterAt(const char* anchor) {
        Hero()->SetX(X(anchor));
        Step();
    }
    /// Through the first two fights to the Drover's stones.
    void ReachTheStones() {
        // Ten kills in groupB end the first fight; the second needs four in groupA and one in
        // groupC. Each Step lets the fight close before the hero is put at the next anchor. On
        // return the third fight has only just been entered, and its entrance is still to play.
        EnterAt("SectionAnchorNameA");
        Count(State().groupB, 10, 10);
        Step();
        EnterAt("SectionAnchorNameB");
        Count(State().groupA, 4, 4);
        Count(State().groupC, 1, 1);
        Step();
        EnterAt("SectionAnchorNameC");
    }
};

TEST_F(DroverRoadTest, ControlComesBackOnceTheWalkInArrivesAndOnlyOnce) {
    Load("19");
    Wait(0.8f);
    EXPECT_FALSE(ControlsShown());
    ASSERT_TRUE(WaitUntil(ControlsShown, 5));
    EXPECT_NEAR(Hero()->Position().x, 0.07369385f, 0.02f);
    // The controls are hidden by hand first, so that a second arrival that was wrongly acted on
    // would show them again and be caught.
    Require(tag::HudControlsTag)->Send(msg::HideControlsMessage);
    Stage()->Send(msg::WalkArrivedMessage);
    Step();
    EXPECT_FALSE(ControlsShown());
}

TEST_F(DroverRoadTest, ARoadShortOfAFighterItLooksForStopsBeforeItsMusicStarts) {
    // Each pass replaces one name and keeps the other two: pass 0 EnemyFighterJ, pass 1
    // EnemyFighterM, pass 2 EnemyFighterT. So each of the three lookups is seen to stop the stage
    // by itself.
    for (int missing = 0; missing < 3; ++missing) {
        std::vector<std::string> names{"EnemyFighterJ", "EnemyFighterM", "EnemyFighterT"};
        names[static_cast<std::size_t>(missing)] = "''";
        AddContent("scenes", Concat("Short: {extends: '19', children: {Stage: {StageDirector19: {lookedForPrefabs: [",
                                    names[0], ", ", names[1], ", ", names[2], "]}}}}"));
        Load("Short");
        Step();
        EXPECT_EQ(TakeErrors("no prefab"), 1) << missing;
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageMusicA)) << missing;
    }
}

TEST_F(DroverRoadTest, TheDroversEntranceInsistsThatTheControlsAnswerItsHideAndItsShow) {
    Arrive();
    // The tagged object stays in the scene without scripts, so messages still find it but nothing
    // on it answers.
    for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
    ReachTheStones();
    Wait(0.1f);
    EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 1);
    // Twelve waits of 0.5 s give the entrance six seconds to reach its show step. The joystick
    // errors that come up meanwhile are taken out, as they are not what this test counts.
    for (int step = 0; step < 12; ++step) {
        Wait(0.5f);
        TakeErrors("empty reference to a DirectionalJoystick");
    }
    EXPECT_EQ(TakeErrors("answers ShowControlsMessage"), 1);
    engine->Errors().clear();
}

TEST_F(DroverRoadTest, TheFirstFightBringsBlinkCuttersBesideTheHeroAndEndsOnItsTenthKill) {
    Arrive();
    EnterAt("SectionAnchorNameA");
    // Only 0.05 from the left wall, a cutter placed on the hero's left could land beyond it, which
    // is what the lower bound below checks.
    Hero()->SetX(X("LeftWallMarker") + 0.05f);
    const Ref<GameObject> fire = Named("BeaconA/Fire");
    EXPECT_TRUE(fire->IsActive());
    ASSERT_TRUE(WaitUntil([] { return Units() == 2; }, 2));
    for (int i = 0; i < 2; ++i) {
        const Ref<GameObject> cutter = Pool(pool::UnitPool).GetSpawned(i);
        EXPECT_GE(cutter->Position().x, X("LeftWallMarker")) << "kept off the wall";
        EXPECT_LE(cutter->Position().x, X("LeftWallMarker") + 1.2f);
    }
    // Ten spawned but nine killed: the quota stops further spawns while the missing kill keeps the
    // wall closed.
    Count(State().groupB, 10, 9, 1);
    Wait(1.5f);
    EXPECT_EQ(Units(), 2) << "the quota is reached";
    EXPECT_NEAR(X("RightWallMarker"), X("SectionAnchorNameA") + kReach, 1e-4f);
    // The other two groups get leftovers, so that the reset below is seen to reach all three. Each
    // group then has one alive, which must survive the reset.
    Count(State().groupA, 3, 2, 1);
    Count(State().groupC, 1, 0, 1);
    State().groupB.killedCount = 10;
    Step();
    EXPECT_NEAR(X("RightWallMarker"), kOpenedRight, 1e-4f);
    for (const EnemyGroup* group : {&State().groupA, &State().groupB, &State().groupC}) {
        EXPECT_EQ(group->spawnedCount, 0);
        EXPECT_EQ(group->killedCount, 0);
        EXPECT_EQ(group->aliveCount, 1) << "the living are still counted";
    }
    Wait(1);
    EXPECT_FALSE(fire->IsActive());
}

// Drawn between the depth limits, a little short of the front one and of the back one.
TEST_F(DroverRoadTest, BlinkCuttersComeUpBetweenTheDepthLimitsALittleShortOfEither) {
    Arrive();
    EnterAt("SectionAnchorNameA");
    const float front = Named("FrontLimitMarker")->Position().z, back = Named("BackLimitMarker")->Position().z;
    SpawnPool& units = Pool(pool::UnitPool);
    constexpr float kFrontInset = 0.06f, kBackInset = 0.08f;
    // Each extreme starts at the opposite limit, so the first cutter drawn replaces both.
    float nearest = back, farthest = front;
    for (int i = 0; i < 60; ++i) {
        // Zeroing the counts keeps the sixty rounds from using up the quota of ten, and emptying
        // the pool makes the next wait see a fresh cutter.
        Count(State().groupB, 0, 0);
        units.DespawnAll();
        ASSERT_TRUE(WaitUntil([] { return Units() > 0; }, 2));
        for (int k = 0; k < units.Count(); ++k) {
            const float z = units.GetSpawned(k)->Position().z;
            nearest = std::min(nearest, z);
            farthest = std::max(farthest, z);
        }
    }
    // The insets are hard bounds, and the second check of each pair shows that the draws come near
    // them. For the front, the nearest of the sixty or more must lie from 0.06 up to 0.12 behind
    // the limit.
    EXPECT_GE(nearest, front + kFrontInset - 1e-4f);
    EXPECT_LT(nearest, front + kFrontInset * 2);
    EXPECT_LE(farthest, back - kBackInset + 1e-4f);
    EXPECT_GT(farthest, back - kBackInset * 2);
}

TEST_F(DroverRoadTest, TheCreelsWakeWithTheSecondFightWhichNeedsItsBrawlerDownToo) {
    Arrive();
    const Ref<GameObject> creel = Named("CreelC");
    EnterAt("SectionAnchorNameA");
    Count(State().groupB, 10, 10);
    Step();
    EXPECT_EQ(creel->Layer(), layer::kDead) << "out of reach until its fight";
    EnterAt("SectionAnchorNameB");
    EXPECT_EQ(creel->Layer(), layer::kTarget);
    // Groups A and C must both be finished. With four kills in groupA alone the wall stays at the
    // anchor's reach, and the brawler's kill in groupC then opens it.
    Count(State().groupA, 4, 4);
    Wait(1);
    EXPECT_EQ(Units(), 0) << "the fight spawns nothing itself";
    EXPECT_NEAR(X("RightWallMarker"), X("SectionAnchorNameB") + kReach, 1e-4f);
    Count(State().groupC, 1, 1);
    Step();
    EXPECT_NEAR(X("RightWallMarker"), kOpenedRight, 1e-4f);
}

TEST_F(DroverRoadTest, TheDroversFightSpawnsOnlyWithRoomAndOnlyTheResultOpensTheWay) {
    Arrive();
    ReachTheStones();
    EXPECT_FALSE(ControlsShown()) << "the entrance takes the controls";
    ASSERT_TRUE(WaitUntil(ControlsShown, 7));
    // Two alive for 10 s is longer than the 8 s a spawn takes, so a clock that kept running would
    // have produced a unit by now.
    Count(State().groupB, 0, 0, 2);
    Wait(10);
    EXPECT_EQ(Units(), 0) << "its clock stands still while two are up";
    State().groupB.aliveCount = 1;
    // 7.9 s and then 0.2 s bracket the spawn at about 8 s after the count drops to one.
    Wait(7.9f);
    EXPECT_EQ(Units(), 0);
    Wait(0.2f);
    EXPECT_EQ(Units(), 1);
    Count(State().groupB, 15, 15);
    Step();
    EXPECT_NEAR(X("RightWallMarker"), X("SectionAnchorNameC") + kReach, 1e-4f) << "beaten, it stays closed";
    Stage()->Send(msg::ResultDoneMessage);
    // The way opens between 2 s and 2.1 s after the result message, not on the message itself.
    Wait(2);
    EXPECT_LT(X("RightWallMarker"), kOpenedRight);
    Wait(0.1f);
    EXPECT_NEAR(X("RightWallMarker"), kOpenedRight, 1e-4f);
    Hero()->SetX(6);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 3));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 20);
    EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "20");
}

TEST_F(DroverRoadTest, TheRoadsMusicGivesWayToTheDroversAsHeComesAndBothFollowTheSettings) {
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Arrive();
        EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        ReachTheStones();
        // The boss music has to start between 3.6 s and 3.8 s after the stones are reached, and by
        // then the road's music must have stopped.
        Wait(3.6f);
        EXPECT_FALSE(AudioController::IsPlaying(sound::BossMusic));
        Wait(0.2f);
        EXPECT_EQ(AudioController::IsPlaying(sound::BossMusic), on == 1);
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageMusicA));
    }
}

TEST_F(DroverRoadTest, TheBossAndTheClearSaveProgressOnlyWhereItIsBehind) {
    for (const Message cue : {msg::BossDefeatMessageA, msg::StageClear})
        for (const auto& [before, after] : {std::pair(19, 20), std::pair(20, 20), std::pair(25, 25)}) {
            SCOPED_TRACE(before);
            // Both keys are written again on each pass, as the pass before may have changed them.
            // Progress 19 rises to 20, while 20 and 25 stay; the next scene moves on only for
            // StageClear.
            SaveApi::Save(save::stageProgress, before);
            SaveApi::Save(save::nextSceneKey, std::string("19"));
            Load("19");
            Step();
            Stage()->Send(cue);
            Wait(0.5f);
            EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
            EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), cue == msg::StageClear ? "20" : "19");
        }
}

}  // namespace
}  // namespace cinder
