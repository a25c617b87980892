/*
 * Plays scenes 18 and 20 and checks their openings, their fights from anchor to anchor, the way
 * out, and what a clear or a loss leaves in the save. The second fixture derives from the first,
 * so both share the helpers that wait out the opening, put the hero at an anchor and settle a
 * fight through the stage's counters and messages. A fight is entered first, which takes a step,
 * and only then settled, which takes another. RightWall is read before and after to see whether
 * the fight still holds the hero.
 */
#include <cmath>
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
#include "platform/audio/audio_controller.h"
#include "platform/engine/engine_state.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "support/game_test.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

// Crews and Minions are references to the stage's own counters, so what a test writes there is
// what the fight sees at its next step.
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
        // The openings differ in length: scene 18 hands over within 5 s and scene 20 after about
        // 17.3 s. Waiting for the stick to be enabled covers both.
        Load(scene);
        ASSERT_TRUE(WaitUntil(ControlsShown, 20));
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
    void EnterAt(const char* anchor) {
        // The stage notices the hero at the anchor during the step that follows, so the fight has
        // begun by the time a test touches the counters.
        Hero()->SetX(Named(anchor)->Position().x);
        Step();
    }
    void WinCrews() {
        // Equal numbers mean that nobody who came is left standing, and 99 is far above a quota
        // such as the 8 crews of the second gate.
        Crews().spawnedCount = Crews().killedCount = 99;
        Step();
    }
    /// Breaks the gate's cabinet and downs what came out of it.
    void ShutGate() {
        // A gate needs both halves. The break stops the flow of minions, and an alive count of 0
        // stands for the fall of the last one; either alone leaves the walls closed.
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
    // The mist drifts by 0.5 in 2 s, a quarter of a unit a second, and is switched off by the time
    // the hero can be steered.
    EXPECT_NEAR(mist->Position().x - mistFrom, 0.5f, 0.02f);
    ASSERT_TRUE(WaitUntil(ControlsShown, 3));
    EXPECT_NEAR(Hero()->Position().x, 0.07369385f, 0.02f);
    EXPECT_FALSE(mist->IsActive());
}

TEST_F(MoorTest, AGateFightLastsWhileItsCabinetStandsAndEndsWithItsLastMinion) {
    Arrive("18");
    const Ref<GameObject> cabinet = Named("CabinetA");
    EXPECT_EQ(cabinet->Layer(), layer::kDead) << "out of reach before its fight";
    // Sent before the hero is at the gate, this break must not count. The minion that comes about
    // 1 s into the fight shows that the flow runs all the same.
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
    // Seven seconds would be time for more than four at one a second, but the test kills none, so
    // the limit on those alive holds the count.
    Wait(6);
    EXPECT_EQ(Minions().spawnedCount, 4) << "four at most are out at once";

    const float closed = RightWall();
    Minions().aliveCount = 0;
    // Even 99 kills with nobody alive do not end a gate fight while the cabinet stands, so the
    // kill count is not what decides it.
    Minions().killedCount = 99;
    Step();
    EXPECT_EQ(RightWall(), closed) << "the cabinet still stands";
    // This message stops the flow just as the one in ShutGate does. The alive count is then set to
    // 1, so that the last minion alone keeps the walls closed.
    Stage()->Send(msg::SpawnerDestroyedMessage);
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
    // This break comes during a fight of crews and must not carry over to the gate at the next
    // anchor, where minions are expected again.
    Stage()->Send(msg::HitCountPropBrokenMessage);
    WinCrews();
    ASSERT_NEAR(RightWall(), 7.4685f, 1e-5);

    EnterAt("SectionAnchorNameC");
    EXPECT_EQ(Named("CabinetB")->Layer(), layer::kProp);
    // The minions' count need not start from 0 here, so the test looks for one more than before.
    const int minionsBefore = Minions().spawnedCount;
    Wait(1.05f);
    EXPECT_EQ(Minions().spawnedCount, minionsBefore + 1) << "the flow opens anew";
    EXPECT_EQ(Crews().spawnedCount, 1) << "a crew comes on the same turn";
    const float closed = RightWall();
    ShutGate();
    // ShutGate settles only the minions, so the crews are set by hand: nobody alive, then 7, one
    // short of the quota, then 8, which opens the walls on the next step.
    Crews().aliveCount = 0;
    Crews().spawnedCount = Crews().killedCount = 7;
    Step();
    EXPECT_EQ(RightWall(), closed);
    Crews().spawnedCount = Crews().killedCount = 8;
    Step();
    EXPECT_NEAR(RightWall(), 7.4685f, 1e-5);
}

