/*
 * Drives the windows that interrupt a battle, which are the guide, the notices, the pause panel
 * and the defeat panel, and checks what each leaves behind. The time scale runs through it all: an
 * open window holds it at 0, and closing the last one has to bring it back to 1. PopupsTest mostly
 * taps as a player would, on two screen shapes, while NoticeTest sends its messages straight to a
 * notice. Both build on the battle fixture, so a case calls Enter before it uses the stage or the
 * hero.
 */
#include "battle_test.h"
#include "game/hero/player_health.h"
#include "game/hud/guide_popup.h"
#include "game/hud/options_panel.h"
#include "game/input/directional_joystick.h"
#include "game/names/hud.h"
#include "game/widgets/localized_text.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

class PopupsTest : public BattleTest, public testing::WithParamInterface<ScreenShape> {
protected:
    PopupsTest() {
        // The parameter is already set when the test library builds the fixture, so the shape can
        // be chosen here, before the relaunch that starts the game on it.
        settings.screen = GetParam();
        Relaunch();
    }

    // Null when no guide is up, which TapThrough relies on for notices that lead to none.
    static Ref<ActionEffectAnimator> Guide() {
        const auto guides = FindAll<ActionEffectAnimator>();
        return guides.empty() ? nullptr : guides.front();
    }

    // The clock alone would not do: a window that sets time going but leaves the stick or this
    // camera off has not given the game back. The scene has to hold both objects, as neither is
    // checked for null.
    static bool GameRuns() {
        return Time::Scale() == 1 && FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled &&
               FindWithTag<Camera>(tag::UiAnimationTag)->IsEnabled();
    }

    /// Taps through whatever has stopped the game, and gives the guide's steps that came up.
    std::vector<int> TapThrough() {
        // Stays empty if the game isn't stopped or no guide comes up. A tap that failed to move
        // the guide on would show as the same number twice.
        std::vector<int> steps;
        // The limit of 20 makes a window that never closes fail the check below instead of hanging
        // the test; the longest section has nine pages.
        for (int taps = 0; Time::Scale() == 0 && taps < 20; ++taps) {
            // Outlasts the second that a page waits before it takes a tap.
            Step(90);
            if (Guide()) steps.push_back(Guide()->Step());
            // The end card is left by its own button; before it, a tap at a bare point of the
            // screen is enough.
            if (Guide() && Guide()->endCardShown)
                Tap(Named("Card/Finish"));
            else
                Tap({200, 400});
        }
        EXPECT_TRUE(GameRuns());
        return steps;
    }

    void TapAndSettle(std::string_view path) {
        Tap(Named(path));
        Step(20);
    }
};

TEST_P(PopupsTest, EveryGuideSectionCanBeTappedThrough) {
    // The steps at which each section stands when a tap comes, in order. Numbers left out, such as
    // 2, 4 and 6, are never the current step at a tap.
    const std::vector<int> sections[] = {{1, 3, 5, 7, 10, 11, 12, 13, 16},
                                         {17, 19, 20, 25, 26, 28, 30},
                                         {31, 32, 33, 34},
                                         {41, 42},
                                         {45, 46, 47, 48},
                                         {50, 51, 52},
                                         {53, 54},
                                         {55, 56}};
    Enter();
    for (int page = 1; page <= 8; ++page) {
        // All eight sections open in the same battle, so each has to clear away enough for the
        // next.
        stage->OpenTutorialPage(page);
        EXPECT_EQ(TapThrough(), sections[page - 1]);
    }
}

TEST_P(PopupsTest, AGuideOverAHudShortOfAControlStopsAsItOpensNotAtThePageThatPointsThere) {
    Enter();
    Require(object::GuideTargetNameD)->SetActive(false);
    stage->OpenTutorialPage(1);
    EXPECT_EQ(TakeErrors("GuideTargetNameD"), 1);
    // Only the count of errors that name the missing control matters; the rest are dropped.
    engine->Errors().clear();
}

