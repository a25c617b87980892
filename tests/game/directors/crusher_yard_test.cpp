/*
 * Plays stage 23 in its real scene and judges it from outside, by where objects stand, who holds
 * the controls, what is playing and what is saved. The helpers carry a test forward in the stage's
 * own order: Begin waits out the walk-on, EnterFight sets the hero on an anchor, and WinFight
 * writes the counts of the enemy group that StageState holds and the stage itself reads. A fight
 * has to be won before the next can close, and a change made by hand shows only after a step.
 */
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/maths.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

constexpr float kAnchorA = 0.7f, kAnchorB = 2.25f;

class CrusherYardTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
    static EnemyGroup& Enemies() { return StageState::Find()->groupA; }
    static float X(const char* name) { return Named(name)->Position().x; }
    static bool HasControl() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }

    /// Into the fight at the anchor, with every enemy of the one before beaten.
    void EnterFight(float anchorX) {
        Hero()->SetX(anchorX);
        Step();
    }
    void WinFight() {
        Enemies().spawnedCount = Enemies().killedCount = 99;
        Step();
    }
    void Begin() {
        Load("23");
        ASSERT_TRUE(WaitUntil(HasControl, 5));
        Hero()->Get<PlayerHealth>()->maxHealth = Hero()->Get<PlayerHealth>()->health = 1000000;
    }
};

TEST_F(CrusherYardTest, TheHeroGetsControlOnlyWhenHisWalkOnArrivesAndOnlyOnce) {
    Load("23");
    Wait(0.3f);
    EXPECT_FALSE(HasControl());
    Stage()->Send(msg::WalkArrivedMessage);
    EXPECT_TRUE(HasControl());
    // The controls are taken away by hand so that a second grant would be visible; if they were
    // left on, HasControl would be true whether or not the later arrival did anything.
    Require(tag::HudControlsTag)->Send(msg::HideControlsMessage);
    Stage()->Send(msg::WalkArrivedMessage);
    EXPECT_FALSE(HasControl()) << "a later arrival gives nothing back";
}

TEST_F(CrusherYardTest, TheWallsCloseByScreenShapeAndNarrowerOnANotchedScreen) {
    // The walls are given as offsets from the anchor. A 3:2 screen draws both in by 0.083, so its
    // first left wall is 0.7 - 0.619717 + 0.083 = 0.163283. A notched screen moves the left wall
    // alone, by 0.1 in the first fight and by 0.3 in the later one (0.819717 becomes 0.519717).
    const struct {
        ScreenShape screen;
        float firstLeft, firstRight, laterLeft;
    } cases[] = {
        {ScreenShape::Wide, kAnchorA - 0.619717f, kAnchorA + 1.044381f, kAnchorB - 0.819717f},
        {ScreenShape::ThreeByTwo, kAnchorA - 0.619717f + 0.083f, kAnchorA + 1.044381f - 0.083f,
         kAnchorB - 0.819717f + 0.083f},
        {ScreenShape::Notched, kAnchorA - 0.519717f, kAnchorA + 1.044381f, kAnchorB - 0.519717f},
        {ScreenShape::Tablet, kAnchorA - 0.619717f, kAnchorA + 1.044381f, kAnchorB - 0.819717f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        settings.screen = row.screen;
        Relaunch();
        Begin();
        EXPECT_FLOAT_EQ(X("RightWallMarker"), row.screen == ScreenShape::ThreeByTwo ? 7.4455f : 7.5285f);
        EnterFight(kAnchorA);
        EXPECT_NEAR(X("LeftWallMarker"), row.firstLeft, 1e-5);
        EXPECT_NEAR(X("RightWallMarker"), row.firstRight, 1e-5);
        WinFight();
        EnterFight(kAnchorB);
        EXPECT_NEAR(X("LeftWallMarker"), row.laterLeft, 1e-5);
    }
}

TEST_F(CrusherYardTest, EachLaterFightStaysClosedUntilItsObjectiveFallsAndTheMarkerMovesOn) {
    Begin();
    EnterFight(kAnchorA);
    WinFight();
    EXPECT_EQ(Named("Mortar")->Layer(), layer::kDead) << "out of reach before its fight";
    EnterFight(kAnchorB);
    EXPECT_EQ(Named("Mortar")->Layer(), layer::kProp);
    const float closed = X("RightWallMarker");
    WinFight();
    Wait(1);
    EXPECT_EQ(X("RightWallMarker"), closed) << "its quota met, the fight waits for the mortar";
    EXPECT_EQ(Named("Crusher")->Layer(), layer::kDead);

    Stage()->Send(msg::SpriteBossDefeatedMessage);
    Step();
    EXPECT_GT(X("RightWallMarker"), 7);
    EXPECT_EQ(Named("Crusher")->Layer(), layer::kProp);
    EXPECT_NEAR(X("Markers/AuxMarkerNameB"), X("Crusher") - 0.113f, 1e-5);

    // A count that comes early lets the next fight end at its quota.
    Stage()->Send(msg::CountObjective);
    Step();
    EXPECT_NEAR(X("Markers/AuxMarkerNameB"), X("Gate") - 0.113f, 1e-5);
    EnterFight(3.95f);
    WinFight();
    EXPECT_GT(X("RightWallMarker"), 7);
    EXPECT_EQ(Named("Gate")->Layer(), layer::kProp);
    // The boss's defeat was the first count and CountObjective the second, so these are three and
    // four. The third sends the marker to 100, far beyond the yard, and the fourth leaves it
    // there.
    for (int count = 3; count <= 4; ++count) {
        Stage()->Send(msg::PropBrokenMessage);
        Step();
        EXPECT_EQ(X("Markers/AuxMarkerNameB"), 100) << count;
    }
}

TEST_F(CrusherYardTest, CountsThatArriveInOneFrameMoveTheMarkerByTheCountAfterBoth) {
    Begin();
    Stage()->Send(msg::CountObjective);
    Stage()->Send(msg::CountObjective);
    Step();
    EXPECT_NEAR(X("Markers/AuxMarkerNameB"), X("Gate") - 0.113f, 1e-5);
    // The third and the fourth together: both read four, and the marker stays.
    Stage()->Send(msg::CountObjective);
    Stage()->Send(msg::CountObjective);
    Step();
    // Had the third count been acted on by itself, the marker would now stand at 100. Since the
    // stage reads the total after both messages, it sees four, which has no place of its own to
    // send the marker to.
    EXPECT_NEAR(X("Markers/AuxMarkerNameB"), X("Gate") - 0.113f, 1e-5);
}

TEST_F(CrusherYardTest, EnemiesComeFromTheWallAwayFromTheHeroAndOnlyOneOnATie) {
    Begin();
    // Gives the x of the one enemy that comes while the hero stands at `heroX`. The pool is
    // emptied and the counts zeroed first, so that the enemies already out cannot hold the next
    // one back, and the hero is placed before the wait because the side is chosen at the spawn.
    const auto spawnWith = [&](float heroX) {
        Pool(pool::UnitPool).DespawnAll();
        Enemies().spawnedCount = Enemies().aliveCount = 0;
        Hero()->SetX(heroX);
        EXPECT_TRUE(WaitUntil([] { return Pool(pool::UnitPool).Count() > 0; }, 1));
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 1);
        return Pool(pool::UnitPool).GetSpawned(0)->Position().x;
    };
    EnterFight(kAnchorA);
    const float middleA = Lerp(X("LeftWallMarker"), X("RightWallMarker"), 0.5f);
    // Read a step after the spawn, as the enemy sets off.
    EXPECT_NEAR(spawnWith(middleA), X("RightWallMarker"), 0.005f);
    EXPECT_NEAR(spawnWith(middleA + 0.01f), X("LeftWallMarker"), 0.005f);
    WinFight();
    EnterFight(kAnchorB);
    // The later fights' marker stands 0.15 left of the middle.
    const float marker = Lerp(X("LeftWallMarker"), X("RightWallMarker"), 0.5f) - 0.15f;
    // In this fight the right-hand spawn point lies 0.245 inside the wall, while the left-hand one
    // is at the wall itself.
    EXPECT_NEAR(spawnWith(marker), X("RightWallMarker") - 0.245f, 0.005f);
    EXPECT_NEAR(spawnWith(marker + 0.01f), X("LeftWallMarker"), 0.005f);
}

