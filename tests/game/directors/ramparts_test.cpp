/*
 * Plays stages 38 and 39 by simulated time and steps, mostly without real combat: the tests put
 * the hero at a fight's anchor and write how many of a group are out, fallen and standing, or send
 * the message a fight waits for. Which fight is on is read from the right wall. It stands 1.044381
 * past the anchor while a fight holds the hero, and 1.06 + 0.5285 past the last anchor once the
 * way is open. Some tests load a scene with one reference or prefab taken away, to see how far the
 * director still gets.
 */
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/combat.h"
#include "game/names/layers.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_layout.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

constexpr EnemyGroupId A = EnemyGroupId::A, C = EnemyGroupId::C;
// Stage 39's four fight anchors, 2.15 apart. The helpers number fights from 0, so ReachFight39(2)
// is the third fight, at 5.2.
constexpr float kAnchorX[] = {0.9f, 3.05f, 5.2f, 7.35f}, kLastAnchorX = kAnchorX[3];

class RampartsTest : public StageTest {
protected:
    static float RightWallX() { return WallX(object::RightWallMarker); }
    static Ref<GameObject> Wraith() { return Named("Shade"); }
    /// Past the opening, with a hero who may be put anywhere.
    void EnterFreely(const char* scene, float x) {
        Enter(scene, x);
        // Set after Enter, because the component belongs to the hero of the scene just loaded.
        Hero()->Get<StageLayout>()->skipSideLimits = true;
    }
    /// Ends stage 39's running fight, the wraith's defeat included.
    void WinFight39() {
        // Sent in every fight, though it is the second that needs it: there the fallen count alone
        // leaves the walls shut.
        Stage()->Send(msg::UnitDefeatedMessage);
        WinPhase();
    }
    /// Stands the hero at the anchor of one of stage 39's fights, with every fight before it won.
    void ReachFight39(int fight, const char* scene = "39") {
        EnterFreely(scene, kAnchorX[0]);
        for (int next = 1; next <= fight; ++next) {
            // For fight 2 he stands at 3.0 and then at 5.15 as the two fights before it are won,
            // each time 0.05 short of the next anchor. For fight 0 the loop does not run and he
            // stays at 0.9.
            Hero()->SetX(kAnchorX[next] - 0.05f);
            WinFight39();
        }
        Hero()->SetX(kAnchorX[fight]);
        Step();
    }
    /// Past stage 38's opening, whose cases let out no one unless told, with the hero free to be put anywhere.
    void Enter38() {
        Load("38");
        // Done before the opening plays, since CaseA lets out its swordsman during it and he would
        // add to the counts the tests check.
        for (const char* scenery : {"CaseA", "CaseB"}) Named(scenery)->SetActive(false);
        Wait(9.7f);
        // The maximum is raised along with the health so that the one never exceeds the other; he
        // has to outlast the long waits that follow.
        Hero()->Get<PlayerHealth>()->maxHealth = Hero()->Get<PlayerHealth>()->health = 1000000;
        Hero()->Get<StageLayout>()->skipSideLimits = true;
    }
    /// Wins stage 38's running fight with the hero standing at the next anchor.
    void WinFight38At(float x) {
        Hero()->SetX(x);
        // The numbers are out, fallen and standing. 99 is far above the single swordsman of the
        // first fight, so the same counts win the second fight too, and nobody is left standing.
        Count(A, 99, 99, 0);
        Count(C, 2, 2, 0);
        Step();
    }
    // Tells runners by their SpritePartAttacker script and skips inactive objects. One standing
    // exactly at x is not counted.
    static int RunnersPast(float x) {
        int count = 0;
        for (GameObject* runner : AllObjects())
            count += runner->IsActive() && runner->GetByClassName("SpritePartAttacker") && runner->Position().x > x;
        return count;
    }
};

// Stage 38's anchors, also 2.15 apart. kShotPointRight lies well beyond the gate fight's right
// wall at 4.6 + 1.044381 = 5.644381, so runners found past it show which side a volley came from.
constexpr float kAnchorX38[] = {0.3f, 2.45f, 4.6f, 6.75f}, kShotPointRight = 7.9f;

