/*
 * Drives the windows of the battle as a player would, with taps and key presses, and checks what
 * they do to the time scale, the save and the scene. Most tests call Enter for a fresh stage, open
 * the pause by TapAndSettle or the defeat panel by Fall, and then read the panel's state; Left
 * tells whether the stage was really left. What the stage should find, such as items or badges, is
 * saved before Enter. Other tests cover the award banner, the countdown clock and whether the
 * texts fit on each screen shape.
 */
#include "game/hero/player_health.h"
#include "game/names/stages.h"
#include "game/stage/stage_interfaces.h"
#include "game/widgets/button.h"
#include "game/widgets/global_settings.h"
#include "hud_fixture.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

class WindowsTest : public HudFixture {
protected:
    // 30 steps are half a second, enough for a window to come in or go before the next tap. Steps
    // go on while the time scale is 0, so this also works in the pause.
    void TapAndSettle(std::string_view parent, std::string_view button) {
        Tap(Part(parent, button));
        Step(30);
    }
    // Far more damage than the hero can take brings up the defeat panel. Its buttons are tapped
    // only once it has slid in past x = -100 and had half a second to come to rest.
    void Fall() {
        hero->TakeHitFromLeft(10000);
        ASSERT_TRUE(WaitUntil([] { return Require(tag::SlidePanelTag)->LocalPosition().x > -100; }));
        Step(30);
    }
    // Leaving means that the loading scene comes up within a second and the time scale is back at
    // 1: a quit out of the pause must not leave the next scene frozen.
    bool Left() {
        return WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 1) && Time::Scale() == 1;
    }
};

/// Counts the times that the stage is failed.
class RetryListener final : public Script {
public:
    static void Describe(ScriptType<RetryListener>& type) {
        type.On(msg::StageFail, [](RetryListener& self) { ++self.retries; });
    }
    int retries = 0;
};

/// Counts the times that the player gives up.
class LeaveListener final : public Script {
public:
    static void Describe(ScriptType<LeaveListener>& type) {
        type.On(msg::StageEventMessageB, [](LeaveListener& self) { ++self.leaves; });
    }
    int leaves = 0;
};

TEST_F(WindowsTest, PauseResumeAndQuitByTouch) {
    Enter();
    TapAndSettle("Actions", "Pause");
    ASSERT_EQ(Time::Scale(), 0);
    TapAndSettle("OptionsPanel", "Resume");
    ASSERT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(hero->anyClipFlag);

    TapAndSettle("Actions", "Pause");
    Tap(Require(tag::PauseMenuTag));
    Step(30);
    EXPECT_FALSE(OptionsPanel::Find()->mainPageActive);
    TapAndSettle("QuitDialog", "Stay");
    EXPECT_TRUE(OptionsPanel::Find()->mainPageActive);
    // Nothing may be saved while the question is open or after Stay; the next scene is written by
    // Leave.
    EXPECT_FALSE(SaveApi::Exists(save::nextSceneKey));

    Tap(Require(tag::PauseMenuTag));
    Step(30);
    Tap(Part("QuitDialog", "Leave"));
    EXPECT_TRUE(Left());
    EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), scene::MenuScene.Text());
}

// A finisher halts the hero's slow motion as it starts, even in the step the pause opens.
TEST_F(WindowsTest, AHaltDuringThePauseKeepsTheGameStillAndTheStageCanStillBeLeft) {
    Enter();
    OptionsPanel::Find()->Open();
    // No step lies between Open and Halt, so both fall in the same step and the pause has to win:
    // the scale stays 0 until Resume.
    hero->Halt();
    EXPECT_EQ(Time::Scale(), 0);
    TapAndSettle("OptionsPanel", "Resume");
    EXPECT_EQ(Time::Scale(), 1);

    TapAndSettle("Actions", "Pause");
    Tap(Require(tag::PauseMenuTag));
    hero->Halt();
    Step(30);
    Tap(Part("QuitDialog", "Leave"));
    EXPECT_TRUE(Left());
}

