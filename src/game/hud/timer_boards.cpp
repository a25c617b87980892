/*
 * Runs the timed stages' boards from messages, with a shared base that counts down and two boards
 * that each turn a different remainder into money. Update is driven by three flags: `running`
 * takes time off the clock, `bonusCounting` calls the board's BonusStep, and `fading` darkens or
 * lightens nothing but the fade sprite's alpha. Routines put the waits between the stages of the
 * show and set these flags. When a count ends, the bonus is paid to the hero and the stage moves
 * on.
 */
#include "game/hud/timer_boards.h"

#include "game/hero/hero_controller.h"
#include "game/hud/stage_clock.h"
#include "game/names/battle.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

// The clocks of the two timed extra stages: a start board, a countdown that turns red in its last ten seconds,
// and at the end a count into bonus money.
namespace cinder {
namespace {

// Compared with whole seconds, so the digits turn red from 0:10.99 on.
constexpr int kRedFrom = 10;
constexpr float kFadeTo = 0.6f;

/// What both boards show and how they count down. A board starts hidden and runs only when its director says.
class TimerBoard : public Script {
public:
    // Binds through the derived type T, so each board's Describe has to call it for the shared
    // fields and messages to work.
    template <class T>
    static void DescribeBase(ScriptType<T>& type) {
        StageClock::DescribeFields<&TimerBoard::clock>(type);
        type.Field("extraTexts", &T::extraTexts);
        type.Field("running", &T::running);
        type.Field("timerRoot", &T::timerRoot);
        type.Field("timerAnimation", &T::timerAnimation);
        type.Field("boardFrameAnimation", &T::boardFrameAnimation);
        type.Field("boardAnimation", &T::boardAnimation);
        type.Field("boardExtra", &T::boardExtra);
        type.Field("bonusAnimation", &T::bonusAnimation);
        type.Field("bonusText", &T::bonusText);
        type.Field("bonusPrefix", &T::bonusPrefix);
        type.Field("fadeSprite", &T::fadeSprite);
        type.Field("timeUpObject", &T::timeUpObject);
        type.Field("timeUpAnimation", &T::timeUpAnimation);
        type.On(msg::Awake, [](T& self) { self.stageObject = Require(tag::StageStateTag); });
        type.On(msg::Update, &T::Update);
        type.On(msg::ShowReady, [](T& self) {
            self.timerRoot->SetActiveRecursively(true);
            // Stopped first so that a second ShowReady plays the clip from its start.
            self.timerAnimation->Stop(clip::timerShowClip);
            self.timerAnimation->Play(clip::timerShowClip);
        });
        type.On(msg::HideReady, [](T& self) { self.timerRoot->SetActiveRecursively(false); });
        type.On(msg::ShowTimeBoard, [](T& self) {
            self.boardAnimation->Object()->SetActiveRecursively(true);
            self.boardFrameAnimation->Play(clip::timerBoardFrameClip);
            self.boardAnimation->Play(clip::timerBoardClip);
            self.boardExtra->SetActiveRecursively(true);
        });
    }

    int bonus = 0;
    bool running = false, bonusCounting = false, fading = false;
    StageClock clock;

protected:
    void SetUp() {
        hero = FindWithTag<HeroController>(tag::PlayerTag);
        timerAnimation->State(clip::timerShowClip).speed = 1.5f;
        boardAnimation->State(clip::timerBoardClip).speed = 1.5f;
        // Update writes the clock only while it runs or the bonus counts, so the starting time is
        // put up here.
        clock.Show();
    }

    void StartTiming() {
        boardAnimation->Object()->SetActiveRecursively(false);
        running = true;
    }

    /// The time has run out while the board was counting.
    virtual Routine TimeUpRoutine() = 0;
    // Called at every update while `bonusCounting` is set. The board has to clear that flag itself
    // when its count is done, or the count never ends.
    virtual void BonusStep() = 0;