TEST_F(RampartsTest, TheRampartsSaveOnlyWhatIsNewAndALossRestartsThem) {
    ExpectClearAndFailSave("38", "39");
    ExpectClearAndFailSave("39", "40");
}

TEST_F(RampartsTest, TheRampartsPlayTheirSongAndAmbienceByTheSettingsAndTheOpeningHushesTheStormUnderItsSting) {
    for (const char* stage : {"38", "39"})
        for (const int on : {0, 1}) {
            SaveApi::Save(save::musicEnabled, on);
            SaveApi::Save(save::soundEnabled, on);
            Load(stage);
            Step();
            // Stage 39 shares stage 38's song, so one sound name serves both.
            EXPECT_EQ(AudioController::IsPlaying(sound::Stage38Music), on == 1) << stage;
            EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1) << stage;
        }
    Wait(0.2f);  // past the call's least interval
    // The loop's last pass left music and sound saved as on, and the sound checks from here down
    // depend on that.
    Load("39");
    Step();
    EXPECT_TRUE(AudioController::IsPlaying(sound::AmbientCallSound)) << "stage 39's first call comes at once";
    Load("38");
    Step();
    EXPECT_TRUE(AudioController::IsPlaying(sound::IntroLoopSound));
    // At about 3.2 seconds from the load the sting has replaced both the ambience and the wind
    // loop, at 5.2 both are back, and by 8.2 the loop has ended.
    Wait(3.2f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::StageAmbience)) << "on the ledge, under the sting";
    EXPECT_FALSE(AudioController::IsPlaying(sound::IntroLoopSound));
    EXPECT_TRUE(AudioController::IsPlaying(sound::IntroStingSound));
    Wait(2);
    EXPECT_TRUE(AudioController::IsPlaying(sound::StageAmbience));
    EXPECT_TRUE(AudioController::IsPlaying(sound::IntroLoopSound));
    Wait(3);
    EXPECT_FALSE(AudioController::IsPlaying(sound::IntroLoopSound)) << "stopped as the hero lands";
}

TEST_F(RampartsTest, TheHeroLeapsOverAndTheFirstCaseLetsOutTheOneSwordsmanOfTheFirstFight) {
    Load("38");
    Wait(4);
    EXPECT_LT(Hero()->Position().x, -4.9f) << "on the far ledge";
    Wait(5.7f);
    EXPECT_NEAR(Hero()->Position().x, 0.0737f, 0.05f) << "landed on the ramparts";
    EXPECT_EQ(Fighters().spawnedCount, 1) << "out of the case";
    EXPECT_NEAR(RightWallX(), kAnchorX38[0] + 1.044381f, 1e-5);
    // One swordsman out and fallen wins this fight. The wall then jumps from 1.344381 to 8.3385,
    // the limit of the open way, not to the second fight's place.
    Count(A, 1, 1, 0);
    Step();
    EXPECT_NEAR(RightWallX(), kAnchorX38[3] + 1.06f + 0.5285f, 1e-5);
}

TEST_F(RampartsTest, TheOpeningStillGivesControlWhenItsWindAndStingAreGone) {
    // A sound may give no handle (no listener, or too soon after its last play); the opening must not stall.
    Load("38");
    Step();
    AudioController::Stop(sound::IntroLoopSound);
    ASSERT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::IntroStingSound); }, 4));
    AudioController::Stop(sound::IntroStingSound);
    Wait(2.1f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::IntroLoopSound)) << "a lost wind does not come back";
    // With the 2.1 above, 6.9 seconds have gone since the sting was first heard, enough for the
    // opening to finish without either sound.
    Wait(4.8f);
    EXPECT_TRUE(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled);
    EXPECT_NEAR(RightWallX(), kAnchorX38[0] + 1.044381f, 1e-5) << "the first fight is on";
}

