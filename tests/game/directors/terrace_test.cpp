/*
 * Plays stages 29 and 30 and checks their fights, their ways out, the gate, the warden's lamp, the
 * floor tiles and the music. The saved progress written before a load decides how stage 29 opens:
 * below 29 the gate stays shut and a way back opens on the left, at 29 the full opening runs. From
 * there the hero is moved past one anchor after another, which closes a fight's right wall, and
 * the fight is ended through the fixture or by writing group counts. Rows with another screen or
 * save relaunch first, so that nothing carries over from the row before.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/mixer.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

class TerraceTest : public StageTest {
protected:
    static bool LampLit() { return Named("Warden")->FindChild(ObjectName("Lamp"))->IsActive(); }
    /// Active or not.
    GameObject& Any(std::string_view name) {
        // Goes through all objects since the gate and its opening are asked about while switched
        // off too. The first object of that name is returned.
        for (GameObject* object : AllObjects())
            if (object->GetName().Text() == name) return *object;
        // A reference cannot be empty, so an unknown name ends the test here, with the name as the
        // message.
        throw std::runtime_error(std::string(name));
    }
    static float RightLimit() { return CameraController::Find()->rightLimit.x; }
    /// Ends the running section of stage 29 or 30 in the next step.
    void EndSection() { WinPhase(); }
};

TEST_F(TerraceTest, AHeroWhoCameEarlyFindsTheGateShutAndMayLeaveLeft) {
    // The exit lies at -0.2 where the hero can get that far. On the 3:2 screen the wall at -0.1555
    // stops him earlier, so the exit moves to 0.01 inside it, at -0.1455.
    const struct {
        ScreenShape screen;
        float leftWall, exitX;
    } cases[] = {{ScreenShape::ThreeByTwo, -0.1555f, -0.1455f},
                 {ScreenShape::Wide, -0.2385f, -0.2f},
                 {ScreenShape::Notched, -0.2385f, -0.2f},  // the scene's wall: the opening leaves it
                 {ScreenShape::Tablet, -0.2385f, -0.2f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        settings.screen = row.screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, 28);
        Load("29");
        Wait(4.5f);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), 8.5855f, 1e-5) << "the scene's, which bars no fight";
        EXPECT_TRUE(Any("Gate").IsActive());

        // Two thousandths to the right of the exit must not count, which pins the edge closely.
        Hero()->SetX(row.exitX + 0.002f);
        EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f)) << "short of the exit";
        Hero()->SetX(row.leftWall);  // held at the wall
        ASSERT_TRUE(Reaches(scene::LoadingScene, 1.6f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 28) << "the way back saves no progress";
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());
    }
}

TEST_F(TerraceTest, AHeroWhoCameEarlyMayFightTheTerracesThroughAndTheirClearSavesThirty) {
    SaveApi::Save(save::stageProgress, 15);
    Load("29");
    Wait(4.5f);
    // The hero walks here instead of being placed, to show that nothing on the way bars him from
    // the fight. The wall reaching 2.244381 tells that the fight has begun, and the axis is then
    // let go so that he does not walk on.
    Feed().SetAxis(key::HorizontalAxis, 1);
    ASSERT_TRUE(WaitUntil([] { return Abs(WallX(object::RightWallMarker) - (1.2f + 1.044381f)) < 1e-5f; }, 3))
        << "he walks on to the first fight";
    Feed().SetAxis(key::HorizontalAxis, 0);
    EndSection();
    // These are the anchors of the second to fourth fights. Standing 0.05 past one is enough to
    // start its fight, and the wall then closes 1.044381 beyond the anchor.
    for (float anchor : {2.95f, 4.75f, 6.55f}) {
        Hero()->SetX(anchor + 0.05f);
        Step();
        EXPECT_NEAR(WallX(object::RightWallMarker), anchor + 1.044381f, 1e-5);
        EndSection();
    }
    EXPECT_TRUE(Any("Gate").IsActive()) << "the warden's gate stays shut all the same";
    Hero()->SetX(8.6f);
    ASSERT_TRUE(Reaches(scene::LoadingScene, 2));
    // Progress goes from 15 directly to 30: the clear saves the number of the next stage and does
    // not count up by one.
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 30);
    EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "30");
}

TEST_F(TerraceTest, AWallJustBeyondTheWayBackLeavesItWhereItIs) {
    SaveApi::Save(save::stageProgress, 28);
    Load("29");
    Wait(4);
    // The wall is 0.005 left of the exit, so the exit must stay at -0.2. If it were moved to 0.01
    // inside this wall, it would lie at -0.195, and the hero at -0.198 below would already leave.
    Require(object::LeftWallMarker)->SetX(-0.205f);  // the hero can still reach -0.2
    Wait(0.5f);
    Hero()->SetX(-0.198f);
    EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f)) << "short of the exit";
    Hero()->SetX(-0.2f);
    EXPECT_TRUE(Reaches(scene::LoadingScene, 1.6f));
}

TEST_F(TerraceTest, TheWayBackLeftHidesTheControlsWithoutInsistingThatTheyAnswer) {
    SaveApi::Save(save::stageProgress, 28);
    Load("29");
    // With every script gone, the object that carries the controls' tag is still found but cannot
    // answer. The step lets the removal take effect before the cue is sent.
    for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
    Step();
    Stage()->Send(msg::StartOutroB);
    Step();
    EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 0);
    engine->Errors().clear();
}

TEST_F(TerraceTest, TheWayBackLeftMarksTheStageEndedAsItsFadeBegins) {
    SaveApi::Save(save::stageProgress, 28);
    Load("29");
    const Ref<Script> director = Stage()->GetByClassName("StageDirector29");
    EXPECT_FALSE(director->GetField("ended").As<bool>());
    // No step follows before the flag is read, so it has to be set while the message itself is
    // handled.
    Stage()->Send(msg::StageClearB);
    EXPECT_TRUE(director->GetField("ended").As<bool>());
}

TEST_F(TerraceTest, TheWardenRaisesHisLampOnlyForAHeroWhoCameEarly) {
    SaveApi::Save(save::stageProgress, 28);
    Load("29");
    Wait(4.5f);
    EXPECT_FALSE(LampLit());
    Hero()->SetX(0.25f);  // the edge counts as away
    // Only 0.25 s pass after the move, less than the 0.32 s named below: the time runs from the
    // lamp's last change, not from the hero's arrival.
    Wait(0.25f);
    EXPECT_TRUE(LampLit()) << "0.32 s after the last change";
    Hero()->SetX(0.1f);
    // The lamp has been lit for at most 0.25 + 1.2 = 1.45 s here, which is under 1.5. After the
    // further 0.4 s it has been up for at least 1.6 s and must be out.
    Wait(1.2f);
    EXPECT_TRUE(LampLit()) << "he keeps it up for 1.5 s";
    Wait(0.4f);
    EXPECT_FALSE(LampLit());

    // Absent progress counts as none; a hero who has come the whole way sees no toggling and no left exit.
    for (const int progress : {-1, 29}) {
        Relaunch();
        if (progress >= 0) SaveApi::Save(save::stageProgress, progress);
        Load("29");
        Wait(4.5f);
        Hero()->SetX(0.5f);
        Wait(0.5f);
        EXPECT_EQ(LampLit(), progress < 0) << progress;
        if (progress < 0) continue;
        Hero()->SetX(-0.3f);
        EXPECT_FALSE(Reaches(scene::LoadingScene, 2));
    }
}

TEST_F(TerraceTest, TheFullOpeningOpensTheGateAndTheWallAsOnA3x2ScreenEverywhere) {
    for (ScreenShape screen : {ScreenShape::Wide, ScreenShape::Notched}) {
        settings.screen = screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, 29);
        Load("29");
        Wait(13);
        EXPECT_FALSE(Any("Gate").IsActive());
        EXPECT_TRUE(Any("GateOpening").IsActive()) << "the gate rises out of the way";
        Wait(4.4f);
        EXPECT_FALSE(Any("GateOpening").IsActive());
        // The distance is 0.5285 - 0.083 = 0.4455, the one that belongs to a 3:2 screen, though
        // neither screen tried here has that shape. With the limit at 8.14 the wall comes to
        // 8.5855.
        EXPECT_NEAR(WallX(object::RightWallMarker), RightLimit() + 0.5285f - 0.083f, 1e-5);
        EXPECT_NEAR(RightLimit(), screen == ScreenShape::Notched ? 7.983f : 8.14f, 1e-5);
    }
}

TEST_F(TerraceTest, TheWalksFightsComeByTheHeroThenAtTheWallsAndEachClearCountsBothGroupsAfresh) {
    SaveApi::Save(save::stageProgress, 29);
    Enter("29", 1.25f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 1.2f + 1.044381f, 1e-5);
    const SpawnPool& units = Pool(pool::UnitPool);
    ASSERT_TRUE(WaitUntil([] { return Group(EnemyGroupId::B).spawnedCount > 0; }, 0.6f));
    EXPECT_EQ(Fighters().spawnedCount, 0);
    EXPECT_LE(Abs(units.GetSpawned(0)->Position().x - 1.25f), 0.5f) << "by the hero";

    // The first group is left unfinished at three spawned and one killed, so it is the twelve of
    // the second that end the fight. The unfinished counts must be wiped as well, or they would
    // carry over into the next fight.
    Count(EnemyGroupId::A, 3, 1);
    Count(EnemyGroupId::B, 12, 12);
    Step();
    EXPECT_EQ(Fighters().spawnedCount + Fighters().killedCount, 0) << "both groups count afresh";
    EXPECT_NEAR(WallX(object::RightWallMarker), 8.14f + 0.5285f, 1e-5);

    for (float anchor : {2.95f, 4.75f}) {
        Hero()->SetX(anchor + 0.05f);
        Step();
        EXPECT_NEAR(WallX(object::RightWallMarker), anchor + 1.044381f, 1e-5);
        EndSection();
    }
    Hero()->SetX(6.6f);
    Step();
    // The count is taken after the fight has begun, so the next unit to raise it is the fight's
    // own, and the last entry of the pool is that unit.
    const int before = units.Count();
    ASSERT_TRUE(WaitUntil([&] { return units.Count() > before; }, 0.4f));
    const float x = units.GetSpawned(units.Count() - 1)->Position().x;
    EXPECT_TRUE(Abs(x - WallX(object::LeftWallMarker)) < 1e-4f || Abs(x - WallX(object::RightWallMarker)) < 1e-4f)
        << "the last fight's come at a wall";
    EndSection();
    Hero()->SetX(8.6f);
    EXPECT_TRUE(Reaches(scene::LoadingScene, 2));
}

TEST_F(TerraceTest, BothStagesEndOnEveryScreen) {
    const struct {
        // The opening time is what remains to be waited for after entering: stage 29 still has its
        // gate to open, stage 30 needs nothing more. The limit given is the notched screen's; the
        // other screens' lies 0.157 further right.
        const char* stage;
        std::vector<float> anchors;
        float exitX, openingLeft, notchRightLimit;
    } stages[] = {{"29", {1.2f, 2.95f, 4.75f, 6.55f}, 8.6f, 15, 7.983f}, {"30", {1.05f, 3.0f, 5.0f}, 7.5f, 0, 6.843f}};
    const struct {
        // Each distance is counted from the notched limit, hence the 0.157 added for the others.
        // For stage 29 that gives 7.983 + 0.4455 + 0.157 = 8.5855 on a 3:2 screen and 8.6685 on
        // the remaining three.
        ScreenShape screen;
        float wallPast;  ///< How far the opened right wall stands beyond the limit.
    } screens[] = {{ScreenShape::ThreeByTwo, 0.4455f + 0.157f},
                   {ScreenShape::Wide, 0.5285f + 0.157f},
                   {ScreenShape::Notched, 0.6855f},
                   {ScreenShape::Tablet, 0.5285f + 0.157f}};
    for (const auto& stage : stages)
        for (const auto& screen : screens) {
            SCOPED_TRACE(Concat(stage.stage, " ", static_cast<int>(screen.screen)));
            settings.screen = screen.screen;
            Relaunch();
            SaveApi::Save(save::stageProgress, std::stoi(stage.stage));
            Enter(stage.stage, 0);
            Wait(stage.openingLeft);
            for (float anchor : stage.anchors) {
                Hero()->SetX(anchor + 0.05f);
                Step();
                EndSection();
            }
            const float wall = WallX(object::RightWallMarker);
            EXPECT_NEAR(wall, stage.notchRightLimit + screen.wallPast, 1e-5);
            // The stage's exit counts unless the wall stands before it. In stage 29 on a 3:2
            // screen the wall at 8.5855 brings the exit to 8.5755; on a wide one the wall at
            // 8.6685 leaves it at 8.6.
            const float exit = std::min(stage.exitX, wall - 0.01f);
            Hero()->SetX(exit - 0.002f);
            EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f)) << "short of the exit";
            Hero()->SetX(exit);
            EXPECT_TRUE(Reaches(scene::LoadingScene, 2.5f));
        }
}

TEST_F(TerraceTest, TheArcadeOpensWiderOnA3x2ScreenThanItsFightsLeaveIt) {
    struct Pair {
        float left, right;
    };
    // On the 3:2 screen the left wall opens at 0.19 - 0.4455 = -0.2555, and after a fight it
    // returns only to 0.25 - 0.4455 = -0.1955. On the others both come to -0.2785: 0.25 - 0.5285,
    // or 0.407 - 0.6855 with a notch.
    const struct {
        ScreenShape screen;
        Pair limits, walls, clearedWalls;
    } screens[] = {{ScreenShape::ThreeByTwo, {0.19f, 7}, {-0.2555f, 7.4455f}, {-0.1955f, 7.4455f}},
                   {ScreenShape::Wide, {0.25f, 7}, {-0.2785f, 7.5285f}, {-0.2785f, 7.5285f}},
                   {ScreenShape::Notched, {0.407f, 6.843f}, {-0.2785f, 7.5285f}, {-0.2785f, 7.5285f}},
                   {ScreenShape::Tablet, {0.25f, 7}, {-0.2785f, 7.5285f}, {-0.2785f, 7.5285f}}};
    for (const auto& row : screens) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        settings.screen = row.screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, 30);
        Load("30");
        Step();
        EXPECT_NEAR(CameraController::Find()->leftLimit.x, row.limits.left, 1e-5);
        EXPECT_NEAR(RightLimit(), row.limits.right, 1e-5);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.walls.left, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.walls.right, 1e-5);
        Wait(2.5f);
        Hero()->SetX(1.1f);
        Step();
        EndSection();
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.clearedWalls.left, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.clearedWalls.right, 1e-5);
    }
}

TEST_F(TerraceTest, TheArcadesCasesBurstInTurnAndOnlyTheSeventhLetsTheFightsOwnCrewsCome) {
    SaveApi::Save(save::stageProgress, 30);
    Enter("30", 1.1f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 1.05f + 1.044381f, 1e-5);
    const auto released = [] { return Fighters().spawnedCount; };
    // Room for every one that comes.
    const auto hold = [] { Fighters().aliveCount = 0; };
    hold();
    Wait(1.1f);
    EXPECT_EQ(released(), 0);
    Wait(0.1f);
    EXPECT_EQ(released(), 1) << "the first case bursts 1.2 s after its cue";
    // Eighteen half seconds make 9 s, and with the wait below the clock stands at 10.3 s. The
    // cases have burst at 1.2 s and then every 1.5 s, the seventh at 10.2 s.
    for (int i = 0; i < 18; ++i) {
        hold();
        Wait(0.5f);
    }
    Wait(0.1f);
    EXPECT_EQ(released(), 7) << "one case every 1.5 s, and nothing else";
    hold();
    // This reaches 11.3 s, after the gate's opening at 10.5 s but before the fight's own first
    // spawn at 11.5 s, which the 0.3 s further down then takes in.
    Wait(1);
    EXPECT_EQ(released(), 7) << "the gate opens 10.5 s after the first cue";
    hold();
    Wait(0.3f);
    EXPECT_EQ(released(), 8) << "and the fight's first own spawn comes 1 s later";
    Count(EnemyGroupId::A, 12, 12);
    Step();
    EXPECT_NEAR(WallX(object::RightWallMarker), 7.5285f, 1e-5);
}

TEST_F(TerraceTest, ACaseGoneFromTheArcadeEndsItsRoundThereWithAnErrorAndKeepsTheGateShut) {
    SaveApi::Save(save::stageProgress, 30);
    Load("30");
    // The third case is taken away before the fight starts, so the round gets through two cases
    // and then finds nothing.
    Named("CaseA3")->Destroy();
    Wait(2.5f);
    Hero()->SetX(1.1f);
    Step();
    // Fifteen seconds go well past the 11.5 s at which the fight's own crew would first come in an
    // unbroken round, so a gate opened by mistake would show in the count.
    for (int i = 0; i < 30; ++i) {
        Fighters().aliveCount = 0;
        Wait(0.5f);
    }
    EXPECT_EQ(TakeErrors("StageDirector30 on 'Stage'"), 1) << "the missing case is reported";
    EXPECT_EQ(Fighters().spawnedCount, 2) << "the two cases before it, and no crew of the fight's own";
}

// The fights look for their anchor and fail in the same steps in which the tiles must move, so one
// fault must not cut off the other work.
TEST_F(TerraceTest, TheirTilesFollowTheHeroEvenWhileTheFightsFaultEveryStep) {
    const struct {
        const char *stage, *firstAnchor, *rear, *front;
        float width;
    } stages[] = {{"29", "SectionAnchorNameA", "WalkA", "WalkB", 2.985485f},
                  {"30", "SectionAnchorNameB", "FloorA", "FloorB", 3.974297f}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.stage);
        Relaunch();
        SaveApi::Save(save::stageProgress, 30);
        Load(stage.stage);
        Wait(2.5f);
        Named(stage.firstAnchor)->Destroy();  // the first fight's start is then looked for in vain at every step
        Step();
        // Just past one tile width the pair moves on by one: in stage 29 the rear tile goes to
        // 2.985485 and the front one to 5.97097.
        Hero()->SetX(stage.width + 0.01f);
        Step();
        EXPECT_GE(TakeErrors("empty reference"), 1);
        EXPECT_NEAR(Named(stage.rear)->Position().x, stage.width, 1e-5);
        EXPECT_NEAR(Named(stage.front)->Position().x, 2 * stage.width, 1e-5);
    }
}

TEST_F(TerraceTest, TheWalksViewWidensBeforeItsFirstFightIsLookedFor) {
    SaveApi::Save(save::stageProgress, 28);
    Load("29");
    Wait(4.5f);
    Named("SectionAnchorNameA")->Destroy();  // looked for in vain at every step
    Stage()->Send(msg::SectionCleared);
    // Starts the limit from a known value, after the cue that lets the view widen. More than 7.05
    // after ten steps shows that the widening runs in each step before the failing search can end
    // it.
    CameraController::Find()->rightLimit.x = 7;
    Feed().SetAxis(key::HorizontalAxis, 1);
    for (int i = 0; i < 10; ++i) {
        // He is put back before every step, so that the held axis does not carry him along to the
        // anchors.
        Hero()->SetX(0.5f);
        Step();
    }
    EXPECT_GE(TakeErrors("empty reference"), 1);
    EXPECT_GT(RightLimit(), 7.05f);
}

TEST_F(TerraceTest, TheTerracesMusicFollowsTheSettingsAndTheArcadeFadesItOnTheWayOut) {
    const auto song = [] {
        // Voices that have ended, or that belong to a scene already left, are passed over, so a
        // leftover of the same song is not mistaken for this stage's own.
        for (Voice& voice : Shared<Mixer>().Voices())
            if (!voice.over && !voice.outlivedScene && voice.sound->id == sound::StageCueB) return &voice;
        // The cast gives both returns the same type, which the lambda needs to have its return
        // type deduced. Empty means that the song is not playing.
        return static_cast<Voice*>(nullptr);
    };
    SaveApi::Save(save::stageProgress, 30);
    Load("30");
    ASSERT_TRUE(song());
    Stage()->Send(msg::StageClear);
    Step();
    EXPECT_TRUE(song()->IsStopping());
    // The rate is volume per second: 0.5 brings full volume to silence in 2 s.
    EXPECT_FLOAT_EQ(song()->fadeRate, 0.5f) << "over 2 s";

    for (const int on : {0, 1}) {
        Relaunch();
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("29");
        EXPECT_EQ(AudioController::IsPlaying(sound::StageCueB), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleAmbience), on == 1);
    }
}

TEST_F(TerraceTest, TheTerracesSaveOnlyWhatIsNewAndALossRestartsThem) {
    ExpectClearAndFailSave("29", "30");
    ExpectClearAndFailSave("30", "31");
}

}  // namespace
}  // namespace cinder
