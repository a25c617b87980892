/*
 * Checks two timed bonus stages: "ExtraA", where a tower has to come down, and "ExtraB", where
 * struck prizes are counted. Both run the same course of blinking title, start board, clock,
 * result and loading scene, so several tests go through them in one loop. Most tests load a stage,
 * wait past kIntro, then send the stage object the messages that play would bring and read the HUD
 * texts or the save. Waits add up from the load, so changing one shifts the moments checked after
 * it. Some tests register altered scenes to see which missing parts are reported.
 */
#include <string>

#include "game/hero/hero_controller.h"
#include "game/input/directional_joystick.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/stages.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"
#include "support/stage_test.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

// Seconds from the load to the start of play. Tests add a margin to it, as the clock and the
// prizes start only from here.
constexpr float kIntro = 9.3f;
// At 0.02 a frame a clock second takes 50 frames, or 0.833 s at 60 frames a second, so a clock of
// 50 runs out after about 41.7 s.
constexpr float kClock = 50.f / 60;  ///< Real seconds to a second of the clock, which takes two hundredths a frame.

class FairgroundTest : public StageTest {
protected:
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    // The path starts below the object tagged UiAnimationTag, with slashes between the levels, as
    // in "Timer/Timer/Seconds".
    static Ref<GameObject> Hud(const char* path) {
        return Require(tag::UiAnimationTag)->FindChild(ObjectName::From(path));
    }
    static int Money() { return Hero()->Get<HeroController>()->heroRecordValue; }
    // Counts only active prizes, so one that has gone back to its pool drops out.
    static int Prizes() {
        int count = 0;
        for (GameObject* object : AllObjects())
            count += object->IsActive() && object->GetName().Text().starts_with("ExtraSpawnPrefab");
        return count;
    }
    static std::string TextOf(Ref<GameObject> object) { return object->Get<TextMesh>()->Text(); }
    // Time passes while this waits, so a false answer has used up all the seconds given. Tests
    // rely on that and use EXPECT_FALSE(Cleared(t)) as a wait that also shows the stage did not
    // end early.
    bool Cleared(float seconds) { return Reaches(scene::LoadingScene, seconds); }
};

TEST_F(FairgroundTest, TheTitleBlinksForFiveSecondsThenTheBoardStartsTheClockAndHandsOverControl) {
    Load("ExtraA");
    const Ref<Renderer> sign = Hud("Title")->Get<Renderer>();
    Wait(0.95f);
    EXPECT_TRUE(sign->IsEnabled());
    const Color first = sign->color;
    Wait(0.2f);
    EXPECT_NE(sign->color, first) << "every 0.2 s, to the second colour first";
    const Color second = sign->color;
    Wait(0.2f);
    EXPECT_EQ(sign->color, first);
    Wait(4.6f);
    EXPECT_FALSE(sign->IsEnabled());
    const Color last = sign->color;
    Wait(0.5f);
    EXPECT_EQ(sign->color, last) << "hidden, it keeps its colour";
    // The blinking may stop on either colour, so both are accepted.
    EXPECT_TRUE(last == first || last == second);
    EXPECT_FALSE(ControlsShown());
    // The waits so far add up to 6.45 s, so this one ends 9.15 s after the load, shortly before
    // the intro does.
    Wait(9.15f - 6.45f);
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(Hero()->Layer(), layer::kDead) << "out of reach of the falling tower";
    EXPECT_EQ(TextOf(Hud("Timer/Timer/Seconds")), "50");
    Wait(0.2f);
    EXPECT_EQ(TextOf(Hud("Timer/Timer/Seconds")), "49") << "the clock runs from the intro's end";
}

TEST_F(FairgroundTest, TheStartBoardsWordsLieInsideItsFrameInBothLanguages) {
    for (const char* language : {"en", "es"}) {
        settings.language = language;
        // The language is set before the relaunch, so that the stages loaded after it use it.
        Relaunch();
        for (const char* stage : {"ExtraA", "ExtraB"}) {
            Load(stage);
            // At 8.6 s the intro is still running and the start board can be measured.
            Wait(8.6f);
            const Ref<GameObject> frame = Hud("Timer/Board/Frame");
            const Rect box = DrawnRect(frame, frame->Get<Sprite>()->Bounds());
            for (const char* words : {"Timer/Board/Title", "Timer/Board/Extra"}) {
                const Ref<TextMesh> text = Hud(words)->Get<TextMesh>();
                // Overflow gives an empty text when the words lie inside the frame; otherwise its
                // answer appears in the failure message.
                EXPECT_EQ(Overflow(DrawnRect(text->Object(), text->Bounds()), box), "")
                    << language << ' ' << stage << ' ' << words;
            }
        }
    }
}