TEST_F(WindowsTest, EscapePausesAndResumes) {
    Enter();
    for (float scale : {0, 1, 0, 1}) {
        Press(key::PauseKey);
        Step(30);
        EXPECT_EQ(Time::Scale(), scale);
    }
    EXPECT_FALSE(hero->anyClipFlag);
}

using EscapeGoesBack = WindowsTest;

// The alias runs this on WindowsTest's fixture under a suite name of its own. Each round takes
// three presses: the first opens the pause, the second goes from the tapped page to the main page
// with the scale still 0, the third resumes.
TEST_F(EscapeGoesBack, FromTheControlsPageAndTheQuitQuestionToThePauseAndThenToTheFight) {
    Enter();
    const auto escape = [&] {
        Press(key::PauseKey);
        Step(30);
    };
    for (const Ref<GameObject> page : {Part("OptionsPanel", "ShowHelp"), Require(tag::PauseMenuTag)}) {
        escape();
        Tap(page);
        Step(30);
        ASSERT_FALSE(OptionsPanel::Find()->mainPageActive) << page->GetName().Text();
        escape();
        EXPECT_TRUE(OptionsPanel::Find()->mainPageActive) << page->GetName().Text();
        EXPECT_FALSE(OptionsPanel::Find()->secondPageShown);
        EXPECT_EQ(Time::Scale(), 0) << "one press goes back one page";
        escape();
        EXPECT_EQ(Time::Scale(), 1) << page->GetName().Text();
    }
    EXPECT_FALSE(SaveApi::Exists(save::nextSceneKey));
    EXPECT_FALSE(hero->anyClipFlag);
}

TEST_F(WindowsTest, AnItemIsUsedOnItsSecondPressButNeverTheFeather) {
    // Saved before Enter, so that the panel finds the counts as the stage comes up. Item 5 is the
    // feather.
    for (int item : {1, 5}) SaveApi::Save(save::optionValue.Numbered(item), 1);
    Enter();
    TapAndSettle("Actions", "Pause");
    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    // The first press on Item5 selects it and the second would use it, were it not the feather.
    // Item2 has none in stock and Style2 is locked, so item 5 and style 1 stay chosen.
    for (const char* slot : {"Item5", "Item5", "Item2", "Style2"}) TapAndSettle("OptionsPanel", slot);
    EXPECT_EQ(panel->selectedItem, 5) << "an empty slot takes no press";
    EXPECT_EQ(panel->ItemCount(5), 1);
    EXPECT_EQ(panel->chosenSpecial, 1) << "the second style is locked";

    TapAndSettle("OptionsPanel", "Item1");
    EXPECT_EQ(panel->ItemCount(1), 1);
    TapAndSettle("OptionsPanel", "Item1");
    EXPECT_EQ(panel->ItemCount(1), 0);
    EXPECT_EQ(Time::Scale(), 1);
}

// The slot's looks move by real time on top of the game's own: alone while the pause holds the game still, at twice
// the speed while it runs. A slot or style set to a number beyond the panel's takes no press.
TEST_F(WindowsTest, ItemSlotLooksRunOnRealTimeAndSlotsBeyondThePanelsDoNothing) {
    SaveApi::Save(save::optionValue.Numbered(1), 1);
    Enter();
    TapAndSettle("Actions", "Pause");
    ASSERT_EQ(Time::Scale(), 0);
    const Ref<GameObject> slot = Part("OptionsPanel", "Item1");
    TapAndSettle("OptionsPanel", "Item1");
    ClipState& selected = slot->Get<Animation>()->State(clip::ItemSelectedClip);
    ASSERT_TRUE(slot->Get<Animation>()->IsPlaying(clip::ItemSelectedClip));
    // In the pause only the real-time part moves the clip: 12 steps add 12 step lengths. With the
    // scale at 1 the game's own animation adds the same again, which makes 24.
    float before = selected.time;
    Step(12);
    EXPECT_NEAR(selected.time - before, 12 * kStepSeconds, 1e-4f);
    Time::SetScale(1);
    Step();
    before = selected.time;
    Step(12);
    EXPECT_NEAR(selected.time - before, 24 * kStepSeconds, 1e-4f);
    Time::SetScale(0);
    Step();

    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    // Item1 is still selected from above. With the selection cleared, a press that got through
    // would show as a selectedItem other than 0.
    panel->SelectNone();
    slot->GetByClassName("RealtimeCounterPanel")->SetField("itemType", 7);
    Part("OptionsPanel", "Style1")->GetByClassName("StageInfoScreen")->SetField("presetType", 9);
    const int special = panel->chosenSpecial;
    TapAndSettle("OptionsPanel", "Item1");
    TapAndSettle("OptionsPanel", "Style1");
    EXPECT_EQ(panel->selectedItem, 0);
    EXPECT_EQ(panel->chosenSpecial, special);
    EXPECT_EQ(panel->ItemCount(1), 1);
}

