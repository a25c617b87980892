/*
 * Plays two countdown boards, TimerBoardA and TimerBoardB, from start to payout and checks the
 * clock, the money and the awards. Start puts a TimedStage on the stage object, builds a board
 * from test content and sends it the messages that show and start it. After that the tests send
 * the board messages and step the game, while the stage script notes what it is told and when. The
 * notes are in real time, so the delay between two messages can be measured.
 */
#include <algorithm>

#include "game/hud/timer_boards.h"
#include "game/names/combat.h"
#include "hud_fixture.h"

namespace cinder {
namespace {

/// Stands in for the stage: writes down what the board tells it, and keeps the count of a gathering stage.
class TimedStage final : public Script, public TallyStage {
public:
    static void Describe(ScriptType<TimedStage>& type) {
        for (Message told : {msg::TimeUpMessage, msg::NextSceneKeyMessage, msg::TimerStartedMessage})
            type.On(told, [told](TimedStage& self) { self.heard.push_back({told, Time::Real()}); });
        type.On(msg::ShowAward, [](TimedStage& self, int award) { self.awards.push_back(award); });
    }

    // A reference, so the board can lower the count itself; the gathering test expects 0 in it at
    // the end.
    int& Count() override { return count; }
    void AwardOnce() override { ++ownAwards; }
    Routine StageClear() override {
        cleared = true;
        co_return;
    }

    /// When it was first told this; negative if never.
    float When(Message message) const {
        for (const auto& [told, time] : heard)
            if (told == message) return time;
        return -1;
    }
    int Times(Message message) const {
        return static_cast<int>(std::ranges::count_if(heard, [&](const auto& h) { return h.first == message; }));
    }

    std::vector<std::pair<Message, float>> heard;
    std::vector<int> awards;
    int count = 0, ownAwards = 0;
    bool cleared = false;
};

class TimerBoards : public HudFixture {
protected:
    TimerBoards() { UseScripts<TimedStage>(); }

    /// A board of that kind starting at that time, on the HUD, shown and started as a director would.
    Ref<GameObject> Start(const char* kind, int minutes, int seconds) {
        const std::string script = kind == std::string("TimerBoardA") ? "TimerDisplay" : "TimerDisplayB";
        AddContent("prefabs", Concat("TestBoard: {extends: ", kind, ", ", script, ": {minutes: ", minutes,
                                     ", seconds: ", seconds, ", hundredths: 0}}"));
        // The stage script has to be there before the board, which looks for its director as it
        // wakes. It is added only when there is none, so that several boards in one scene report
        // to the same lists.
        if (!stage) stage = Require(tag::StageStateTag)->Add<TimedStage>();
        board = Instantiate(PrefabName("TestBoard"), Require(tag::UiAnimationTag));
        board->SetLocalPosition({0, 0, 8});
        Step();
        board->Send(msg::ShowReady);
        board->Send(msg::ShowTimeBoard);
        Wait(0.5f);
        EXPECT_TRUE(Child("Board")->IsActive());
        board->Send(msg::StartTiming);
        EXPECT_FALSE(Child("Board")->IsActive());
        return board;
    }

    Ref<GameObject> Child(std::string_view path) const { return board->FindChild(ObjectName::From(path)); }
    std::string Text(std::string_view path) { return TextOf(Child(path)); }
    std::string Clock() {
        return Concat(Text("Timer/Minutes"), ":", Text("Timer/Seconds"), ".", Text("Timer/Hundredths"));
    }
    bool Red(std::string_view path = "Timer/Seconds") const {
        return Child(path)->Get<TextMesh>()->color == Color{1, 0, 0, 1};
    }

    Ref<GameObject> board;
    Ref<TimedStage> stage;
};

TEST_F(TimerBoards, CountsDownAFifthFastAndTurnsRedForTheLastTenSeconds) {
    Enter();
    Start("TimerBoardA", 1, 5);
    Wait(1);
    // A step takes 1.67 hundredths and keeps 2 of them: a second of play takes 1.2 from the clock.
    EXPECT_EQ(Clock(), "01:03.81");
    EXPECT_FALSE(Red());
    while (Text("Timer/Seconds") != "11" || Text("Timer/Minutes") != "00") Step();
    // The colour follows the seconds shown: not yet red at 11, red from the first step that shows
    // 10.
    EXPECT_FALSE(Red());
    while (Text("Timer/Seconds") != "10") Step();
    EXPECT_TRUE(Red());
    EXPECT_TRUE(Red("Timer/Colon"));
    Time::SetScale(0);
    const std::string paused = Clock();
    Step(30);
    EXPECT_EQ(Clock(), paused);
}

TEST_F(TimerBoards, AFinishWithMoreThan29SecondsGivesTheRecordOnceAndCountsTheRestIntoMoney) {
    Enter();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        hero->heroRecordValue = 100;
        Start("TimerBoardA", 0, 45);
        Wait(0.5f);
        board->Send(msg::CheckRecord);
        Wait(1.1f);
        EXPECT_EQ(stage->awards, std::vector<int>{13}) << "once per save, not per finish";
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(13), 0), 1);
        board->Send(msg::PresentResult);
        // The stage script outlives both boards, so its count goes on: the first run waits for one
        // message, the second for two.
        ASSERT_TRUE(WaitUntil([&] { return stage->Times(msg::NextSceneKeyMessage) > run; }, 10));
        EXPECT_EQ(Clock(), "00:00.00");
        // About 18 a second: six steps of 3 each, whatever is on the clock.
        const int bonus = hero->heroRecordValue - 100;
        // The clock starts at 45 and loses 0.6 in the half second before the record check, hence
        // 44: 792, give or take 20.
        EXPECT_NEAR(bonus, 44 * 18, 20);
        EXPECT_EQ(Text("Bonus/Amount"), Concat("+", bonus));
        EXPECT_LT(stage->When(msg::TimeUpMessage), 0);
        board->Destroy();
        Step();
    }
}