TEST_F(FairgroundTest, ATowerDownInTimeGivesAwardThirteenAndTheTimeLeftAndOnlyThenLeavesForTheMap) {
    SaveApi::Save(save::stageProgress, 30);
    Load("ExtraA");
    // Two seconds into play leave far more than the 29 clock seconds that the award asks for.
    Wait(kIntro + 2);
    const int money = Money();
    Stage()->Send(msg::StructureCollapseMessage);
    EXPECT_FALSE(ControlsShown());
    Wait(1.1f);
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(13), 0), 1) << "more than 29 seconds left";
    Stage()->Send(msg::StructureDownMessage);
    // The clear is timed from the first rise in money: not within 1.9 s of it, but within 2.5 s.
    ASSERT_TRUE(WaitUntil([&] { return Money() > money; }, 12)) << "the time left is paid out";
    EXPECT_FALSE(Cleared(1.9f));
    ASSERT_TRUE(Cleared(0.6f));
    // Progress was already 30, and winning a bonus stage must leave it there.
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 30);
    EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());

    // Running out of time clears the stage as well, with no award.
    SaveApi::Delete(save::AwardOnceKey(13));
    Load("ExtraA");
    // 9.3 s of intro, about 41.7 s of clock and 3.5 s more make some 54.5 s without a clear; it
    // must then follow within a second.
    EXPECT_FALSE(Cleared(kIntro + kClock * 50 + 3.5f));
    ASSERT_TRUE(Cleared(1));
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(13)));
}

TEST_F(FairgroundTest, PrizesFallWhileTheClockRunsAndNinetyFiveStruckGiveAwardFourteenOnce) {
    Load("ExtraB");
    Wait(kIntro + 0.1f);
    EXPECT_EQ(Prizes(), 0);
    Wait(0.49f);
    EXPECT_EQ(Prizes(), 1) << "one every 0.485 s, on the frame after";
    const Ref<TextMesh> counter = Hud("Counter/Amount")->Get<TextMesh>();
    Stage()->Send(msg::CountUp);
    EXPECT_EQ(counter->Text(), "01");
    // With the one sent above, these 93 make 94, one short of the award.
    for (int i = 1; i < 94; ++i) Stage()->Send(msg::CountUp);
    EXPECT_EQ(counter->Text(), "94");
    // Asking for the award does not grant it by itself: at 94 nothing is saved, and after one more
    // strike the same message saves it.
    Stage()->Send(msg::AwardOnce);
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(14))) << "94 is not enough";
    Stage()->Send(msg::CountUp);
    Stage()->Send(msg::AwardOnce);
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(14), 0), 1);
    Stage()->Send(msg::StopTimer);
    // Counted after the clock is stopped, so a rise can only come from prizes that fall later.
    const int falling = Prizes();
    Wait(1);
    EXPECT_GT(Prizes(), falling) << "stopping the clock does not stop the prizes";
}

TEST_F(FairgroundTest, TheEndOfPlayHidesTheControlsWithoutInsistingOnAnAnswer) {
    for (const char* stage : {"ExtraA", "ExtraB"}) {
        Load(stage);
        Wait(kIntro + 0.1f);
        // The object with the tag stays, but with its scripts gone nothing can answer the hide
        // message, and that must raise no error.
        for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
        Step();
        for (Message end : {msg::StopTimer, msg::TimeUpMessage}) Stage()->Send(end);
        EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 0) << stage;
    }
}