TEST_F(RampartsTest, TheSecondFightBringsNobodyUntilASwordsmanIsOutOfItsCase) {
    Enter38();
    WinFight38At(kAnchorX38[1]);
    Step();
    EXPECT_NEAR(RightWallX(), kAnchorX38[1] + 1.044381f, 1e-5);
    Wait(4);
    EXPECT_EQ(Fighters().spawnedCount, 0);
    // Stands in for the report a case makes when its swordsman is out, as both cases are off here.
    Stage()->Send(msg::UnitReleasedMessage);
    EXPECT_TRUE(WaitUntil([] { return Fighters().spawnedCount == 1; }, 2.1f));
}

// Does Enter38's work by hand because CaseA has to stay active: its report arrives during the
// first fight and must not be kept for the second.
TEST_F(RampartsTest, TheFirstCasesSwordsmanDoesNotOpenTheSecondFight) {
    Load("38");
    Named("CaseB")->SetActive(false);
    Wait(9.7f);
    ASSERT_EQ(Fighters().spawnedCount, 1) << "out of the first case";
    Wait(1.6f);  // the case reports its swordsman's release
    Hero()->Get<PlayerHealth>()->maxHealth = Hero()->Get<PlayerHealth>()->health = 1000000;
    Hero()->Get<StageLayout>()->skipSideLimits = true;
    WinFight38At(kAnchorX38[1]);
    Step();
    EXPECT_NEAR(RightWallX(), kAnchorX38[1] + 1.044381f, 1e-5);
    Wait(4);
    // The 1 seen in the first fight is gone as well, since a new fight counts from 0.
    EXPECT_EQ(Fighters().spawnedCount, 0) << "only the second case's swordsman lets the fight bring more";
}

TEST_F(RampartsTest, TheGateOpensWithAVolleyFromTheRightAndItsFightEndsOnlyEightSecondsAfterATurn) {
    Enter38();
    WinFight38At(kAnchorX38[1]);
    WinFight38At(kAnchorX38[2]);
    Step();
    // The count is full from the start, so nothing but the timing rule can keep this fight going.
    Count(A, 8, 8, 0);
    Wait(1.85f);
    EXPECT_EQ(RunnersPast(0), 0);
    Wait(2.9f);
    EXPECT_GT(RunnersPast(kShotPointRight), 0) << "the first volley comes from the right";
    Wait(5.9f);
    // The waits add up to 1.85 + 2.9 + 5.9 = 10.65 seconds with the walls still shut; 0.4 later
    // they are open, which pins the end of the fight to that short span.
    EXPECT_NEAR(RightWallX(), kAnchorX38[2] + 1.044381f, 1e-5) << "eight seconds have not passed since the turn";
    Wait(0.4f);
    EXPECT_NEAR(RightWallX(), kAnchorX38[3] + 1.06f + 0.5285f, 1e-5) << "the pendulum hangs left: a second more";
    EXPECT_GT(RunnersPast(kShotPointRight), 0) << "the first burst comes at once; the volley's runners are far off";
}

TEST_F(RampartsTest, TheWraithRisesOnceFourHaveFallenAndItsFightWaitsForItsDefeat) {
    EnterFreely("39", 0.9f);
    // Were this kept, the second fight's walls would already be open when the check after the
    // twentieth fall is made.
    Stage()->Send(msg::UnitDefeatedMessage);  // wiped by the first fight's end
    Hero()->SetX(3.05f);
    WinPhase();
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "the second fight closed its walls";
    Count(A, 3, 3, 0);
    Wait(2.1f);
    // Twenty are out but still three fallen, which shows that the rising goes by the fallen and
    // not by how many have come.
    Count(A, 20, 3, 0);
    Wait(3);
    EXPECT_NE(Wraith()->Layer(), layer::kTarget) << "not before the fourth has fallen";
    Count(A, 20, 4, 0);
    ASSERT_TRUE(WaitUntil([] { return Wraith()->Layer() == layer::kTarget; }, 6)) << "a turn, a second, and it rises";
    Count(A, 20, 20, 0);
    Wait(1);
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "the count alone does not end it";
    Stage()->Send(msg::UnitDefeatedMessage);
    Step(2);
    EXPECT_NEAR(RightWallX(), kLastAnchorX + 1.06f + 0.5285f, 1e-5) << "its defeat does";
}