TEST_F(MoorTest, TheWayOutOpensAfterTheLastFightAtAPlaceEveryScreenCanReach) {
    // ThreeByTwo has its own place because 7.42 lies beyond 7.3855. That figure is 0.083 less than
    // the 7.4685 seen in the gate tests, the same shift that the right wall has on ThreeByTwo in
    // the cottage's rows. Taking off another 0.01 gives 7.3755.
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
        // Both helpers are called at each anchor, whichever kind of fight is there: a break
        // changes nothing in a fight of crews such as B, and the gate at C needs its crews counted
        // as well.
        for (const char* anchor : {"SectionAnchorNameB", "SectionAnchorNameC", "SectionAnchorNameD"}) {
            EnterAt(anchor);
            ShutGate();
            WinCrews();
        }
        // The controls stay 0.002 short of the place and go at the place itself, so reaching it
        // exactly is enough.
        Hero()->SetX(row.exitX - 0.002f);
        Wait(0.2f);
        EXPECT_TRUE(ControlsShown());
        Hero()->SetX(row.exitX);
        Step();
        EXPECT_FALSE(ControlsShown()) << static_cast<int>(row.screen);
    }
}

TEST_F(MoorTest, AClearRaisesOnlyALowerProgressAndALossReplaysTheMoor) {
    // A 0 stands for no saved progress, and nothing is written for that row. The result is the
    // larger of the old value and 19, so 18 becomes 19 and 25 stays, while the next scene is 19 in
    // each case.
    for (const auto& [before, after] : {std::pair(0, 19), std::pair(18, 19), std::pair(19, 19), std::pair(25, 25)}) {
        Relaunch();
        if (before > 0) SaveApi::Save(save::stageProgress, before);
        Load("18");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "19");
    }
    Relaunch();
    SaveApi::Save(save::stageProgress, 18);
    Load("18");
    Stage()->Send(msg::StageFail);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == SceneName("18"); }, 0.5f));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 18);
}

// Scene 20 uses the same anchor names and counters as the moor, so EnterAt and WinCrews work there
// unchanged. Its fights are settled by crews alone, without ShutGate.
class KeepersCottageTest : public MoorTest {
protected:
    // Only the renderer of the model is asked. The Bosun object itself remains when the figure is
    // hidden, so its position can still be compared with the enemy that takes its place.
    static bool FigureShown() { return Named("Bosun/Model")->Get<Renderer>()->IsEnabled(); }
    // Compares the whole name, because HeroPennantPrefab is also the start of HeroPennantPrefab7
    // and a match on the start would confuse the two.
    static bool PennantOf(const char* prefab) {
        for (GameObject* object : AllObjects())
            if (object->IsActive() && object->GetName().Text() == prefab) return true;
        return false;
    }
    /// Wins the first three fights and walks into the last.
    void ReachTheLastFight() {
        for (const char* anchor : {"SectionAnchorNameA", "SectionAnchorNameB", "SectionAnchorNameC"}) {
            EnterAt(anchor);
            WinCrews();
            // The walls open half a second after a win, so this lets one fight finish before the
            // next anchor is entered.
            Wait(0.6f);
        }
        EnterAt("SectionAnchorNameD");
    }
};