TEST_F(FairgroundTest, ABoardOrAFlourishThatDoesNotAnswerIsReportedAtItsStep) {
    // Each row points one field at HudCamera/Title, an object that is there but does not answer
    // the call. The first two rows are used again by index after the loop, so their order matters.
    const struct {
        const char *stage, *fields, *call;
        float at;  ///< The step's time into the intro.
    } cases[] = {{"ExtraA", "ExtraStageDirectorA: {timerDisplay: HudCamera/Title}", "ShowReady", 5.9f},
                 {"ExtraB", "ExtraStageDirectorB: {timerDisplay: HudCamera/Title}", "ShowReady", 5.9f},
                 {"ExtraA", "ExtraStageDirectorA: {introEffect: HudCamera/Title}", "PlayClipA", 0.9f}};
    for (const auto& test : cases) {
        SCOPED_TRACE(Concat(test.stage, " ", test.call));
        AddContent("scenes", Concat("Short: {extends: ", test.stage, ", children: {Stage: {", test.fields, "}}}"));
        Load("Short");
        const std::string error = Concat("answers ", test.call);
        // The two waits end 0.1 s before and 0.1 s after the step. For a step at 5.9 s there must
        // be no error at 5.8 s and exactly one at 6 s.
        Wait(test.at - 0.1f);
        EXPECT_EQ(TakeErrors(error), 0);
        Wait(0.2f);
        EXPECT_EQ(TakeErrors(error), 1);
        engine->Errors().clear();
    }
    // So must the board's record and its result, when the tower falls.
    AddContent("scenes", Concat("Short: {extends: ExtraA, children: {Stage: {", cases[0].fields, "}}}"));
    Load("Short");
    Wait(kIntro + 0.1f);
    // Errors from the intro's own unanswered calls are dropped, so that only those from the end of
    // play are counted.
    engine->Errors().clear();
    for (Message end : {msg::StopTimer, msg::ShowResult}) Stage()->Send(end);
    // Each call has to be reported by itself, hence the sum of two.
    EXPECT_EQ(TakeErrors("answers CheckRecord") + TakeErrors("answers PresentResult"), 2);
    engine->Errors().clear();
    // And the prize stage's clock, when the player's part is stopped.
    AddContent("scenes", Concat("Short: {extends: ExtraB, children: {Stage: {", cases[1].fields, "}}}"));
    Load("Short");
    Wait(kIntro + 0.1f);
    engine->Errors().clear();
    Stage()->Send(msg::StopTimer);
    EXPECT_EQ(TakeErrors("answers StopTiming"), 1);
    engine->Errors().clear();
}

TEST_F(FairgroundTest, TimeUpSettlesBetweenTheAwardItBringsAndTheCount) {
    Load("ExtraB");
    Wait(kIntro + 1);
    // A hundred strikes are above the 95 needed, so the time-up brings the award whose banner is
    // measured below.
    for (int i = 0; i < 100; ++i) Stage()->Send(msg::CountUp);
    // Past the time-up, its award and its move, with the award still up.
    Wait(kClock * 59 - 0.7f + 1 + 2 + 0.6f);
    // Stays empty if no banner is active, and the assertion after the loop then stops the test
    // before it is used.
    Ref<GameObject> banner;
    for (GameObject* object : AllObjects())
        if (object->IsActive() && object->GetName().Text().starts_with("AwardBannerPrefab"))
            banner = object->FindDescendant(ObjectName{"Banner"});
    ASSERT_TRUE(banner) << "the award shows";
    const Ref<TextMesh> words = Hud("Timer/TimeUp")->Get<TextMesh>();
    const Rect drawn = DrawnRect(words->Object(), words->Bounds());
    const Ref<TextMesh> count = Hud("Timer/Count/Amount")->Get<TextMesh>();
    // Compares heights only: the words must end below the other box or start above it, so boxes
    // side by side at one height would fail.
    for (const Rect other :
         {DrawnRect(banner, banner->Get<Sprite>()->Bounds()), DrawnRect(count->Object(), count->Bounds())})
        EXPECT_TRUE(drawn.y + drawn.height <= other.y || drawn.y >= other.y + other.height)
            << drawn.y << ".." << drawn.y + drawn.height << " against " << other.y << ".." << other.y + other.height;
}