TEST_P(PopupsTest, TheGuidesFirstSlowedStepSpansTheRealTimeSinceLaunchThenItWaitsASecondAndCanBeReplayed) {
    Enter();
    // Puts the real time since launch well above the one second that a page waits, so that a
    // single step can cover the wait.
    Wait(5);
    stage->OpenTutorialPage(2);
    // Read before the step, so the clip's time can only be equal or greater.
    const float sinceLaunch = Time::Real();
    Step(1);
    EXPECT_TRUE(Guide()->waitingForInput) << "its first step counts all the real time since launch";
    const auto ring = Guide()->Object()->FindDescendant(ObjectName{"Ring"})->Get<Animation>();
    EXPECT_GE(ring->State(clip::AmbientClipC).time, sinceLaunch) << "and so do its clips";
    Press(key::AttackKey);
    EXPECT_EQ(Guide()->Step(), 19);
    // Fifty steps fall short of a second, and the twenty after them go past it.
    Step(50);
    EXPECT_FALSE(Guide()->waitingForInput) << "later steps wait their real second";
    Step(20);
    Press(key::AttackKey);
    EXPECT_EQ(Guide()->Step(), 20);
    while (Guide()->Step() != 30) Press(key::AttackKey);
    Step(100);
    TapAndSettle("Card/Replay");
    // The replay brings the second section's seven pages again: 17, 19, 20, 25, 26, 28 and 30.
    EXPECT_EQ(TapThrough().size(), 7u);
}

TEST_P(PopupsTest, APageShownByNumberWaitsForItsReadingOnlyIfItOpensASection) {
    Enter();
    stage->OpenTutorialPage(1);
    Step(70);
    const Ref<ActionEffectAnimator> guide = Guide();
    ASSERT_TRUE(guide->waitingForInput);
    // Page 5 lies inside the first section, while 17 opens the second, so only 17 starts a new
    // wait.
    guide->Object()->Send(msg::ShowGuideStep, 5);
    EXPECT_TRUE(guide->waitingForInput) << "a later page leaves the wait as it stands";
    guide->Object()->Send(msg::ShowGuideStep, 17);
    EXPECT_FALSE(guide->waitingForInput) << "the first page of a section is read first";
    Step(70);
    EXPECT_TRUE(guide->waitingForInput);
}

TEST_P(PopupsTest, APageThatCannotPlaceItsPointerKeepsOnlyWhatItChangedBeforePointing) {
    Enter();
    stage->OpenTutorialPage(2);
    const Ref<ActionEffectAnimator> guide = Guide();
    const auto child = [&](const char* name) { return guide->Object()->FindChild(ObjectName::From(name)); };
    // (the page shown first, the page that points, a part of the guide, whether it goes away before the pointer)
    const std::tuple<int, int, const char*, bool> cases[] = {{24, 28, "Marker", false}, {45, 48, "IconPanel", true}};
    for (const auto& [before, page, part, movesFirst] : cases) {
        SCOPED_TRACE(page);
        guide->Object()->Send(msg::ShowGuideStep, before);
        // The pointer can't be placed without the ring. Both rounds share one guide, so in the
        // second the ring is already gone.
        if (child("Ring")) child("Ring")->Destroy();
        Step();
        // The guide's clips miss the ring from here on, and say so.
        engine->Errors().clear();
        const float x = child(part)->LocalPosition().x;
        // The page moves a part out of the way to -7; one that stood there already couldn't show
        // whether it had moved.
        ASSERT_NE(x, -7.f);
        guide->Object()->Send(msg::ShowGuideStep, page);
        EXPECT_EQ(TakeErrors("ActionEffectAnimator"), 1);
        // Page 28 fails at its pointer before it moves the marker, which keeps its x. Page 48
        // moves the icon panel first, and that stays done after the failure.
        EXPECT_EQ(child(part)->LocalPosition().x, movesFirst ? -7.f : x);
        engine->Errors().clear();
    }
}

TEST_P(PopupsTest, EveryNoticeCanBeTappedAwayAndLeadsToItsGuide) {
    // By notice number less one: notices 1 to 3 lead to no guide, 4 to step 45, 5 to step 41 and 6
    // to step 50, each the first page of a section.
    const int firstGuideStep[] = {0, 0, 0, 45, 41, 50};
    Enter();
    for (int number = 1; number <= 6; ++number) {
        stage->StartRoutine(stage->PopupRoutine(number));
        Wait(1.1f);
        ASSERT_EQ(Time::Scale(), 0);
        // Closes the notice as well as its guide. Taps at the notice add no number, so the first
        // one here is where the guide began.
        const std::vector<int> steps = TapThrough();
        EXPECT_EQ(steps.empty() ? 0 : steps.front(), firstGuideStep[number - 1]);
        EXPECT_FALSE(stage->popups.popupOpen);
    }

    // This message leads to the seventh section, pages 53 and 54, and award 27 is looked for once
    // the game has run on a little.
    stage->Send(msg::ValueSelectedMessage, 5);
    Wait(0.4f);
    EXPECT_EQ(TapThrough(), (std::vector{53, 54}));
    Wait(0.4f);
    EXPECT_TRUE(StageState::HasAward(27));
}