TEST_F(WindowsTest, ABadgesStyleShowsItsOwnIconAndPageButLeavesTheHerosMove) {
    SaveApi::Save(save::unlockTier, 3);
    SaveApi::Save(save::optionPreset, 5);
    SaveApi::Save(save::BadgeFlag(1), 1);
    Enter();
    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    EXPECT_EQ(panel->chosenSpecial, 5);
    // A badge's style takes its icon from the badge: style 5 shows badgeFlag2 and style 4
    // badgeFlag1, three less than the style. The icon of the hero's move stays number 1.
    EXPECT_EQ(Part("OptionsPanel", "ChosenStyle")->Get<Sprite>()->GetSprite(), SpriteName{"badgeFlag2"});
    EXPECT_EQ(FindWithTag<Sprite>(tag::SpecialIconTag)->GetSprite(), SpecialIconSprite(1));

    // The fourth style, lit by the first badge, is described on page 4; the badges not won leave theirs locked.
    TapAndSettle("Actions", "Pause");
    const auto marked = [&](const char* style) {
        return Part("OptionsPanel", style)->FindChild(ObjectName{"Rim"})->IsActive();
    };
    EXPECT_TRUE(marked("Style5")) << "the saved style is marked";
    TapAndSettle("OptionsPanel", "Style6");
    EXPECT_EQ(panel->chosenSpecial, 5);
    Tap(Part("OptionsPanel", "Style4"));
    Step(30);
    EXPECT_EQ(panel->chosenSpecial, 4);
    EXPECT_TRUE(marked("Style4"));
    EXPECT_FALSE(marked("Style5"));
    EXPECT_EQ(Part("OptionsPanel", "ChosenStyle")->Get<Sprite>()->GetSprite(), SpriteName{"badgeFlag1"});
    const Ref<TextMesh> title = Part("OptionsPanel", "Detail")->FindDescendant(ObjectName{"Title"})->Get<TextMesh>();
    EXPECT_TRUE(WaitUntil([&] { return title->Text() == GlobalSettings::Text("item_titles", 4); }, 3));
}

TEST_F(WindowsTest, APanelMissingThePlayerOrTheSoundsFailsAsItComesUp) {
    Enter();
    for (const Tag missing : {tag::PlayerTag, tag::AudioControllerTag2}) {
        const Ref<GameObject> holder = Require(missing);
        // The holder is looked up before it is switched off, because the search finds only active
        // objects. Switching it off is what makes the tag missing for the new panel.
        holder->SetActive(false);
        const Ref<GameObject> panel = Make("{extends: OptionsPanel}");
        Step();
        EXPECT_EQ(TakeErrors(missing.Text()), 1) << missing.Text();
        panel->Destroy();
        holder->SetActive(true);
        Step();
        TakeErrors("");
    }
}

TEST_F(WindowsTest, OneFeatherRevivesOnceAndThenOnlyARetryIsLeft) {
    SaveApi::Save(save::optionValue.Numbered(5), 1);
    Enter();
    Fall();
    TapAndSettle("Defeat", "Revive");
    Wait(6);
    EXPECT_EQ(hero->health->health, hero->health->maxHealth);
    EXPECT_EQ(OptionsPanel::Find()->ItemCount(5), 0);

    Fall();
    TapAndSettle("Defeat", "Revive");
    EXPECT_EQ(hero->health->health, 0);
    TapAndSettle("Defeat", "Retry");
    EXPECT_FALSE(hero) << "the stage has started again";
}