TEST_F(FairgroundTest, TheCountIsTalliedWhenTimeIsUpAndALossOfEitherStageLeadsToStageTwentyTwo) {
    // With the award already in the save, this run goes through the time-up as for a player who
    // earned it before.
    SaveApi::Save(save::AwardOnceKey(14), 1);
    SaveApi::Save(save::stageProgress, 30);
    Load("ExtraB");
    Wait(kIntro + 1);
    for (int i = 0; i < 100; ++i) Stage()->Send(msg::CountUp);
    EXPECT_FALSE(Cleared(kClock * 59 - 0.7f));  // just past the time-up
    const int prizes = Prizes();
    Wait(1);
    // The number may fall, because prizes left lying disappear after a while; it just may not
    // rise.
    EXPECT_LE(Prizes(), prizes) << "none falls once time is up";
    ASSERT_TRUE(Cleared(15));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 30);
    EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());

    for (const char* stage : {"ExtraA", "ExtraB"}) {
        // A marker that is no scene name, so that any write to the key by the loss would show.
        SaveApi::Save(save::nextSceneKey, std::string("-"));
        Load(stage);
        Stage()->Send(msg::StageFail);
        EXPECT_TRUE(Reaches(SceneName("22"), 0.5f)) << stage;
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "-");
    }
}

TEST_F(FairgroundTest, AGatheringWithoutItsPrizeStopsBeforeTheTitle) {
    AddContent("scenes", "Test: {extends: ExtraB, children: {Stage: {ExtraStageDirectorB: {spawnPrefab: ''}}}}");
    Load("Test");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    // The title would be blinking well before 2 s, so finding it hidden shows that the intro did
    // not go on.
    Wait(2);
    EXPECT_FALSE(Hud("Title")->Get<Renderer>()->IsEnabled()) << "the title never shows";
}

// The notched rows are written as differences to show where they come from: 13.53 - 13.933 puts
// the left wall at -0.403, and 13.53 - 12.619 the right one at 0.911. In "ExtraB" the right wall
// comes to 0.818.
TEST_F(FairgroundTest, ANotchedScreenPlacesTheWallsByTheirOwnXAndTheOthersByTheWorlds) {
    const struct {
        const char* stage;
        ScreenShape screen;
        float leftWall, rightWall;
    } cases[] = {{"ExtraA", ScreenShape::ThreeByTwo, -0.2555f, 0.6955f},
                 {"ExtraA", ScreenShape::Wide, -0.2785f, 0.7785f},
                 {"ExtraA", ScreenShape::Notched, 13.53f - 13.933f, 13.53f - 12.619f},
                 {"ExtraB", ScreenShape::Notched, 13.53f - 13.933f, 13.53f - 12.712f},
                 {"ExtraB", ScreenShape::Tablet, -0.2785f, 0.7785f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(Concat(row.stage, " ", static_cast<int>(row.screen)));
        settings.screen = row.screen;
        Relaunch();
        Load(row.stage);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-4);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-4);
    }
}

TEST_F(FairgroundTest, APrizeFallsFromAboveTheArenaLiesAWhileAndCountsOnceWhenStruck) {
    Load("ExtraB");
    // The first prize falls about 0.485 s into play, so one is in the air by now and still high.
    Wait(kIntro + 0.6f);
    Ref<GameObject> prize;
    for (GameObject* object : AllObjects())
        if (object->IsActive() && object->GetName().Text().starts_with("ExtraSpawnPrefab")) prize = object;
    ASSERT_TRUE(prize);
    EXPECT_GT(prize->Position().y, 0.85f) << "it starts high above the floor";
    EXPECT_NEAR(prize->Position().z, -0.422f, 1e-5);
    Wait(1.2f);
    EXPECT_NEAR(prize->Position().y, kGroundY, 1e-5) << "and comes down onto it";
    prize->Send(msg::HitCountMessage, 10);
    // The second hit reaches a prize that has already been struck, and the counter must stay at
    // 01.
    prize->Send(msg::HitCountMessage, 10);
    EXPECT_EQ(TextOf(Hud("Counter/Amount")), "01");
    EXPECT_FALSE(prize->IsActive()) << "back to its pool";
    // One left lying goes uncounted after a while.
    Ref<GameObject> left;
    // The struck prize is inactive by now, so this finds another one that has fallen since.
    for (GameObject* object : AllObjects())
        if (object->IsActive() && object->GetName().Text().starts_with("ExtraSpawnPrefab")) left = object;
    ASSERT_TRUE(left);
    // Nobody strikes this prize; it has to vanish by itself within 9 s and leave the counter as it
    // was.
    EXPECT_TRUE(WaitUntil([&] { return !left->IsActive(); }, 9));
    EXPECT_EQ(TextOf(Hud("Counter/Amount")), "01");
}

}  // namespace
}  // namespace cinder