TEST_P(PopupsTest, ANoticeGivesBackTheControlsOnlyIfTheyWereOutAsItCame) {
    // (controls out before, notices coming together)
    for (const auto& [out, notices] : {std::pair(true, 1), {false, 1}, {true, 2}, {false, 2}}) {
        SCOPED_TRACE(Concat(out, " ", notices));
        Enter();
        stage->Send(out ? msg::ShowControlsMessage : msg::HideControlsMessage);
        // With two notices together, the state to give back is the one before the first, not the
        // one that it leaves for the second.
        for (int number = 1; number <= notices; ++number) stage->StartRoutine(stage->PopupRoutine(number));
        Wait(1.1f);
        ASSERT_EQ(Time::Scale(), 0);
        // TapThrough won't serve here, as it expects the stick to be enabled at the end, which is
        // wrong where the controls were away.
        for (int taps = 0; Time::Scale() == 0 && taps < 5; ++taps) {
            Step(90);
            Tap({200, 400});
        }
        Step();
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_EQ(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled, out);
    }
}

TEST_P(PopupsTest, AnAwardThatEndsAsANoticeOpensLeavesItOnScreen) {
    Enter();
    // Five leads one step apart, so that the award's end falls on different sides of the notice's
    // opening. With the 65 steps below, the award has had 303 to 307 steps before the tapping
    // starts.
    for (int lead = 238; lead <= 242; ++lead) {
        stage->ShowAward(1);
        Step(lead);
        stage->StartRoutine(stage->PopupRoutine(1));
        Step(65);
        TapThrough();
    }
}

TEST_P(PopupsTest, AnItemIsChosenThenUsedAndActsOnceTheGameRunsAgain) {
    const SaveKey tea = save::optionValue.Numbered(1);
    SaveApi::Save(tea, 2);
    Enter();
    // A reference, so the checks below read the hero's health as it is then.
    auto& health = hero->Get<PlayerHealth>()->health;
    health = 1;
    TapAndSettle("Actions/Pause");
    ASSERT_EQ(Time::Scale(), 0);
    // The case stocks only item 1, so a tap at item 2 leaves nothing selected.
    TapAndSettle("Pack/Item2");
    EXPECT_EQ(OptionsPanel::Find()->selectedItem, 0);
    TapAndSettle("Pack/Item1");
    EXPECT_EQ(Named("Detail/Title")->Get<TextMesh>()->Text(), "Healing tea");
    // A second tap at the selected item uses it. The count falls from 2 to 1 at once, but the
    // health has to wait until the game runs, so this tap is not followed by settling steps.
    Tap(Named("Pack/Item1"));
    EXPECT_EQ(SaveApi::Load<int>(tea), 1);
    EXPECT_EQ(health, 1);
    Step(15);
    EXPECT_TRUE(GameRuns());
    EXPECT_GT(health, 1);

    // One left and nine gained would make ten; the stock stops at five.
    for (int i = 0; i < 9; ++i) OptionsPanel::Find()->GainItem(1);
    EXPECT_EQ(SaveApi::Load<int>(tea), 5);
}

TEST_P(PopupsTest, EveryPageOfThePausePanelLeadsBackToTheGame) {
    SaveApi::Save(save::unlockTier, 2);
    Enter();
    // The order is a route: Help/Back can be tapped only once ShowHelp has opened its page, and
    // Window/Stay only after Quit.
    for (auto button :
         {"Actions/Pause", "Pack/Style2", "Pack/Style3", "Menu/ShowHelp", "Help/Back", "Menu/Quit", "Window/Stay"}) {
        TapAndSettle(button);
        EXPECT_EQ(Time::Scale(), 0) << button;
    }
    TapAndSettle("Menu/Resume");
    EXPECT_TRUE(GameRuns());
    // What the style buttons picked early in the route has to outlast the help, the question about
    // quitting and the return.
    EXPECT_EQ(stage->selectedSpecial, SpecialMove::B);
}

TEST_P(PopupsTest, TheDefeatPanelRetriesOrLeaves) {
    // An empty scene is enough, as only the name of the scene arrived at is checked.
    AddContent("scenes", "MenuScene: {}");
    for (auto [button, scene] : {std::pair{"Window/Retry", "Arena"}, {"Window/Menu", "MenuScene"}}) {
        Enter();
        stage->Send(msg::FlashDoneMessage);
        Wait(1);
        Tap(Named(button));
        Wait(1);
        // A retry ends in a scene of the same name, so only the old stage's being gone shows that
        // it was loaded again.
        EXPECT_FALSE(stage);
        EXPECT_EQ(Scenes::Current().Text(), scene);
    }
}