TEST_F(RampartsTest, TheThirdFightsBruteComesOnlyWhileNoSwordsmanStands) {
    ReachFight39(2);
    EXPECT_NEAR(RightWallX(), 5.2f + 1.044381f, 1e-5);
    Count(A, 20, 19, 1);
    // Twice the 2.1 seconds within which the brute comes once nobody stands, so his absence is not
    // just a turn still to come.
    Wait(4.2f);
    EXPECT_EQ(Group(C).spawnedCount, 0);
    Count(A, 20, 20, 0);
    EXPECT_TRUE(WaitUntil([] { return Group(C).spawnedCount == 1; }, 2.1f));
}

TEST_F(RampartsTest, AFightThatFaultsAtEveryTurnStillLetsTheFlagstonesFollowTheHero) {
    // The director reaches the wraith through its cameraEventTarget field, so clearing that one
    // field leaves the rest of the stage whole.
    AddContent("scenes", "NoWraith: {extends: '39', children: {Stage: {StageDirector39: {cameraEventTarget: null}}}}");
    ReachFight39(3, "NoWraith");
    engine->Errors().clear();  // the second fight's rising, which has no wraith either
    Count(A, 4, 4, 0);
    const Ref<GameObject> front = Named("RampartB");
    bool faulted = false;
    // The hero is put just past the tile before each step, so a leap is due on whichever step the
    // turn faults. If the tiles were moved after the turn's call, the fault would cut them off and
    // front would still be at frontX.
    for (int step = 0; step < 180 && !faulted; ++step) {
        const float frontX = front->Position().x;
        Hero()->SetX(frontX + 0.01f);
        Step();
        faulted = TakeErrors("empty reference") > 0;
        if (faulted) {
            EXPECT_GT(front->Position().x, frontX) << "the tiles leapt on the faulting step too";
        }
    }
    EXPECT_TRUE(faulted) << "each turn of the last fight calls on the missing wraith";
}

TEST_F(RampartsTest, RampartsShortOfAFighterOrARunnerStopBeforeTheHeroIsGivenControl) {
    const struct {
        const char *stage, *director, *field;
    } shortOf[] = {{"38", "StageDirector38", "enemyPrefabB"},
                   {"38", "StageDirector38", "shotPrefabC"},
                   {"38", "StageDirector38", "patternShotPrefab"},
                   {"39", "StageDirector39", "nearPrefabB"}};
    for (const auto& row : shortOf) {
        AddContent("scenes", Concat("Short: {extends: '", row.stage, "', children: {Stage: {", row.director, ": {",
                                    row.field, ": ''}}}}"));
        Load("Short");
        EXPECT_EQ(TakeErrors("no prefab"), 1) << row.field;
        // Longer than stage 38's 9.7 second opening, so a director that had carried on would have
        // given control by now.
        Wait(10);
        EXPECT_FALSE(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled) << row.field;
    }
}

TEST_F(RampartsTest, TheRampartsEndPastTheLastAnchorOrAtTheOpenedWallWhereThatIsNearer) {
    const struct {
        ScreenShape screen;
        // The two places bracket the exit: on the wide screen it lies between 8.89 and 8.91, on
        // the three by two screen between 8.83 and 8.8455.
        float shortOf, at;
    } exits[] = {{ScreenShape::Wide, kLastAnchorX + 1.54f, kLastAnchorX + 1.56f},
                 {ScreenShape::ThreeByTwo, kLastAnchorX + 1.48f, kLastAnchorX + 1.4955f}};
    for (const auto& row : exits) {
        settings.screen = row.screen;
        Relaunch();
        ReachFight39(3);
        WinFight39();
        Hero()->SetX(row.shortOf);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "39");
        Hero()->SetX(row.at);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 3));
    }
}

}  // namespace
}  // namespace cinder