TEST_F(TimerBoards, TheRecordAsksOnlyTheSecondsAndTheMoneyStaysUnderItsCap) {
    Enter();
    // Room for 9 more, while over 70 seconds at about 18 each would bring far more, so the sum has
    // to stop at 99999.
    hero->heroRecordValue = 99990;
    Start("TimerBoardA", 1, 20);
    board->Send(msg::CheckRecord);
    Wait(1.1f);
    EXPECT_TRUE(stage->awards.empty()) << "1:20 has 20 on the seconds";
    board->Send(msg::PresentResult);
    ASSERT_TRUE(WaitUntil([&] { return stage->Times(msg::NextSceneKeyMessage) > 0; }, 15));
    EXPECT_EQ(hero->heroRecordValue, 99999);
}

TEST_F(TimerBoards, RunningOutTellsTheStageThatTimeIsUpAndMovesOnLater) {
    Enter();
    Start("TimerBoardA", 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return stage->When(msg::TimeUpMessage) >= 0; }, 3));
    EXPECT_EQ(Clock(), "00:00.00");
    EXPECT_TRUE(WaitUntil([&] { return stage->Times(msg::NextSceneKeyMessage) > 0; }, 3));
    // Both stamps are real time, so the 1.8 seconds between them can be compared to within about a
    // step.
    EXPECT_NEAR(stage->When(msg::NextSceneKeyMessage) - stage->When(msg::TimeUpMessage), 1.8f, 0.02f);
    EXPECT_TRUE(Child("TimeUp")->IsActive());
    EXPECT_TRUE(stage->awards.empty());
}

TEST_F(TimerBoards, TheGatheringBoardPaysSevenAPieceWhenTimeIsUpAndClears) {
    for (int gathered : {5, 0}) {
        SCOPED_TRACE(gathered);
        Enter();
        hero->heroRecordValue = 10;
        Start("TimerBoardB", 0, 1);
        // Set only now because Start makes the script. With 5 the money ends at 10 + 35 = 45; with
        // 0 it stays at 10, yet the board still asks for the award once.
        stage->count = gathered;
        EXPECT_GE(stage->When(msg::TimerStartedMessage), 0);
        ASSERT_TRUE(WaitUntil([&] { return stage->When(msg::TimeUpMessage) >= 0; }, 2));
        Wait(1.1f);
        EXPECT_EQ(stage->ownAwards, 1);
        Wait(3.5f);
        EXPECT_EQ(Text("Count/Amount"), Concat("× 0", gathered));
        // 4.6 seconds after time is up the whole count still shows and the stage is not yet
        // cleared; the payout ends within the next 3.
        EXPECT_FALSE(stage->cleared);
        ASSERT_TRUE(WaitUntil([&] { return stage->cleared; }, 3));
        EXPECT_EQ(stage->count, 0);
        EXPECT_EQ(hero->heroRecordValue, 10 + 7 * gathered);
        EXPECT_EQ(Text("Count/Gain"), Concat("+", 7 * gathered));
        // Drops the old scene's script, so that Start adds a new one to the scene that the next
        // Enter loads.
        stage = {};
    }
}

TEST_F(TimerBoards, TheGatheringBoardTakesItsDirectorAsItWakes) {
    Enter();
    AddContent("prefabs", "TestBoard: {extends: TimerBoardB, TimerDisplayB: {seconds: 1}}");
    board = Instantiate(PrefabName("TestBoard"), Require(tag::UiAnimationTag));
    // Comes after the board, the reverse of Start's order, so the board has already looked for its
    // director and found none.
    stage = Require(tag::StageStateTag)->Add<TimedStage>();
    Step();
    board->Send(msg::StartTiming);
    // One clock second lasts about 0.83, and the gathering test sees the award within 1.1 after
    // that, so 2.5 is long enough for it to come.
    Wait(2.5f);
    EXPECT_EQ(stage->ownAwards, 0) << "a director that comes after the board wakes is not the board's";
    EXPECT_EQ(TakeErrors("empty reference"), 1);
}

}  // namespace
}  // namespace cinder
