/*
 * Runs whole boss stages, loaded by scene name, and checks what a player would meet: walls,
 * camera, controls, foes, sounds, saves and the way out. A test loads a stage, or a variant that
 * extends it with some part changed, then moves the hero or sends the stage object a message, lets
 * time pass and compares. The waits follow the timing of the stages' sequences, so a change to the
 * length of one shifts the checks that come after it. Settings and saves that a stage reads are
 * put in place before the load, and objects are looked up after it.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/directors/boss_stage_director.h"
#include "game/hero/hero_controller.h"
#include "game/input/directional_joystick.h"
#include "game/names/bosses.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "support/game_test.h"

namespace cinder {
namespace {

// The helpers look objects up at each call and keep none, because a load or a restart replaces the
// scene's objects.
class BossStageTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
    static float WallX(ObjectName wall) { return Require(wall)->Position().x; }
    static EnemyGroup& Enemies() { return StageState::Find()->groupA; }
    static bool HasControl() { return Hero()->Get<HeroController>()->joystick->stickEnabled; }
    bool Reaches(SceneName scene, float seconds) {
        return WaitUntil([scene] { return Scenes::Current() == scene; }, seconds);
    }
    // The screen shape is set ahead of the relaunch, and the progress after it. Saves made before
    // the call outlast the relaunch: the tests of the unlock tier and of the sound settings depend
    // on that.
    void LoadOn(ScreenShape screen, const char* stage) {
        settings.screen = screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, std::stoi(stage));
        Load(stage);
    }
    /// Walks the hero up to `x` and lets the stage's boss come on.
    void MeetBoss(float x, float entrance) {
        // Gives the walk-in time to end first; in stage 24, for instance, the hero has control 2.7
        // s after the load.
        Wait(3);
        Hero()->SetX(x);
        Wait(entrance);
    }
    /// A chapter's end flags its first clear once and the boss's if it has one, raises the progress only, and
    /// alternates the two chapter-end scenes.
    void ExpectChapterEndClear(const char* stage, bool bossFlag) {
        const int number = std::stoi(stage);
        // The variant names its two chapter-end scenes '1' and '2', so that the saved next scene
        // tells which of them was chosen.
        AddContent("scenes", std::string("Test: {extends: '") + stage + "', children: {Stage: {StageDirector" + stage +
                                 ": {chapterEndScenes: ['1', '2']}}}}");
        SaveApi::Save(save::alternatingKey, 1);
        // For stage 24 the first pass starts with progress 24 and ends with 25, next scene "1" and
        // the first-clear flag at 1. The second starts with 26, which must not fall back to 25,
        // and ends with scene "2" and the flag still at 0.
        for (const auto& [before, after, next] :
             {std::tuple(number, number + 1, "1"), std::tuple(number + 2, number + 2, "2")}) {
            SaveApi::Save(save::stageProgress, before);
            Load("Test");
            Stage()->Send(msg::StageClear);
            ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
            EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
            EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), next);
            EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(number)), before == number ? 1 : 0);
            // Checked for being there, not for its value: the second pass still finds the flag
            // that the first one saved, as nothing here removes it.
            EXPECT_EQ(SaveApi::Exists(save::BossClearFlag(number)), bossFlag) << stage;
            SaveApi::Save(save::FirstClearFlag(number), 0);  // as the menu does once it has shown the new chapter
        }
    }
};

TEST_F(BossStageTest, TheFinishHidesWhatItIsToldToUntilTimeRunsAgain) {
    AddContent("scenes",
               "Test: {extends: '9', children: {Stage: {StageDirector09: {finish: {hiddenRenderer: Works}}}}}");
    Load("Test");
    const Ref<Renderer> works = Named("Works")->Get<Renderer>();
    Stage()->Send(msg::StartFinish);
    Step(30);
    // Slowed time is checked together with the hidden renderer, since both have to last as long as
    // the finish and be undone by the end of it.
    EXPECT_EQ(Time::Scale(), 0.15f);
    EXPECT_FALSE(works->IsEnabled());
    Wait(4);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_TRUE(works->IsEnabled());
}

TEST_F(BossStageTest, AfterTheResultTheVictorsComeOutAndOnlyThenTheWayOpens) {
    SaveApi::Save(save::stageProgress, 9);
    Load("9");
    Wait(3);
    // Moved by hand to a place of the test's choosing: still 2 after 1.3 s means that nothing has
    // reset the walls, and more than 5.6 after 2.2 s means that they have been opened.
    Named("RightWallMarker")->SetX(2);
    Stage()->Send(msg::ResultDoneMessage);
    Wait(1.3f);
    EXPECT_NE(Named("CheerA")->LocalScale().y, 0) << "the victors' sequence has begun";
    EXPECT_EQ(Named("RightWallMarker")->Position().x, 2) << "the walls still stand";
    Wait(0.9f);
    EXPECT_GT(Named("RightWallMarker")->Position().x, 5.6f) << "the whole yard is open";
}

TEST_F(BossStageTest, TheBlastingPitHandsOverOnArrivalAndItsSapperComesUpOnce) {
    LoadOn(ScreenShape::Wide, "24");
    Wait(0.7f);
    EXPECT_FALSE(HasControl()) << "the walk-in is still under way";
    Wait(2);
    EXPECT_TRUE(HasControl());
    EXPECT_FALSE(Find(ObjectName::From("LampA"))) << "the crane's lamps are out of sight";

    // Brings on the entrance, which is given 15.7 s before the lamps and the closed walls are
    // checked.
    Hero()->SetX(3.54f);
    Step();
    Wait(15.7f);
    EXPECT_TRUE(Find(ObjectName::From("LampA")));
    EXPECT_NEAR(WallX(object::LeftWallMarker), 3.3f, 1e-4) << "the fight closes in around the pit";
    EXPECT_NEAR(WallX(object::RightWallMarker), 4.9f, 1e-4);
    // One comes each second while no more than one stands.
    Wait(2.6f);
    EXPECT_EQ(Enemies().spawnedCount, 2);
    Wait(2);
    EXPECT_EQ(Enemies().spawnedCount, 2);
    // Stands for one of the two foes being beaten. That makes room for one more, so the spawned
    // count goes from 2 to 3 within about a second.
    Enemies().aliveCount = 1;
    Wait(1.05f);
    EXPECT_EQ(Enemies().spawnedCount, 3);
    Stage()->Send(msg::StopSpawning);
    // With nobody left standing there is room for more, so a count that stays at 3 is the work of
    // the message and not of the limit.
    Enemies().aliveCount = 0;
    Wait(2);
    EXPECT_EQ(Enemies().spawnedCount, 3);

    // Walking back and forth past the pit does not bring it up again.
    Hero()->SetX(3);
    Step();
    Hero()->SetX(3.6f);
    Wait(1);
    EXPECT_TRUE(HasControl());
}

TEST_F(BossStageTest, ABlastingPitShortOfItsResultPanelStopsBeforeTheHeroIsMade) {
    // Making the panel inactive is enough, because the search by tag counts active objects alone,
    // as the expected error says.
    AddContent("scenes", "Short: {extends: '24', children: {Result: {active: false}}}");
    Load("Short");
    EXPECT_EQ(TakeErrors("StageDirector24 on 'Stage', in Awake: no active object is tagged ResultPanelTag"), 1);
    // FindWithTag gives null for a missing object, which suits a check for absence; Hero() goes
    // through Require and expects him to be there.
    EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
    engine->Errors().clear();
}

TEST_F(BossStageTest, InTheCooperageAWayOnOpenedMidFightWidensTheViewWhileTheHeroWalks) {
    Load("9");
    Wait(1.5f);
    const Ref<CameraController> camera = CameraController::Find();
    Stage()->Send(msg::SectionCleared);
    // Read after the message, so what is measured is the widening that comes during the walk.
    const float right = camera->rightLimit.x;
    // He is walked by the input axis, not put at an x, because the view widens while he walks.
    Feed().SetAxis(key::HorizontalAxis, 1);
    Wait(0.5f);
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_GT(camera->rightLimit.x, right + 0.3f) << "the first fight, still running, does not hold the view";
}

TEST_F(BossStageTest, TheCooperageLooksForItsCaskFirstAndItsResultPanelBeforeTheHeroIsMade) {
    const struct {
        const char* shortOf;
        // The tag that the error has to name. In the last row both objects are missing and the
        // error names BossTag, which shows that it is looked for first.
        const char* tagged;
    } rows[] = {{"Boss: {active: false}", "BossTag"},
                {"Result: {active: false}", "ResultPanelTag"},
                {"Boss: {active: false}, Result: {active: false}", "BossTag"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shortOf);
        AddContent("scenes", Concat("Short: {extends: '9', children: {", row.shortOf, "}}"));
        Load("Short");
        EXPECT_EQ(TakeErrors(Concat("StageDirector09 on 'Stage', in Awake: no active object is tagged ", row.tagged)),
                  1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        engine->Errors().clear();
    }
}

TEST_F(BossStageTest, OnThePitsMiddleAKilnHandIsCalledFromBothWallsButAQuarrymanOnlyFromTheRight) {
    LoadOn(ScreenShape::Wide, "24");
    MeetBoss(3.54f, 15.7f);
    // Stops the stage's own spawning, so that the counts below change through the two cues alone.
    Stage()->Send(msg::StopSpawning);
    // With the walls at 3.3 and 4.9 this is 4.1, equally far from both.
    const float middle = Lerp(WallX(object::LeftWallMarker), WallX(object::RightWallMarker), 0.5f);
    // Foes may already be standing after the entrance, so the checks compare with these counts.
    const int hands = Active("EnemyFighterN"), quarrymen = Active("EnemyFighterK");
    Hero()->SetX(middle);
    Stage()->Send(msg::SpawnA);
    Stage()->Send(msg::SpawnB);
    EXPECT_EQ(Active("EnemyFighterN"), hands + 2);
    ASSERT_EQ(Active("EnemyFighterK"), quarrymen + 1);
    // The assertion above makes sure that there is at least one match, so the result can be
    // dereferenced. Inactive objects are in the list too and have to be passed over.
    const auto quarryman = std::ranges::find_if(AllObjects(), [](const GameObject* object) {
        return object->IsActive() && object->GetByClassName("EnemyFighterK");
    });
    EXPECT_NEAR((*quarryman)->Position().x, WallX(object::RightWallMarker), 1e-4);
}

TEST_F(BossStageTest, TheSappersCogOpensTheThirdTierOnlyWhenDroppedAndOnlyOnce) {
    // At tier 2 the cog is dropped, taken up and raises the tier to 3. At tier 3 it is not
    // dropped, so it stays active and the tier remains as it was.
    for (const int tier : {2, 3}) {
        SaveApi::Save(save::unlockTier, tier);
        LoadOn(ScreenShape::Wide, "24");
        Wait(3);
        const Ref<GameObject> cog = Named("Cog");
        // Puts the cog at a fixed distance from wherever the walk-in has left the hero.
        cog->SetPosition(Hero()->Position() + kRight * 0.3f);
        if (tier == 2) Stage()->Send(msg::Boss07UnlockCueMessage);
        Stage()->Send(msg::Boss07DefeatEndMessage);
        Wait(2.5f);
        EXPECT_EQ(cog->IsActive(), tier == 3) << tier;
        EXPECT_EQ(SaveApi::Load<int>(save::unlockTier), 3);
        EXPECT_EQ(StageState::Find()->unlockTier, 3);
        // A later arrival takes nothing more up.
        SaveApi::Save(save::unlockTier, 2);
        Hero()->Send(msg::WalkToMessage, Hero()->Position() + kRight * 0.1f);
        Wait(2);
        EXPECT_EQ(SaveApi::Load<int>(save::unlockTier), 2);
    }
}

TEST_F(BossStageTest, AfterTheCaskOrTheSapperTheHudComesBackOnlyIfTheViewIsZoomedIn) {
    // The right wall opens to an x of the stage's own, 5.1885 or 5.6385, whether or not the view
    // is zoomed.
    for (const auto& [stage, openedRight, zoomed] :
         {std::tuple{"24", 5.1885f, false}, {"24", 5.1885f, true}, {"9", 5.6385f, false}, {"9", 5.6385f, true}}) {
        SCOPED_TRACE(stage);
        LoadOn(ScreenShape::Wide, stage);
        Wait(3);
        const Ref<Animation> hud = Require(tag::UiAnimationTag)->Get<Animation>();
        // Sent first, so that UiClipA, if it plays later, was started by the sequence under test.
        Stage()->Send(msg::PlayUiClipB);
        // Keeps the wall short of 5 until the sequence opens it, which makes the opening visible
        // in both stages.
        Require(object::RightWallMarker)->SetX(4.9f);
        Wait(1);
        // The cheer zooms the view in 0.6 s after the result, and out again at 1.8 s.
        Stage()->Send(msg::StartZoom);
        Wait(1);
        // At 1 s the view has been zoomed in for 0.4 s. This message takes the zoom away before
        // the HUD is checked at 1.3 s; the walls are checked again at 2.3 s.
        if (!zoomed) Stage()->Send(msg::SetZoomA);
        Wait(0.3f);
        EXPECT_EQ(hud->IsPlaying(clip::UiClipA), zoomed);
        EXPECT_LT(WallX(object::RightWallMarker), 5) << "the walls still stand";
        Wait(1);
        EXPECT_EQ(Require(tag::UiAnimationTag)->Get<Camera>()->orthographicSize, 1) << "the view is back";
        EXPECT_NEAR(WallX(object::RightWallMarker), openedRight, 1e-4);
    }
}

TEST_F(BossStageTest, TheChapterEndsFlagOnlyTheirFirstClearAndOnlyThePassAndTheChaseTheirBoss) {
    ExpectChapterEndClear("24", false);
    ExpectChapterEndClear("28", true);
    ExpectChapterEndClear("36", true);
}

TEST_F(BossStageTest, TheScrivenersArenaAndTheWalkOutOnEveryScreen) {
    const struct {
        ScreenShape screen;
        // The last two bracket the way out: on a wide screen the hero at 3.78 stays in the stage,
        // and at 3.8 he leaves it.
        float bossLeftWall, bossRightWall, exitShortOf, exitAt;
    } cases[] = {
        {ScreenShape::Wide, 1.4715f, 3.5785f, 3.78f, 3.8f},
        {ScreenShape::ThreeByTwo, 1.5545f, 3.4955f, 3.72f, 3.7356f},
        {ScreenShape::Notched, 1.4715f, 3.5785f, 3.78f, 3.8f},
    };
    for (const auto& row : cases) {
        LoadOn(row.screen, "28");
        MeetBoss(1.35f, 21);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.bossLeftWall, 1e-4);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.bossRightWall, 1e-4);
        Stage()->Send(msg::ResultDoneMessage);
        // Time for the walls to open after the result; without it the hero could not be tested
        // against the way out.
        Wait(2.2f);
        Hero()->SetX(row.exitShortOf);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "28");
        Hero()->SetX(row.exitAt);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 3)) << static_cast<int>(row.screen);
    }
}

TEST_F(BossStageTest, ThePassInsistsThatTheHeroAnswersItsOwnWalksButNotTheWalkOn) {
    // A walk sends two messages, one to go and one to face on arrival, so an unanswered walk adds
    // up to 2. Counted errors are taken away, which is why the second walk gives 2 again and not
    // 4.
    const auto walkErrors = [this] {
        return TakeErrors("answers WalkToMessage") + TakeErrors("answers FaceOnArrivalMessage");
    };
    Load("28");
    // Takes away whatever could answer on the hero. The errors that this causes by itself are
    // cleared before the walks are tried.
    for (Script* script : Hero()->Scripts()) script->Remove();
    Step();
    engine->Errors().clear();
    Stage()->Send(msg::PlacePlayer);
    // The walk-on puts up with a hero who does not answer, unlike the two walks that follow.
    EXPECT_EQ(walkErrors(), 0);
    Stage()->Send(msg::WalkToUnlockPoint);
    EXPECT_EQ(walkErrors(), 2) << "the walk to the stain";
    Stage()->Send(msg::StartBossEntrance);
    Wait(6.2f);
    EXPECT_EQ(walkErrors(), 2) << "the walk to meet the Scrivener";
    engine->Errors().clear();
}

TEST_F(BossStageTest, ThePassWithoutItsResultPanelStopsAsItWakesBeforeItsMusicStarts) {
    AddContent("scenes", "NoResult: {extends: '28', children: {Result: remove}}");
    Load("NoResult");
    Step();
    EXPECT_GE(TakeErrors("ResultPanelTag"), 1);
    EXPECT_FALSE(AudioController::IsPlaying(sound::Stage28Music));
    engine->Errors().clear();
}

TEST_F(BossStageTest, ThePassesThirdFightRunsOnlyWhenCalledAndANotchedScreenClosesItLikeANarrowOne) {
    const struct {
        ScreenShape screen;
        float leftWall, rightWall, leftLimit;
    } cases[] = {
        {ScreenShape::Wide, 1.180283f, 2.744381f, 1.708783f},
        {ScreenShape::Notched, 1.263283f, 2.661381f, 1.943283f},
    };
    for (const auto& row : cases) {
        LoadOn(row.screen, "28");
        Wait(3);
        EXPECT_EQ(Enemies().spawnedCount, 0) << "no fight starts by itself";
        Stage()->Send(msg::ActivateSectionC);
        Wait(0.32f);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-5);
        EXPECT_NEAR(CameraController::Find()->leftLimit.x, row.leftLimit, 1e-5);
        EXPECT_EQ(Enemies().spawnedCount, 1);
        // Stands for a fight fought to its end: 25 foes spawned and 25 killed, without waiting for
        // them.
        Enemies().spawnedCount = Enemies().killedCount = 25;
        Step();
        EXPECT_NEAR(WallX(object::RightWallMarker), 3.8285f, 1e-5);
        // Beyond 3.8, the x at which the hero leaves this stage once the result is done, so
        // staying here shows that the way is still shut.
        Hero()->SetX(3.81f);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "28") << "the third fight does not open the way out";
    }
}

TEST_F(BossStageTest, EachStagePlaysItsSongAndAmbienceByTheSettingsAndALossRestartsIt) {
    const struct {
        const char* stage;
        SoundId music;
    } stages[] = {{"24", sound::Stage24Music}, {"28", sound::Stage28Music}, {"40", sound::BossMusic}};
    for (const auto& row : stages) {
        // Ends with the settings on, so the loss below is tried in a stage whose sounds are
        // playing.
        for (const int on : {0, 1}) {
            SaveApi::Save(save::musicEnabled, on);
            SaveApi::Save(save::soundEnabled, on);
            LoadOn(ScreenShape::Wide, row.stage);
            Step();
            EXPECT_EQ(AudioController::IsPlaying(row.music), on == 1) << row.stage;
            EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1) << row.stage;
        }
        const Ref<GameObject> fallen = Hero();
        Stage()->Send(msg::StageFail);
        // A restart loads a scene of the same name, so the name cannot show that it happened. The
        // old hero's reference going null does.
        ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 1));
        EXPECT_EQ(Scenes::Current().Text(), row.stage);
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), std::stoi(row.stage)) << "a loss saves nothing";
    }
}

TEST_F(BossStageTest, TheBandstandFlagsOnlyItsFirstClearAndNoBoss) { ExpectChapterEndClear("32", false); }

TEST_F(BossStageTest, TheBandstandStandsItsSecondSectionDownAndLiftsItsTopPanelByCue) {
    Load("32");
    const Ref<GameObject> panel = Require(ObjectName::From("BossPanel"));
    // Remembered before the message, because the panel is moved by 10 from where it stands and not
    // to a fixed height.
    const float shownY = panel->Position().y;
    Stage()->Send(msg::HideTopPanel);
    EXPECT_FLOAT_EQ(panel->Position().y, shownY + 10);

    const Ref<Script> director = Stage()->GetByClassName("StageDirector32");
    EXPECT_TRUE(director->GetField("sectionSetupPendingB").As<bool>());
    // Set by hand so that the message has something to clear; the pending flag is already true
    // when the stage starts.
    director->SetField("sectionActiveB", true);
    Stage()->Send(msg::ResetSectionFlags);
    EXPECT_FALSE(director->GetField("sectionActiveB").As<bool>());
    EXPECT_FALSE(director->GetField("sectionSetupPendingB").As<bool>());
}

TEST_F(BossStageTest, TheHallOfHoursFlagsOnlyItsFirstClearAndNoBoss) { ExpectChapterEndClear("40", false); }

TEST_F(BossStageTest, TheBandmasterFightsOnlyAfterHisEntranceAndTheWayOutOpensOnlyAfterTheResult) {
    const struct {
        ScreenShape screen;
        float leftWall, rightWall, exitShortOf, exitAt;
    } cases[] = {
        {ScreenShape::Wide, -0.2285f, 2.2285f, 2.17f, 2.179652f},
        {ScreenShape::ThreeByTwo, -0.1455f, 2.1455f, 2.13f, 2.1356f},
        {ScreenShape::Notched, -0.22850004f, 2.2285f, 2.17f, 2.179652f},
    };
    for (const auto& row : cases) {
        LoadOn(row.screen, "32");
        Wait(3.6f);
        EXPECT_NEAR(Hero()->Position().x, 0.3f, 1e-4) << "the second leg starts from x 0.3 wherever the first ended";
        // At 33.2 s after the load the controls are still held, and by 35.2 s they are back and
        // the arena's walls stand.
        Wait(29.6f);
        EXPECT_FALSE(HasControl()) << "the fight waits out his entrance and ready pose";
        Wait(2);
        EXPECT_TRUE(HasControl());
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-4);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-4);
        // This x lies inside the closed arena, 2.179652 against a right wall at 2.2285 on a wide
        // screen, so the hero can stand there in the fight and must not be let out.
        Hero()->SetX(row.exitAt);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "32") << "no way out before the result";
        Stage()->Send(msg::ResultDoneMessage);
        Wait(2.2f);
        Hero()->SetX(row.exitShortOf);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "32");
        Hero()->SetX(row.exitAt);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 3)) << static_cast<int>(row.screen);
    }
}

TEST_F(BossStageTest, ABandstandShortOfAMarkerOrItsResultPanelStopsBeforeTheHeroIsMade) {
    for (const char* missing :
         {"Markers: {children: {AuxMarkerNameB: {active: false}}}",
          "Markers: {children: {SectionAnchorNameC: {active: false}}}", "Result: {active: false}"}) {
        SCOPED_TRACE(missing);
        AddContent("scenes", Concat("Short: {extends: '32', children: {", missing, "}}"));
        Load("Short");
        // At least one, because the text matched is the common start of the director's errors and
        // not a particular missing object.
        EXPECT_GE(TakeErrors("StageDirector32 on 'Stage', in Awake"), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        engine->Errors().clear();
    }
}

TEST_F(BossStageTest, ABandmasterWhoDoesNotAnswerHisEntranceOrHisFightIsReportedAtEachCall) {
    // Gives the director an object that does not answer the boss's calls.
    AddContent("scenes", "Mute: {extends: '32', children: {Stage: {StageDirector32: {boss: BoxView}}}}");
    Load("Mute");
    // The intro's 7.4 s, then the entrance's step 14, its end, and the fight start's first and last steps.
    const struct {
        float until;
        const char* call;
    } calls[] = {
        {23.1f, "answers AppearRoutine"}, {32.35f, "answers Boss09SprayPose"}, {34.75f, "answers BeginBattle"}};
    float waited = 0;
    // Each call has to fall within the 0.2 s after its `until`. The first check ends at 23.3 s, so
    // the second waits 9.05 s to reach 32.35.
    for (const auto& [until, call] : calls) {
        SCOPED_TRACE(call);
        Wait(until - waited);
        EXPECT_EQ(TakeErrors(call), 0) << "not yet";
        Wait(0.2f);
        waited = until + 0.2f;
        EXPECT_EQ(TakeErrors(call), 1);
    }
}

TEST_F(BossStageTest, ABandstandWhoseBannerHasNoClipsStopsItsEntranceAsTheBannerIsLetDown) {
    AddContent("scenes",
               "Bare: {extends: '32', children: {Stage: {StageDirector32: "
               "{fadeSprites: [Cover, SunGlow, SunGlow, Spotlight, DialGlow]}}}}");
    Load("Bare");
    Wait(10.5f);  // the intro's 7.4 s and the entrance's first three steps
    EXPECT_EQ(TakeErrors("StageDirector32"), 0);
    Wait(0.2f);
    EXPECT_EQ(TakeErrors("StageDirector32"), 1);
    // By 35.7 s a full entrance would have destroyed the box, which the next test finds gone at
    // about 34 s.
    Wait(25);
    EXPECT_TRUE(Find(ObjectName::From("MusicBox"))) << "the entrance goes no further";
}

TEST_F(BossStageTest, TheBandstandsEntranceDestroysItsBoxAndConfettiAndItsReleaseFollowsTheHeroAgain) {
    LoadOn(ScreenShape::Wide, "32");
    // Looks through all objects, inactive ones included, so a false answer means destroyed and not
    // just hidden.
    const auto exists = [](std::string_view name) {
        return std::ranges::any_of(AllObjects(),
                                   [name](GameObject* object) { return object->GetName().Text() == name; });
    };
    Wait(1);
    // Switched off by hand, so that the release message is what turns it on again.
    CameraController::Find()->follow = false;
    Stage()->Send(msg::StartCameraRelease);
    Step();
    EXPECT_TRUE(CameraController::Find()->follow);
    EXPECT_TRUE(exists("MusicBox"));
    Wait(33);
    EXPECT_FALSE(exists("MusicBox"));
    EXPECT_FALSE(exists("Lid"));
    EXPECT_FALSE(exists("Confetti"));
}

TEST_F(BossStageTest, TheBandmastersFiveEntranceFadesRunTogetherToTheirEnds) {
    LoadOn(ScreenShape::Wide, "32");
    const char* sprites[] = {"Cover", "Banner", "SunGlow", "Spotlight", "DialGlow"};
    const auto alphas = [&] {
        std::vector<float> seen;
        for (const char* name : sprites) seen.push_back(Named(name)->Get<Sprite>()->color.a);
        return seen;
    };
    Wait(12);
    // Compared exactly, in the order of `sprites`: a fade still under way, or one that stops just
    // short of 0 or 1, fails.
    EXPECT_EQ(alphas(), (std::vector<float>{0, 1, 0, 1, 1}));
    Wait(4.5f);
    EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0, 1, 0})) << "the banner and the dial's glow go as the box shudders";
}

TEST_F(BossStageTest, OnceTheBandmasterIsGoneHisDrummerMarchesOffAndTheResultFollows) {
    LoadOn(ScreenShape::Wide, "32");
    Stage()->Send(msg::Boss09FinalCueMessage);
    Wait(0.1f);
    const Ref<GameObject> drummer = Named("Drummer");
    Wait(5.7f);
    const float before = drummer->Position().x;
    Wait(1);
    // It moves to the left at 0.35 units a second; the negative x scale below is what turns it to
    // face that way.
    EXPECT_NEAR(drummer->Position().x, before - 0.35f, 0.02f) << "it walks at the scene's pace";
    EXPECT_LT(drummer->LocalScale().x, 0) << "turned about";
    Wait(3.5f);
    EXPECT_FALSE(drummer->IsActive());
}

TEST_F(BossStageTest, TheBandstandPlaysItsAmbienceAndTheBossMusicOnlyAsTheSettingsAllowAndALossRestartsIt) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        LoadOn(ScreenShape::Wide, "32");
        Step();
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleAmbience), on == 1);
        EXPECT_FALSE(AudioController::IsPlaying(sound::BossMusic)) << "no music before he steps out";
        // Long enough for him to have stepped out, so with the settings off the silence is theirs
        // and not a matter of time.
        Wait(28);
        EXPECT_EQ(AudioController::IsPlaying(sound::BossMusic), on == 1);
    }
    const Ref<GameObject> fallen = Hero();
    Stage()->Send(msg::StageFail);
    ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 1));
    EXPECT_EQ(Scenes::Current().Text(), "32");
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 32) << "a loss saves nothing";
}

}  // namespace
}  // namespace cinder