    /// Says that time is up, and a moment later shows it.
    Routine ShowTimeUp() {
        // The stage hears of it at once, a second before the player sees the time-up object.
        Tell(msg::TimeUpMessage);
        AudioController::Play(sound::TimeUpSound);
        co_yield Seconds{1};
        timeUpObject->SetActiveRecursively(true);
        timeUpAnimation->Play(clip::timeUpClip);
    }
    void ShowBonus() const { bonusText->SetText(Concat(bonusPrefix, bonus)); }
    /// The bonus goes to the hero's money, which stops at 99999: the most that its count and its save may hold.
    void PayBonus() const { hero->EarnMoney(bonus); }
    // Messages go to the object tagged StageStateTag, which Awake looks up.
    void Tell(Message message, const Value& value = {}) const { stageObject->Send(message, value); }

    Ref<GameObject> timerRoot, boardExtra, timeUpObject, stageObject;
    Ref<Animation> timerAnimation, boardFrameAnimation, boardAnimation, bonusAnimation, timeUpAnimation;
    Ref<TextMesh> bonusText;
    std::string bonusPrefix;
    Ref<Sprite> fadeSprite;
    Ref<HeroController> hero;

private:
    void Update() {
        if (running) CountDownStep();
        if (bonusCounting) BonusStep();
        // Rises by 1 a second, so a sprite that starts clear reaches 0.6 after about 0.6 seconds.
        if (fading && fadeSprite->color.a < kFadeTo) fadeSprite->color.a += Time::Delta();
    }

    void CountDownStep() {
        if (!clock.CountDown(100) && running) {
            // Cleared before the routine starts, so that running out of time is handled once and
            // the clock stays at 0:00.00.
            running = false;
            StartRoutine(TimeUpRoutine());
        }
        clock.Show();
        if (clock.InLastSeconds(kRedFrom)) clock.TurnRed(extraTexts);
    }

    std::vector<Ref<TextMesh>> extraTexts;
};

/// The board of the race against time: what is left when the director stops it runs out ten times as fast into
/// bonus money, and a finish with more than 29 on the seconds gives award 13 once.
class TimerDisplay final : public TimerBoard {
public:
    using Self = TimerDisplay;

    static void Describe(ScriptType<Self>& type) {
        DescribeBase(type);
        type.Field("bonusObject", &Self::bonusObject);
        type.On(msg::Start, [](Self& self) {
            self.recordFlag = SaveApi::LoadOr(kRecordFlag, 0);
            self.SetUp();
        });
        type.On(msg::StartTiming, &Self::StartTiming);
        type.On(msg::CheckRecord, &Self::CheckRecord);
        type.On(msg::PresentResult, &Self::PresentResult);
    }

    int recordFlag = 0;

private:
    static constexpr int kRecordAward = 13, kRecordAbove = 29;
    inline static const SaveKey kRecordFlag = save::AwardOnceKey(kRecordAward);

    // Stops the clock before the wait, so the seconds judged are those of the finish: 0:30 earns
    // the award, 1:05 does not. The flag is set in memory as well as in the save, since the save
    // is read only at Start.
    Routine CheckRecord() {
        running = false;
        co_yield Seconds{1};
        // Only the seconds count, whatever the minutes.
        if (clock.seconds <= kRecordAbove || recordFlag == 1) co_return;
        recordFlag = 1;
        SaveApi::Save(kRecordFlag, 1);
        Tell(msg::ShowAward, kRecordAward);
    }

    // Starts the count after 3.7 seconds. The clock has to be stopped by then, as CheckRecord
    // does, or the countdown and the bonus would both draw on it.
    Routine PresentResult() {
        co_yield Seconds{1.5f};
        bonusObject->SetActiveRecursively(true);
        fading = true;
        co_yield Seconds{1.2f};
        bonusAnimation->Play(clip::bonusShowClip);
        co_yield Seconds{1};
        bonusCounting = true;
    }

    void BonusStep() override {
        // At 60 steps a second this takes 17 hundredths a step, so a second on the clock lasts 6
        // steps and brings 18. The step that finds nothing left still adds its 3, so an empty
        // clock pays 3.
        const bool left = clock.CountDown(1000);
        bonus += 3;
        ShowBonus();
        AudioController::Play(sound::BonusTickSound);
        if (!left && bonusCounting) {
            AudioController::Play(sound::BonusDoneSound);
            // Cleared before paying, so the bonus is paid once and the scene changes once.
            bonusCounting = false;
            PayBonus();
            Tell(msg::NextSceneKeyMessage);
        }
        clock.Show();
    }

