/*
 * Plays stages 33 and 34 step by step and checks their openings, fights, walls, effects, songs and
 * exits. A test loads a stage, puts the hero just past a section's start and then writes the enemy
 * groups' counts by hand, so that a fight is nearly or wholly won without a blow. The director
 * acts on such changes while the stage steps, which is why a Step or a wait stands between a
 * change and its check. The result is mostly read from the right wall, which stands close during a
 * fight and moves out to the stage's end when the last condition is met.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/directors/arena.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/bosses.h"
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

constexpr EnemyGroupId A = EnemyGroupId::A, B = EnemyGroupId::B, C = EnemyGroupId::C;

class GearworksTest : public StageTest {
protected:
    // Reads the marker at the call, so the value follows the director's latest move. A running
    // fight holds it at the section's start plus 1.044381, for example 2.2 + 1.044381 = 3.244381;
    // an opened stage has it 0.5285 beyond the right limit, less 0.083 on the 3:2 screen.
    static float RightWallX() { return WallX(object::RightWallMarker); }

    /// Up to the next spawn turn of a running section: at most 2.5 s.
    bool NextTurn(EnemyGroupId id) {
        // The comparison starts from whatever the group holds at the call, so a test can preset
        // the group with Count first. The 2.6 s leave a tenth of a second over the longest wait.
        const int before = Group(id).spawnedCount;
        return WaitUntil([&] { return Group(id).spawnedCount > before; }, 2.6f);
    }
};

TEST_F(GearworksTest, TheGearworksSaveOnlyWhatIsNewAndALossRestartsThem) {
    ExpectClearAndFailSave("33", "34");
    ExpectClearAndFailSave("34", "35");
}

TEST_F(GearworksTest, TheWardensOpeningLetsTheHeroGoAtItsThirteenthStepAndFiveDropInsOpenTheFirstFight) {
    Load("33");
    const SpawnPool& units = Pool(pool::UnitPool);
    // The two waits bracket the first drop-in: nobody is out at 17.5 s, and one must be by 18.5 s.
    Wait(17.5f);
    EXPECT_EQ(units.Count(), 0) << "the drop-ins start at the nineteenth step";
    EXPECT_TRUE(Require(ObjectName::From("Warden")));
    ASSERT_TRUE(WaitUntil([&] { return units.Count() == 1; }, 1));
    const Vector3 first = units.GetSpawned(0)->Position();
    EXPECT_NEAR(first.x, 0.45f, 0.02f) << "at the first drop point";
    EXPECT_NEAR(first.z, -0.22f, 0.02f);
    Wait(1.5f);
    EXPECT_FALSE(Find(ObjectName::From("Warden"))) << "the warden is gone with the opening";
    ASSERT_TRUE(WaitUntil([&] { return units.Count() == 5; }, 2));
    // The numbers are spawned, fallen and alive, so this stands for twenty fighters sent and all
    // twenty beaten, and the next steps can end the fight.
    Count(B, 20, 20, 0);
    Step(2);
    EXPECT_NEAR(RightWallX(), 8.13f + 0.5285f, 1e-5) << "the fifth opened the first fight, and its end opens all";
    Hero()->SetX(7.36608f);
    EXPECT_TRUE(Reaches(scene::LoadingScene, 8)) << "from the first fight's end on, the far end leads out";
}

TEST_F(GearworksTest, AnOpeningEffectThatAFullPoolRefusesEndsItsOwnRunButTheDropInsStillCome) {
    Load("33");
    SpawnPool& stage = Pool(pool::StagePool);
    // A pool limited to one object and already holding it refuses the next spawn, so the opening
    // gets nothing when it asks for these effects. The fillers stand at x -5, left of the stage's
    // walls.
    for (PrefabName full : {prefab::BeamEffectName, prefab::StrikeEffectNameA, prefab::StrikeEffectNameB}) {
        stage.CreatePrefabPool({.prefab = full, .limit = 1});
        ASSERT_TRUE(stage.Spawn(full, {-5, 0, 0}));
    }
    // Counts by part of the name, because either strike effect may be among the spawned objects.
    const auto strikes = [&] {
        int count = 0;
        for (int i = 0; i < stage.Count(); ++i)
            count += stage.GetSpawned(i)->GetName().Text().find("ImpactEffectName") != std::string::npos;
        return count;
    };
    // Sampling every tenth of a second and keeping the highest count catches a strike that comes
    // and goes within the 11 s; a single look at the end would miss it.
    int most = 0;
    for (float waited = 0; waited < 11; waited += 0.1f) {
        Wait(0.1f);
        most = std::max(most, strikes());
    }
    EXPECT_EQ(most, 0) << "no strike beats down without its beam";
    // Exactly two matters: a run that carried on past its first refused effect would report more
    // than one error.
    EXPECT_EQ(TakeErrors("empty reference"), 2) << "the beam's run and the sparks' run, each at its first effect";
    // The drop-ins' portals too are refused, the pool kept full: a portal leaves by itself once its look has played.
    SpawnPool& effects = Pool(pool::EffectPool);
    effects.CreatePrefabPool({.prefab = prefab::SummonEffectNameA, .limit = 1});
    // The filler is spawned again on every step so that the single place is retaken as soon as it
    // falls free. At sixty steps a second the cap of 720 gives the five drop-ins 12 s.
    for (int step = 0; step < 720 && Pool(pool::UnitPool).Count() < 5; ++step, Step())
        effects.Spawn(prefab::SummonEffectNameA, {-5, 0, 0});
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 5) << "the flare and the drop-ins' portals are only left out";
    engine->Errors().clear();
}

TEST_F(GearworksTest, TheOpeningLaysOutTheWholeStageByScreenAndANotchedOneMovesItsCameraAndLastView) {
    // The figures hang together. On the wide screen each wall stands 0.5285 outside its camera
    // limit: 0.19 - 0.5285 = -0.3385 and 8.13 + 0.5285 = 8.6585. The 3:2 screen draws both walls
    // in by 0.083, while the notched one keeps the walls and draws both limits in by 0.157.
    const struct {
        ScreenShape screen;
        Span limits, walls;
        float lastViewX, cameraShift;
    } cases[] = {{ScreenShape::Wide, {0.19f, 8.13f}, {-0.3385f, 8.6585f}, 8.15f, 0},
                 {ScreenShape::ThreeByTwo, {0.19f, 8.13f}, {-0.2555f, 8.5755f}, 8.15f, 0},
                 {ScreenShape::Notched, {0.347f, 7.973f}, {-0.3385f, 8.6585f}, 7.994f, 0.157f},
                 {ScreenShape::Tablet, {0.19f, 8.13f}, {-0.3385f, 8.6585f}, 8.15f, 0}};
    // Holds the wide screen's camera position as the measure for the others, so the wide row must
    // stay first in the table.
    float wideCameraX = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        // The screen is set before the relaunch and load, so the stage is laid out for it from its
        // start.
        settings.screen = row.screen;
        Relaunch();
        Load("33");
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_NEAR(camera->leftLimit.x, row.limits.left, 1e-5);
        EXPECT_NEAR(camera->rightLimit.x, row.limits.right, 1e-5);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.walls.left, 1e-5);
        EXPECT_NEAR(RightWallX(), row.walls.right, 1e-5);
        EXPECT_NEAR(Named("TargetD")->LocalPosition().x, row.lastViewX, 1e-5);
        if (row.screen == ScreenShape::Wide) wideCameraX = camera->Position().x;
        EXPECT_NEAR(camera->Position().x - wideCameraX, row.cameraShift, 1e-5) << "the camera holds still till 0.05 s";
    }
}

TEST_F(GearworksTest, TheWalkwaysFollowTheHeroEvenWhileTheFightsFaultEveryStep) {
    Load("33");
    Named("SectionAnchorNameD")->Destroy();  // the last fight's start is then looked for in vain at every step
    Step(2);
    EXPECT_GE(TakeErrors("empty reference"), 1);
    // The hero came on behind the first walkway, so the second leapt back under him; now he passes it.
    ASSERT_NEAR(Named("WalkwayB")->Position().x, 0, 1e-5);
    // Once the hero is past 0, the walkway under him stays and the other must leap ahead to
    // 3.235638, although the fights still report errors on the same step.
    Hero()->SetX(0.1f);
    Step();
    EXPECT_GE(TakeErrors("empty reference"), 1);
    EXPECT_NEAR(Named("WalkwayA")->Position().x, 0, 1e-5);
    EXPECT_NEAR(Named("WalkwayB")->Position().x, 3.235638f, 1e-5);
}

TEST_F(GearworksTest, TheFirstSpawnTurnComesAfterASecondAndEachLaterOneAfterAFreshDrawOfItsWait) {
    Enter("33", 2.25f);  // the second fight starts before the drop-ins, and its first turn sends a fighter
    // Returns the steps until the group's spawned count rises. The living are set to zero first,
    // so that no fighter still standing can bear on the next turn.
    const auto stepsToNextFighter = [&] {
        const int before = Fighters().spawnedCount;
        Fighters().aliveCount = 0;
        return StepsUntil([&] { return Fighters().spawnedCount > before; }, 3) + 1;
    };
    // One second at sixty steps, with a step's leeway either way.
    EXPECT_NEAR(stepsToNextFighter(), 60, 1);
    std::vector<int> waits;
    for (int turn = 0; turn < 4; ++turn) waits.push_back(stepsToNextFighter());
    // In seconds the bounds are 42 / 60 = 0.7 and 150 / 60 = 2.5, the latter being the longest
    // wait that NextTurn allows for.
    for (const int wait : waits) {
        EXPECT_GE(wait, 42);
        EXPECT_LE(wait, 150);
    }
    // One wait that differs from the first is enough; a wait drawn once and kept would give four
    // equal numbers and a count of 0.
    EXPECT_GT(std::ranges::count_if(waits, [&](int wait) { return wait != waits.front(); }), 0) << "drawn afresh";
}

TEST_F(GearworksTest, TheLastHallDropsTenFromAboveThenSummonsBoilersOneAtATime) {
    Enter("33", 2.25f);
    EXPECT_NEAR(RightWallX(), 2.2f + 1.044381f, 1e-5) << "the second fight may start before the first";
    // The two earlier halls are won in turn to reach the last. Each needs its counts set and a
    // step to end it before the hero moves on, and the next hall needs counts of its own because
    // the ending clears them.
    Count(A, 10, 10, 0);
    Count(B, 15, 15, 0);
    Step();
    Hero()->SetX(4.25f);
    Step();
    Count(C, 1, 1, 0);
    Count(B, 15, 15, 0);
    Step();
    Hero()->SetX(6.25f);
    Step();
    const SpawnPool& units = Pool(pool::UnitPool);
    EXPECT_NEAR(RightWallX(), 6.2f + 1.044381f, 1e-5);
    Count(B, 3, 0, 0);
    ASSERT_TRUE(NextTurn(B));
    // The newest unit is the last in the pool's list. It should stand near 6.75 - 0.52 = 6.23 or
    // 6.75 + 0.52 = 7.27.
    const Ref<GameObject> dropped = units.GetSpawned(units.Count() - 1);
    EXPECT_NEAR(dropped->Position().y, 0.3981766f, 0.01f) << "from above";
    EXPECT_NEAR(std::abs(dropped->Position().x - 6.75f), 0.52f, 0.03f) << "at a wall";
    EXPECT_EQ(Group(C).spawnedCount, 0) << "no boiler while the first ten come";

    // With ten already out, the next turn sends one of each group: ten become eleven, and the
    // first boiler comes with it.
    Count(B, 10, 0, 0);
    ASSERT_TRUE(NextTurn(C)) << "then a summon of each";
    EXPECT_EQ(Group(B).spawnedCount, 11);
    Count(C, 1, 0, 1);
    Count(B, 22, 22, 0);
    // Three seconds outlast the longest wait of 2.5 s, so at least one turn has come round without
    // a second boiler.
    Wait(3);
    EXPECT_EQ(Group(C).spawnedCount, 1) << "not while one stands";
    Group(C).aliveCount = 0;
    ASSERT_TRUE(NextTurn(C));
    // Two sent, one fallen and none alive: the fight stays shut, so its end goes by the fallen and
    // not by the absence of living enemies.
    Count(C, 2, 1, 0);
    Step();
    EXPECT_NEAR(RightWallX(), 6.2f + 1.044381f, 1e-5) << "both must fall";
    Count(C, 2, 2, 0);
    Step();
    EXPECT_NEAR(RightWallX(), 8.13f + 0.5285f, 1e-5);
    EXPECT_EQ(Group(C).spawnedCount, 0) << "every count starts afresh";
}

TEST_F(GearworksTest, TheSecondHallSummonsFifteenDrudgesThenOneBoilerAndWaitsForItsFall) {
    Enter("34", 0.95f);
    Count(B, 15, 15, 0);
    Step();
    EXPECT_NEAR(RightWallX(), 5.2f + 1.31f + 0.5285f, 1e-5) << "the first hall's end opens the stage";
    Hero()->SetX(3.1f);
    Step();
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5);

    const SpawnPool& effects = Pool(pool::EffectPool);
    Count(B, 3, 0, 0);
    ASSERT_TRUE(NextTurn(B)) << "a drudge comes up";
    EXPECT_EQ(Group(C).spawnedCount, 0);
    // One portal and its four bursts make the five.
    EXPECT_GE(effects.Count(), 5) << "through a portal with four bursts";
    const Vector3 drudge = Pool(pool::UnitPool).GetSpawned(Pool(pool::UnitPool).Count() - 1)->Position();
    EXPECT_LT(std::abs(drudge.x - Hero()->Position().x), 0.91f) << "beside the hero";

    // Three drudges are still alive here, which shows that the boiler waits for fifteen to be
    // sent, not for fifteen to fall.
    Count(B, 15, 0, 3);
    ASSERT_TRUE(NextTurn(C)) << "with fifteen drudges out, the boiler";
    EXPECT_EQ(Group(B).spawnedCount, 15) << "and no more drudges";
    Count(B, 15, 15, 0);
    Count(C, 1, 0, 1);
    Wait(3);
    EXPECT_EQ(Group(C).spawnedCount, 1) << "only one";
    // All fifteen drudges count as fallen by now, so the standing boiler alone keeps the wall at
    // 4.094381.
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "the boiler must fall too";
    Count(C, 1, 1, 0);
    Step();
    EXPECT_NEAR(RightWallX(), 5.2f + 1.31f + 0.5285f, 1e-5);
    EXPECT_EQ(Group(B).spawnedCount, 0);
}

TEST_F(GearworksTest, TheToadRisesAsARunOfTheStageThatEndsWithTheStagesRuns) {
    Enter("34", 5.25f);
    const Ref<Script> director = Stage()->GetByClassName("StageDirector34");
    const Ref<Script> toad = Named("Boss")->GetByClassName("Boss03");
    EXPECT_TRUE(director->IsRunning(msg::AppearRoutine));
    EXPECT_FALSE(toad->IsRunning(msg::AppearRoutine));
    // The rise belongs to the director's routines, so stopping those must stop it even though the
    // toad itself is left alone. Moving the routine to the toad would break this.
    director->StopAllRoutines();
    Wait(1.2f);
    EXPECT_NE(Named("Boss")->Layer(), 9) << "its rise was cut short with the stage's runs, before it could be struck";
}

TEST_F(GearworksTest, TheLastHallIsTheToadsAndOnlyItsFallOpensTheWayOutOnEveryScreen) {
    const struct {
        ScreenShape screen;
        float openedRightWall;
    } cases[] = {{ScreenShape::ThreeByTwo, 5.2f + 1.31f + 0.5285f - 0.083f},
                 {ScreenShape::Wide, 5.2f + 1.31f + 0.5285f},
                 {ScreenShape::Notched, 5.2f + 1.31f + 0.5285f},
                 {ScreenShape::Tablet, 5.2f + 1.31f + 0.5285f}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Enter("34", 5.25f);
        EXPECT_LT(RightWallX(), 5.2f + 1.05f) << "the last hall closes";
        const Ref<GameObject> panel = Require(ObjectName::From("BossPanel"));
        Stage()->Send(msg::BossShownMessage);
        EXPECT_FLOAT_EQ(panel->Position().y, 3.726f);
        Stage()->Send(msg::BossDefeatMessageF);
        EXPECT_FLOAT_EQ(panel->Position().y, 10);
        Stage()->Send(msg::ShowTopPanel);
        EXPECT_FLOAT_EQ(panel->Position().y, 3.726f);
        Stage()->Send(msg::HideTopPanel);
        EXPECT_FLOAT_EQ(panel->Position().y, 10);

        // This message arms the exit but leaves the walls, and the second one opens them. The hero
        // at the closed wall is still short of the exit, so nothing may load yet.
        Stage()->Send(msg::BossClearMessageB);
        Hero()->SetX(RightWallX());
        Wait(0.5f);
        EXPECT_EQ(Scenes::Current().Text(), "34") << "armed, but the walls still hold the hero";
        Stage()->Send(msg::BossClearMessageA);
        EXPECT_NEAR(RightWallX(), row.openedRightWall, 1e-5);
        // The exit lies at 5.2 + 1.8 = 7.0 unless the wall comes first. On the 3:2 screen the wall
        // is at 6.9555, so the hero leaves at 6.9455; on the others 7.0 is the smaller.
        const float exit = std::min(5.2f + 1.8f, row.openedRightWall - 0.01f);
        Hero()->SetX(exit - 0.001f);
        Wait(0.5f);
        EXPECT_EQ(Scenes::Current().Text(), "34");
        Hero()->SetX(exit);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 2.5f));
    }
}

TEST_F(GearworksTest, EachHallPlaysItsOwnSongAndTheWorksHumOnlyWithTheSettingsOn) {
    const struct {
        const char* stage;
        SoundId song, hum;
    } kSongs[] = {{"33", sound::BackgroundAudioA, sound::BattleAmbience},
                  {"34", sound::MusicTrackC, sound::BattleAmbience}};
    // Music and sound are switched together and saved before the load, so the stage starts with
    // them. The round with both off proves the silence.
    for (const int on : {0, 1})
        for (const auto& [stage, song, hum] : kSongs) {
            SCOPED_TRACE(stage);
            Relaunch();
            SaveApi::Save(save::musicEnabled, on);
            SaveApi::Save(save::soundEnabled, on);
            Load(stage);
            EXPECT_EQ(AudioController::IsPlaying(song), on == 1);
            EXPECT_EQ(AudioController::IsPlaying(hum), on == 1);
        }
}

}  // namespace
}  // namespace cinder