TEST_F(WindowsTest, TheReviveAsksOnlyForAFeatherAndRunsOnItsButton) {
    // Both halves tap Revive, and without a feather a revive does nothing, so two are saved.
    SaveApi::Save(save::optionValue.Numbered(5), 2);
    Enter();
    Fall();
    Tap(Part("Defeat", "Menu"));
    Tap(Part("Defeat", "Revive"));
    EXPECT_EQ(OptionsPanel::Find()->ItemCount(5), 1) << "giving up does not close the revive";
    Load("Arena");
    hero = FindWithTag<HeroController>(tag::PlayerTag);
    Wait(0.5f);
    Fall();
    TapAndSettle("Defeat", "Revive");
    // Half a second after the tap the revive is still under way, as a routine of its button.
    // Switching the button off ends it, so even after 4 more seconds the health is 0.
    Part("Defeat", "Revive")->SetActive(false);
    Wait(4);
    EXPECT_EQ(hero->health->health, 0) << "the revive stops with its button";
}

TEST_F(WindowsTest, AnAwardBannerShowsItsMedalAndTitleAndPastTheLastAwardOnlyTheMedalChanges) {
    const Ref<GameObject> banner = Instantiate(prefab::AwardBannerPrefab);
    const Ref<Sprite> medal = banner->FindChild(ObjectName::From("Pixels/Banner/Medal"))->Get<Sprite>();
    const Ref<TextMesh> title = banner->FindChild(ObjectName::From("Pixels/Banner/Title"))->Get<TextMesh>();
    banner->Send(msg::AwardIdMessage, 45);
    EXPECT_EQ(medal->GetSprite(), sprite::Award.Numbered(45));
    EXPECT_EQ(title->Text(), GlobalSettings::Text("award_titles", 45));
    // 45 is the last award, so 0 and 46 lie just outside on either side. The medal takes the new
    // number, while the title keeps that of award 45.
    for (const int past : {0, 46}) {
        banner->Send(msg::AwardIdMessage, past);
        EXPECT_EQ(medal->GetSprite(), sprite::Award.Numbered(past));
        EXPECT_EQ(title->Text(), GlobalSettings::Text("award_titles", 45)) << past;
    }
    TakeErrors("no drawing is named");
}

TEST_F(WindowsTest, TheDefeatPanelLeadsBackToTheMenu) {
    Enter();
    Fall();
    Tap(Part("Defeat", "Menu"));
    Tap(Part("Defeat", "Retry"));  // too late: the panel takes one answer
    EXPECT_TRUE(Left());
    EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), scene::MenuScene.Text());
}

TEST_F(WindowsTest, GivingUpAnswersOnceEvenWhenThePanelComesInAgain) {
    UseScripts<LeaveListener>();
    Enter();
    Fall();
    const Ref<GameObject> stage = Require(tag::StageStateTag);
    stage->AddByClassName("LeaveListener");
    const Ref<LeaveListener> listener = stage->Get<LeaveListener>();
    Tap(Part("Defeat", "Menu"));
    ASSERT_EQ(listener->leaves, 1);
    // Refresh brings the panel in again; the answer already given still counts, so the second tap
    // sends nothing.
    Require(tag::SlidePanelTag)->Get<SlidePanelScript>()->Refresh();
    Tap(Part("Defeat", "Menu"));
    EXPECT_EQ(listener->leaves, 1);
}

TEST_F(WindowsTest, AGiveUpButtonWithoutAStageStateFailsAsItWakes) {
    Enter();
    const Ref<GameObject> holder = Require(tag::StageStateTag);
    holder->SetActive(false);
    // There is no step between Make and the check: the button looks for the stage state as it
    // wakes, inside Make.
    const Ref<GameObject> button = Make("{extends: HudTextButton, TintButtonD: {}}");
    EXPECT_EQ(TakeErrors(tag::StageStateTag.Text()), 1);
    button->Destroy();
    holder->SetActive(true);
    Step();
    TakeErrors("");
}