    // Time that ran out leaves nothing to count, so this board goes on without a bonus.
    Routine TimeUpRoutine() override {
        co_yield ShowTimeUp();
        co_yield Seconds{0.8f};
        Tell(msg::NextSceneKeyMessage);
    }

    Ref<GameObject> bonusObject;
};

/// The board of the gathering against time: when it runs out, what the director counted is turned into bonus
/// money, 7 a piece, and the director clears the stage.
class TimerDisplayB final : public TimerBoard {
public:
    using Self = TimerDisplayB;

    static void Describe(ScriptType<Self>& type) {
        DescribeBase(type);
        type.Field("countAnimation", &Self::countAnimation);
        type.Field("bonusAnimationB", &Self::bonusAnimationB);
        type.Field("countText", &Self::countText);
        type.Field("countPrefix", &Self::countPrefix);
        type.Field("countPrefixShort", &Self::countPrefixShort);
        type.Field("countObject", &Self::countObject);
        type.On(msg::Awake, [](Self& self) {
            // Looked up here too because the next line needs it to reach the director.
            self.stageObject = Require(tag::StageStateTag);
            self.director = self.stageObject->Get<TallyStage>();
        });
        type.On(msg::Start, &Self::SetUp);
        type.On(msg::StartTiming, [](Self& self) {
            self.StartTiming();
            self.Tell(msg::TimerStartedMessage);
        });
        // Only halts the clock: the bonus of this board starts from TimeUpRoutine, which a stopped
        // clock does not reach.
        type.On(msg::StopTiming, [](Self& self) { self.running = false; });
    }

private:
    static constexpr int kPerPiece = 7;
    static constexpr float kStepTime = 0.03f;

    // The prefix depends on the number of digits: 7 takes `countPrefixShort`, 12 takes
    // `countPrefix`.
    void ShowCount() const {
        const int count = director->Count();
        countText->SetText(Concat(count < 10 ? countPrefixShort : countPrefix, count));
    }

    Routine TimeUpRoutine() override {
        co_yield ShowTimeUp();
        director->AwardOnce();
        co_yield Seconds{2};
        countAnimation->Play(clip::countShowClip);
        timeUpAnimation->Play(clip::timeUpClipB);
        co_yield Seconds{0.5f};
        countObject->SetActiveRecursively(true);
        fading = true;
        co_yield Seconds{1};
        // Shows the full count before BonusStep begins to take pieces off it, 1.5 seconds later.
        ShowCount();
        bonusAnimation->Play(clip::bonusShowClip);
        bonusAnimationB->Play(clip::bonusShowClipB);
        co_yield Seconds{1.5f};
        bonusCounting = true;
    }

    void BonusStep() override {
        stepTimer += Time::Delta();
        // The time over 0.03 is dropped, so at 60 updates a second a piece goes every second
        // update, or 30 a second.
        if (stepTimer >= kStepTime) {
            stepTimer = 0;
            // A reference into the director, so each piece is taken from its own count and
            // ShowCount reads the lowered number. Ten pieces end as a bonus of 70.
            int& count = director->Count();
            if (count > 0) {
                --count;
                ShowCount();
                bonus += kPerPiece;
                ShowBonus();
                AudioController::Play(sound::BonusTickSound);
            }
            // Checked in the same step that takes the last piece. With no pieces at all, the first
            // step ends the count with a bonus of 0 and no tick.
            if (count < 1 && bonusCounting) {
                bonusCounting = false;
                PayBonus();
                StartRoutine(director->StageClear());
                AudioController::Play(sound::BonusDoneSound);
            }
        }
        // Writes the bonus at every update, so it reads 0 before the first piece is counted.
        ShowBonus();
    }

    Ref<Animation> countAnimation, bonusAnimationB;
    Ref<TextMesh> countText;
    std::string countPrefix, countPrefixShort;
    Ref<GameObject> countObject;
    Ref<TallyStage> director;
    float stepTimer = 0;
};

}  // namespace

// TimerBoard is left out because its pure virtual methods make it unusable by itself.
void RegisterTimerBoards(ScriptRegistry& registry) { registry.Add<TimerDisplay, TimerDisplayB>(); }

}  // namespace cinder