TEST_F(KeepersCottageTest, TheOpeningHandsOverOnTimeAndTheBosunsFigureGivesWayToTheBosun) {
    Load("20");
    // The hand-over lies between 17.2 s and 17.4 s. The figure is hidden by then, and the enemy
    // appears at the same x within the next half second.
    Wait(17.2f);
    EXPECT_FALSE(ControlsShown());
    EXPECT_TRUE(FigureShown());
    Wait(0.2f);
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(FigureShown());
    EXPECT_EQ(Crews().spawnedCount, 0);
    Wait(0.5f);
    ASSERT_EQ(Crews().spawnedCount, 1);
    EXPECT_NEAR(Pool(pool::UnitPool).GetSpawned(0)->Position().x, Named("Bosun")->Position().x, 0.05f);
    Wait(5);
    EXPECT_EQ(Crews().spawnedCount, 1) << "the first fight waits for the hero";
}

TEST_F(KeepersCottageTest, EachHeroFindsHisOwnPennantByTheDoor) {
    for (const auto& [hero, pennant] : {std::pair(0, "HeroPennantPrefab"), std::pair(7, "HeroPennantPrefab7")}) {
        Relaunch();
        SaveApi::Save(save::selectedHero, hero);
        Load("20");
        EXPECT_TRUE(PennantOf(pennant)) << hero;
        EXPECT_FALSE(PennantOf(hero ? "HeroPennantPrefab" : "HeroPennantPrefab7"));
    }
}

TEST_F(KeepersCottageTest, WhatFellBeforeTheFirstFightCountsAndEachFightOpensHalfASecondLate) {
    // On Wide, ThreeByTwo and Tablet the left wall ends up 0.06 further in after the second fight
    // than after the first, as in -0.3385 + 0.06 = -0.2785. Notched has the later place from the
    // start.
    const struct {
        ScreenShape screen;
        float firstLeftWall, laterLeftWall, rightWall;
    } cases[] = {{ScreenShape::Wide, -0.3385f, -0.2785f, 7.8385f},
                 {ScreenShape::ThreeByTwo, -0.2555f, -0.1955f, 7.7555f},
                 {ScreenShape::Notched, -0.2785f, -0.2785f, 7.8385f},
                 {ScreenShape::Tablet, -0.3385f, -0.2785f, 7.8385f}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Arrive("20");
        // The counters are set before the anchor is entered, so the fight begins with its quota
        // already met. It still holds the walls at 0.45 s and has opened them by 0.55 s.
        Crews().spawnedCount = Crews().killedCount = 10;
        Crews().aliveCount = 0;
        EnterAt("SectionAnchorNameA");
        const float closed = RightWall();
        Wait(0.45f);
        EXPECT_EQ(RightWall(), closed);
        Wait(0.1f);
        EXPECT_NEAR(Named("LeftWallMarker")->Position().x, row.firstLeftWall, 1e-5);
        EXPECT_NEAR(RightWall(), row.rightWall, 1e-5);
        EXPECT_EQ(Crews().spawnedCount, 0);
        EnterAt("SectionAnchorNameB");
        WinCrews();
        Wait(0.6f);
        EXPECT_NEAR(Named("LeftWallMarker")->Position().x, row.laterLeftWall, 1e-5);
    }
}

TEST_F(KeepersCottageTest, EachSpawnCalledForByNameBringsItsOwnFightsEnemy) {
    const struct {
        Message cue;
        float below;  ///< The next draw is made to fall below this, or at or above it if negative.
        const char* expected;
    } rows[] = {{msg::SpawnA, -0.9f, "EnemyFighterJ"},
                {msg::SpawnB, 0.5f, "EnemyFighterT"},
                {msg::SpawnC, 0.25f, "EnemyFighterT"},
                {msg::SpawnC, -0.25f, "EnemyFighterJ"}};
    Arrive("20");
    SpawnPool& units = Pool(pool::UnitPool);
    for (const auto& row : rows) {
        // The lambda copies the generator, so it looks at the next value without using it up. The
        // loop throws real values away until the next one lies on the wanted side: for -0.25 it
        // goes on while the value is below 0.25, and for 0.25 while it is not.
        const auto next = [] { return RandomGenerator(State().random).Value(); };
        while ((next() < std::abs(row.below)) != (row.below > 0)) Random::Value();
        const int before = units.Count();
        Stage()->Send(row.cue);
        ASSERT_EQ(units.Count(), before + 1) << row.cue.Text();
        EXPECT_TRUE(units.GetSpawned(before)->GetName().Text().starts_with(row.expected))
            << row.cue.Text() << " " << row.below;
    }
}