TEST_F(WindowsTest, AQuitButtonWithoutAStageStateFailsAsItWakesAndNeverAnswers) {
    Enter();
    const Ref<GameObject> holder = Require(tag::StageStateTag);
    holder->SetActive(false);
    const Ref<Button> quit = Make(R"(
extends: HudTextButton
PauseMenu: {dialog: Dialog, window: ., cover: Cover}
children: {Dialog: {Animation: {clips: {PauseMenuClip: {tracks: {}}}}}, Cover: {Sprite: {}}}
)")
                                 ->Get<Button>();
    EXPECT_EQ(TakeErrors(tag::StageStateTag.Text()), 1);
    holder->SetActive(true);
    Step();
    TakeErrors("");
    // A quit button that works turns this flag off, as the first test shows. Set by hand here, it
    // must stay on: the button does not look again once the stage state is back.
    OptionsPanel::Find()->mainPageActive = true;
    quit->Press();
    quit->Release();
    EXPECT_TRUE(OptionsPanel::Find()->mainPageActive);
}

TEST_F(WindowsTest, TheQuitQuestionPopsInOnRealTimeWhileTheGameStandsStill) {
    Enter();
    TapAndSettle("Actions", "Pause");
    ASSERT_EQ(Time::Scale(), 0);
    Tap(Require(tag::PauseMenuTag));
    const auto scale = [this] { return Part("QuitDialog", "Window")->LocalScale().x; };
    // At 60 steps a second this is 13 steps, then 6 more. The window is still larger than its full
    // size after the first and exactly 1 after the second, although the time scale is 0.
    Step(kStepsPerSecond / 4 - 2);
    EXPECT_GT(scale(), 1.01f) << "a quarter second in, the window is still settling";
    Step(kStepsPerSecond / 10);
    EXPECT_FLOAT_EQ(scale(), 1);
}

// The clip moves on the real time since the quit button's last step, however long it was switched off.
TEST_F(WindowsTest, TheQuitQuestionsClipCatchesUpTheRealTimeItsButtonMissed) {
    Enter();
    TapAndSettle("Actions", "Pause");
    const Ref<Script> quit = Require(tag::PauseMenuTag)->GetByClassName("PauseMenu");
    const auto clipTime = [] {
        return Require(ObjectName("QuitDialog"))->Get<Animation>()->State(clip::PauseMenuClip).time;
    };
    const float before = clipTime();
    quit->SetEnabled(false);
    // 29 steps switched off and one switched on: the clip makes up all 30 in that last step. Moved
    // only by its button's own steps, it would gain one.
    Step(29);
    quit->SetEnabled(true);
    Step();
    EXPECT_NEAR(clipTime() - before, 30 * kStepSeconds, 1e-4f);
}

TEST_F(WindowsTest, TheCountdownRunsFastTurnsRedAndTimesOutOnce) {
    UseScripts<RetryListener>();
    Enter();
    // The clock carries its own RetryListener and names itself as the target, so the StageFail it
    // sends at zero is counted on the same object.
    const Ref<GameObject> clock = Make(R"(
RetryListener: {}
ResultPanel:
  {minutesText: M, secondsText: S, hundredthsText: H, minutes: 1, timeoutTarget: ., timeoutMessage: StageFail,
   tickSoundOn: true, countdownVoiceOn: true}
children: {M: {TextMesh: {}}, S: {TextMesh: {}}, H: {TextMesh: {}}}
)");
    const auto seconds = [&] { return clock->FindChild(ObjectName("S"))->Get<TextMesh>(); };
    clock->Send(msg::CheckTimeAward);
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(6))) << "only the seconds count";
    clock->Send(msg::StartCountdown);
    // Each step takes 2 hundredths, so 50 steps are one clock second. From 1:00.00, 45 seconds and
    // one step leave 14.98, shown as 14; the next 5 seconds leave 9.98, shown as 09 and red.
    Step(1 + 50 * 45);
    EXPECT_EQ(seconds()->Text(), "14");
    clock->Send(msg::CheckTimeAward);
    EXPECT_TRUE(SaveApi::Exists(save::AwardOnceKey(6)));
    EXPECT_EQ(seconds()->color, kWhite);
    Step(50 * 5);
    EXPECT_EQ(seconds()->Text(), "09");
    EXPECT_EQ(seconds()->color, (Color{1, 0, 0, 1}));
    // The last 9.98 clock seconds pass in about 8.3; the rest of the 12 would show a second
    // timeout.
    Wait(12);
    EXPECT_EQ(clock->Get<RetryListener>()->retries, 1);
}