using NoticeTest = BattleTest;

TEST_F(NoticeTest, TheLowestNoticeShownGivesThePageAndTheConfirmAndAGrandOneWakesOnlyItself) {
    Enter();
    stage->popups.OpenPopup();
    const Ref<GameObject> popup = Named("PopupPrefabA");
    const auto part = [&](const char* path) {
        return popup->FindChild(ObjectName::From(Concat("Content/Pixels/", path)));
    };
    const Ref<GameObject> ribbon = part("Ribbon"), label = part("Ribbon/Label"), picture = part("Storm/Picture");
    // Parts that the scene keeps hidden, inside the ribbon and a grand notice.
    label->SetActive(false);
    picture->SetActive(false);
    popup->Send(msg::InfoPageMessage, 5);
    EXPECT_TRUE(ribbon->IsActive());
    EXPECT_TRUE(part("Storm")->IsActive());
    EXPECT_FALSE(label->IsActive());
    EXPECT_FALSE(picture->IsActive());
    // The lower number takes over from 5: the ribbon goes, the text turns to page 2, and
    // confirming follows notice 2, where 5 would have opened the guide at step 41.
    popup->Send(msg::InfoPageMessage, 2);
    EXPECT_FALSE(ribbon->IsActive());
    Step(20);
    EXPECT_EQ(Named("Content/Pixels/Text")->Get<LocalizedPagedText>()->shownKey, 2);
    popup->Send(msg::ConfirmNotice);
    Step();
    EXPECT_EQ(Time::Scale(), 1) << "notice 2 leads to no guide";
    EXPECT_EQ(Active("ActionEffectAnimator"), 0);
}

TEST_F(NoticeTest, ARecruitOpensTheGuideUntilItsHintIsSetAndIsAlwaysRecorded) {
    // The first hero recruited is no such hint.
    for (const auto& [setKey, guided] : {std::pair{save::HeroUnlockFlag(1), true}, {save::HintFlag(0), false}}) {
        SCOPED_TRACE(setKey.Text());
        Relaunch();
        SaveApi::Save(setKey, 1);
        Enter();
        stage->popups.OpenPopup();
        const Ref<GameObject> popup = Named("PopupPrefabA");
        popup->Send(msg::CollectibleMessage, 12);
        EXPECT_EQ(Named("Content/Pixels/Recruit/Picture")->Get<Sprite>()->GetSprite(), sprite::HeroIcon.Numbered(12));
        Step(70);
        popup->Send(msg::ConfirmNotice);
        Step();
        // Where the guide follows, it keeps the clock stopped as the notice closes; otherwise the
        // battle runs on.
        EXPECT_EQ(Time::Scale(), guided ? 0 : 1);
        EXPECT_EQ(Active("ActionEffectAnimator"), guided ? 1 : 0);
        EXPECT_EQ(AudioController::IsPlaying(sound::NoticeSoundA), guided);
        EXPECT_EQ(SaveApi::LoadOr(save::HeroUnlockFlag(12), 0), 1);
    }
}

TEST_F(NoticeTest, ANoticeCountsTheLastSlowedStepAtFullSpeedAndFadesItsPromptPastOpaque) {
    Enter();
    stage->popups.OpenPopup();
    Time::SetScale(1);
    Step(30);
    EXPECT_EQ(Active("UnscaledSpriteEffect"), 0) << "no slowed step yet, so no time has passed";
    Time::SetScale(0);
    // This one stopped step gives the notice a length of time to count, and it goes on counting
    // that length at each of the full-speed steps below.
    Step();
    Time::SetScale(1);
    Step(9);
    EXPECT_EQ(Active("UnscaledSpriteEffect"), 40);
    Step(50);
    const Ref<TextMesh> prompt = Named("Content/Pixels/Prompt")->Get<TextMesh>();
    // Set just short of opaque, so that a single step of the fade carries it over 1 and shows that
    // nothing holds it there.
    prompt->color.a = 0.99f;
    Step();
    EXPECT_GT(prompt->color.a, 1);
}

TEST_F(NoticeTest, ANoticeOutsideABattleFailsAsItWakes) {
    // No battle has been entered, so the notice finds no stage by its tag, and the error names
    // that tag.
    Make("extends: PopupPrefabA");
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
    engine->Errors().clear();
}

INSTANTIATE_TEST_SUITE_P(, PopupsTest, testing::Values(ScreenShape::Wide, ScreenShape::Tablet));

}  // namespace
}  // namespace cinder