TEST_F(CrusherYardTest, ACalledThirdFightStartsAtOnceAndHoldsTheFourthBack) {
    Begin();
    Stage()->Send(msg::StartSection3);
    Step(2);
    EXPECT_NEAR(X("LeftWallMarker"), 3.95f - 0.819717f, 1e-5);
    // Far enough right to set off the fourth fight if it were free to begin; the left wall staying
    // at 3.95 - 0.819717 = 3.130283 shows that the third still holds.
    Hero()->SetX(5.7f);
    Step(2);
    EXPECT_NEAR(X("LeftWallMarker"), 3.95f - 0.819717f, 1e-5) << "the fourth fight waits for the third";
}

TEST_F(CrusherYardTest, AFirstClearRaisesTheProgressALaterOneKeepsItAndAFailureRestarts) {
    for (const auto& [before, after] : {std::pair(23, 24), std::pair(26, 26)}) {
        SaveApi::Save(save::stageProgress, before);
        Load("23");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "24");
    }
    SaveApi::Save(save::stageProgress, 23);
    Load("23");
    // The scene has the same name before and after a restart, so the reload is recognised by this
    // reference turning empty when the old stage object is destroyed.
    const Ref<GameObject> stage = Stage();
    Stage()->Send(msg::StageFail);
    Wait(0.6f);
    EXPECT_FALSE(stage) << "the stage was loaded again";
    EXPECT_EQ(Scenes::Current(), SceneName("23"));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 23);
}

TEST_F(CrusherYardTest, TheYardsSongAndAmbienceFollowTheSettings) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("23");
        Step();
        EXPECT_EQ(AudioController::IsPlaying(sound::Stage24Music), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
    }
}

TEST_F(CrusherYardTest, TheOutroStopsTheTrackAndWalksTheHeroOut) {
    Begin();
    Hero()->SetX(7.3f);
    Step();
    const float trackA = X("TrackA");
    Stage()->Send(msg::StartOutro);
    EXPECT_FALSE(HasControl());
    Hero()->SetX(12);
    Step();
    EXPECT_EQ(X("TrackA"), trackA);
    EXPECT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 3));
}

}  // namespace
}  // namespace cinder