TEST_F(KeepersCottageTest, TheTrackLeapsWithTheCameraJustPastATileAndStopsForTheWayOut) {
    constexpr float kTile = 2.6661625f, kMargin = 0.06f;
    Arrive("20");
    const Ref<GameObject> rig = Named("CameraRig"), rear = Named("TrackA"), front = Named("TrackB");
    const auto cameraAt = [&](float x) {
        rig->SetX(x);
        Step();
    };
    // Everything is measured from the front tile's first place. The leap comes between 0.055 and
    // 0.065 past it, and the tiles then stand one tile further on, at from and from + 2.6661625.
    const float from = front->Position().x;
    cameraAt(from + kMargin - 0.005f);
    EXPECT_FLOAT_EQ(front->Position().x, from) << "not yet past the margin";
    cameraAt(from + kMargin + 0.005f);
    EXPECT_FLOAT_EQ(rear->Position().x, from);
    EXPECT_FLOAT_EQ(front->Position().x, from + kTile);
    // Going back over the same point undoes the leap, so the margin is the same in both
    // directions.
    cameraAt(from + kMargin - 0.005f);
    EXPECT_FLOAT_EQ(front->Position().x, from);
    EXPECT_FLOAT_EQ(rear->Position().x, from - kTile);

    Stage()->Send(msg::StartOutro);
    cameraAt(from + 3 * kTile);
    EXPECT_FLOAT_EQ(front->Position().x, from) << "the outro holds the track";
}

TEST_F(KeepersCottageTest, TheLastFightArmsTheWayOutBeforeItsWallsOpen) {
    for (const ScreenShape screen : {ScreenShape::Wide, ScreenShape::ThreeByTwo}) {
        settings.screen = screen;
        Relaunch();
        Arrive("20");
        // This is past the 6.794642 used below, so it is the last fight and not the place that
        // arms the way out.
        Hero()->SetX(6.8f);
        Wait(0.3f);
        EXPECT_TRUE(ControlsShown()) << "no way out before the last fight";
        ReachTheLastFight();
        const float closed = RightWall();
        // The step inside WinCrews arms the way out, and the next one takes the controls from the
        // hero at the exit. The walls need half a second more, so they must not have moved yet.
        WinCrews();
        Hero()->SetX(6.794642f);
        Step();
        EXPECT_FALSE(ControlsShown());
        EXPECT_EQ(RightWall(), closed) << "the walls open only later";
    }
}

TEST_F(KeepersCottageTest, TheFirstClearFlagsTheChapterAndItsKeeperOnceAndALaterOneChangesNothing) {
    Load("20");
    Stage()->Send(msg::StageClear);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 21);
    EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(20)), 1);
    EXPECT_EQ(SaveApi::Load<int>(save::BossClearFlag(20)), 1);
    EXPECT_TRUE(LeadsToABonusStage());
    const int turn = SaveApi::Load<int>(save::alternatingKey);

    // The menu has shown the new chapter; the hero comes back further on.
    SaveApi::Save(save::FirstClearFlag(20), 0);
    SaveApi::Save(save::stageProgress, 25);
    Load("20");
    Stage()->Send(msg::StageClear);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 25);
    EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(20)), 0);
    EXPECT_EQ(SaveApi::Load<int>(save::alternatingKey), turn == 1 ? 2 : 1) << "the chapter-end scenes take turns";
}

TEST_F(KeepersCottageTest, TheMoorsSongsAndWindFollowTheSettings) {
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        Relaunch();
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("18");
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleMusicB), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        Load("20");
        EXPECT_EQ(AudioController::IsPlaying(sound::OpeningMusicB), on == 1) << "the opening has its own song";
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        // The fights' song is expected only after the hand-over, so the test sits through the
        // opening before asking for it.
        ASSERT_TRUE(WaitUntil(ControlsShown, 20));
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleMusicB), on == 1) << "and the fights theirs";
    }
}

}  // namespace
}  // namespace cinder