TEST_F(WindowsTest, TheCountdownStopsAsItStartsInASceneWithoutAStage) {
    Load("TitleScene");
    Make(R"(
ResultPanel: {minutesText: M, secondsText: S, hundredthsText: H}
children: {M: {TextMesh: {}}, S: {TextMesh: {}}, H: {TextMesh: {}}}
)");
    Step();
    EXPECT_EQ(TakeErrors("in Start: no active object is tagged StageStateTag"), 1);
}

TEST_F(WindowsTest, EveryItemAndStyleTextFitsTheDetailWindowOnEveryScreen) {
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            // The game starts anew with the screen and language just set, so item, stage and pause
            // have to be set up again for each pair.
            Relaunch();
            SaveApi::Save(save::optionValue.Numbered(1), 1);
            Enter();
            TapAndSettle("Actions", "Pause");
            TapAndSettle("OptionsPanel", "Item1");
            const Ref<GameObject> detail = Part("OptionsPanel", "Detail");
            const Rect box = detail->Get<SlicedSprite>()->Bounds();
            const Ref<Camera> camera = Camera::Showing(*detail);
            const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
            for (const auto& [text, table] : {std::pair{"Title", "item_titles"}, {"Text", "item_details"}}) {
                const Ref<TextMesh> words = detail->FindDescendant(ObjectName::From(text))->Get<TextMesh>();
                for (int page = 1; page <= 9; ++page) {
                    // Setting the texts directly covers all nine pages without owning the items or
                    // unlocking the styles.
                    words->SetText(GlobalSettings::Text(table, page));
                    for (const Vector3 world : WorldCorners(*words)) {
                        // Each corner is tested twice: in the window's own space against its box,
                        // and in pixels against the screen, since a text can fit its window and
                        // still lie beyond the screen's edge.
                        const Vector3 at = detail->InverseTransformPoint(world);
                        const Vector2 pixel = camera->WorldToScreenPoint(world).XY();
                        EXPECT_TRUE(at.x >= box.x && at.x <= box.x + box.width && at.y >= box.y &&
                                    at.y <= box.y + box.height && screen.Contains(pixel))
                            << table << ' ' << page << ' ' << language << ' ' << screen.width << ": " << at.x << ", "
                            << at.y;
                    }
                }
            }
        }
}

TEST_F(WindowsTest, EveryCaptionOfTheBattleFitsItsPlateOnEveryScreen) {
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            Relaunch();
            const auto expectNoSpill = [&](std::string_view where) {
                ExpectNoSpill(where, language, CaptionsThatSpill());
            };
            // The first stage's banner: its title band, then "Fight!".
            Load("1");
            Wait(1);
            Require(ObjectName{"Stage"})->Send(msg::StartSignalRoutine);
            // The title band is measured 1.5 seconds after the start signal and the "Fight!"
            // caption at 3.1.
            Wait(1.5f);
            expectNoSpill("banner");
            Wait(1.6f);
            expectNoSpill("fight");

            Enter();
            expectNoSpill("battle");
            Fall();
            expectNoSpill("defeat");
            // The hero has fallen in this stage, so a new one is entered for the pause pages.
            Enter();
            TapAndSettle("Actions", "Pause");
            expectNoSpill("pause");
            Tap(Require(tag::PauseMenuTag));
            Step(30);
            expectNoSpill("quit dialog");
            TapAndSettle("QuitDialog", "Stay");
            TapAndSettle("OptionsPanel", "ShowHelp");
            expectNoSpill("controls");
        }
}

}  // namespace
}  // namespace cinder
