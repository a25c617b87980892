#include <functional>
#include <tuple>

#include "game/menus/page_slider.h"
#include "menu_test.h"
#include "platform/sprites/text_mesh.h"
#include "support/by_keys.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

class MenuKeys : public ByKeys<MenuTest> {
protected:
    [[nodiscard]] bool ChooseAndSettle(std::string_view path) {
        if (!Choose(Named(path))) return false;
        Settle();
        return true;
    }
    void Escape() {
        Press(key::PauseKey);
        Settle();
    }
    /// The steps a held arrow makes, counted in the game's fixed steps from the press.
    std::vector<int> StepsOfAHeldArrow(Vector2 way, float seconds, const std::function<int()>& where) {
        std::vector<int> steps;
        int last = where();
        Feed().SetAxis(key::HorizontalAxis, way.x);
        Feed().SetAxis(key::VerticalAxis, way.y);
        for (int step = 1; step <= int(seconds * kStepsPerSecond); ++step) {
            Step();
            if (const int now = where(); now != last) steps.push_back(step), last = now;
        }
        Feed().SetAxis(key::HorizontalAxis, 0);
        Feed().SetAxis(key::VerticalAxis, 0);
        Step();
        return steps;
    }
};

TEST_F(MenuKeys, EveryButtonOfEveryPanelIsReachedAndPressedByKeysAndEscGoesBackOneStep) {
    const struct Row {
        std::vector<std::string_view> opens;  ///< Chosen in turn from the map.
        MenuPanel panel;
        std::vector<std::string_view> reached;  ///< Besides the panel's Back.
        std::string_view pressed;
        std::vector<std::string_view> after;  ///< Reached once it is pressed.
        std::function<bool()> done;           ///< What the press did, once the map is back.
        int escapes;                          ///< From there to the map, one step a press.
    } rows[] = {
        {{"HeroButton"},
         MenuPanel::HeroStatus,
         {"HeroStatus/Reset", "Strength/Plus", "Health/Plus", "Skill/Plus", "Luck/Plus", "Hero0"},
         "Strength/Plus",
         {"Strength/Minus"},
         [] { return Saved(save::statPoints) == 1; },
         1},
        {{"HeroButton", "HeroStatus/Reset"},
         MenuPanel::HeroStatus,
         {"HeroPrompt/Content/Cancel", "HeroPrompt/Content/Accept"},
         "HeroPrompt/Content/Accept",
         {},
         [] { return Saved(save::heroRecordValue) == 0; },
         1},
        {{"ShopButton"},
         MenuPanel::Shop,
         {"Upgrades/Reset", "Upgrades/Body/Previous", "Upgrades/Body/Next", "Upgrades/Body/Button"},
         "Upgrades/Body/Button",
         {},
         [] { return Saved(save::UpgradeLevel(13)) == 1; },
         1},
        {{"ShopButton", "Upgrades/Reset"},
         MenuPanel::Shop,
         {"ShopPrompt/Content/Cancel"},
         "ShopPrompt/Content/Cancel",
         {"Upgrades/Back"},
         [] { return Saved(save::UpgradeLevel(13)) == 0; },
         1},
        {{"BladesButton"},
         MenuPanel::Costumes,
         {"Costumes/Body/Previous", "Costumes/Body/Next"},
         "Costumes/Body/Next",
         {"Costumes/Body/Next"},
         {},
         1},
        // With every blade there, the one the arrow brings is equipped.
        {{"BladesButton", "Costumes/Body/Next"},
         MenuPanel::Costumes,
         {},
         "Costumes/Body/Button",
         {},
         [] { return Saved(save::selectedCostume) != 1; },
         1},
        {{"AwardsButton"},
         MenuPanel::Achievements,
         {"Achievements/Next"},
         "Achievements/Next",
         {"Achievements/Previous"},
         {},
         1},
        {{"OptionsButton"},
         MenuPanel::Options,
         {"MusicSwitch", "SoundSwitch", "ControlsButton", "ServiceButton"},
         "SoundSwitch",
         {"MusicSwitch"},
         [] { return Saved(save::soundEnabled) == 0; },
         1},
        {{"OptionsButton", "ControlsButton"}, MenuPanel::Options, {}, "Controls/Back", {}, {}, 0},
        {{"Chapter1"}, MenuPanel::StageSelect, {"StartStage"}, "StageSelect/Back", {}, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.opens.back());
        SaveApi::Save(save::heroRecordValue, 300);
        SaveApi::Save(save::statPoints, 2);
        SaveApi::Save(save::UpgradeLevel(13), 0);
        SaveApi::Save(save::soundEnabled, 1);
        for (int blade = 1; blade <= 45; ++blade) SaveApi::Save(save::CostumeUnlock(blade), 1);
        SaveApi::Save(save::selectedCostume, 1);
        Visit();
        for (const std::string_view opener : row.opens) ASSERT_TRUE(ChooseAndSettle(opener)) << opener;
        ASSERT_TRUE(flow->IsOpen(row.panel));
        for (const std::string_view button : row.reached) EXPECT_TRUE(Reach(Named(button))) << button;
        ASSERT_TRUE(ChooseAndSettle(row.pressed)) << row.pressed;
        for (const std::string_view button : row.after) EXPECT_TRUE(Reach(Named(button))) << button;
        // Esc steps back to what opened the panel, where the focus stood before.
        for (int escape = 0; escape < row.escapes; ++escape) {
            EXPECT_FALSE(flow->mainMenuIdle) << escape;
            Escape();
        }
        EXPECT_TRUE(flow->mainMenuIdle);
        EXPECT_EQ(Focused(), Named(row.opens.front()));
        if (row.done) {
            EXPECT_TRUE(row.done()) << row.pressed;
        }
    }
}

TEST_F(MenuKeys, EscFromTheControlsGoesBackToTheOptionsAndThenToTheMap) {
    Visit();
    ASSERT_TRUE(ChooseAndSettle("OptionsButton"));
    ASSERT_TRUE(ChooseAndSettle("ControlsButton"));
    for (const std::string_view back : {"Controls/Back", "Options/Back"}) {
        ASSERT_TRUE(OnScreen(back));
        Escape();
        EXPECT_FALSE(OnScreen(back));
    }
    EXPECT_TRUE(flow->mainMenuIdle);
    ASSERT_TRUE(ChooseAndSettle("OptionsButton"));
    ASSERT_TRUE(ChooseAndSettle("ControlsButton"));
    ASSERT_TRUE(ChooseAndSettle("Controls/Back"));
    EXPECT_TRUE(flow->mainMenuIdle) << "its Back, pressed, closes the options whole";
    EXPECT_FALSE(OnScreen("Options/Back"));
}

TEST_F(MenuKeys, TheFocusShowsOnlyOnceAKeyIsUsedAndATouchHidesIt) {
    Visit();
    EXPECT_FALSE(Focused());
    Arrow({0, 1});
    const Ref<GameObject> shown = Focused();
    EXPECT_EQ(shown, Named("Chapter1")) << "the first key shows the focus on the lantern in the middle, and no more";
    Tap(PixelOf(Named("Chapter1")) + Vector2{300, 200});
    Step(2);
    EXPECT_FALSE(Focused());
    // Enter with no focus shown presses the button it would show on.
    Press(key::SelectKey);
    Settle();
    EXPECT_TRUE(flow->IsOpen(MenuPanel::StageSelect));
    EXPECT_EQ(Focused(), Named("StartStage")) << "the stage panel opens on Play!";
    Press(key::SelectKey);
    EXPECT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 2));
    EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), "1");
}

TEST_F(MenuKeys, TheMapFollowsTheFocusToALanternOffTheScreen) {
    SaveApi::Save(save::stageProgress, 30);
    Visit();
    const Ref<GameObject> far = Named("Chapter8");
    ASSERT_FALSE(OnScreen("Chapter8"));
    ASSERT_TRUE(Reach(far));
    Wait(1.5f);
    EXPECT_TRUE(OnScreen("Chapter8"));
    ASSERT_TRUE(ChooseAndSettle("Chapter8"));
    EXPECT_TRUE(flow->IsOpen(MenuPanel::StageSelect));
}

// The arrows move along the map as a drag does, so its hint names them beside the drag.
TEST_F(MenuKeys, TheMapsHintNamesTheArrowsBesideTheDragInBothLanguages) {
    for (const auto& [language, drag, arrows] :
         {std::tuple{"en", "Drag", "arrows"}, std::tuple{"es", "Arrastra", "flechas"}}) {
        settings.language = language;
        Relaunch();
        Visit();
        const std::string hint = Named("Top/Hint/Words")->Get<TextMesh>()->Text();
        EXPECT_TRUE(hint.find(drag) != std::string::npos && hint.find(arrows) != std::string::npos) << hint;
    }
}

TEST_F(MenuKeys, AHeldArrowStepsAtOnceThenAfterAPauseTenTimesASecondOnTheDockAndThroughACarousel) {
    SaveApi::Save(save::heroRecordValue, 0);
    Visit();
    ASSERT_TRUE(Reach(Named("HeroButton")));
    const std::vector<Ref<GameObject>> dock{Named("HeroButton"), Named("ShopButton"), Named("BladesButton"),
                                            Named("AwardsButton"), Named("OptionsButton")};
    const auto onDock = [&] { return int(std::ranges::find(dock, Focused()) - dock.begin()); };
    // The first step as the key goes down, the next 27 steps (0.45 s) later, then one every 6 (0.1 s).
    EXPECT_EQ(StepsOfAHeldArrow({1, 0}, 1.6f, onDock), (std::vector<int>{1, 28, 34, 40}));
    EXPECT_EQ(Focused(), Named("OptionsButton"));
    EXPECT_EQ(StepsOfAHeldArrow({-1, 0}, 0.4f, onDock), (std::vector<int>{1})) << "let go before the pause";

    // On a strip's arrow, the arrow its way turns the strip, and held it runs through the cards.
    ASSERT_TRUE(ChooseAndSettle("ShopButton"));
    ASSERT_TRUE(Reach(Named("Upgrades/Body/Button")));
    const Ref<PageSlider> strip = Named("Upgrades/Body/Strip")->Get<PageSlider>();
    const int first = strip->Page();
    const std::vector<int> steps =
        StepsOfAHeldArrow({1, 0}, 1, [&] { return strip->Page() * 100 + (Focused() == Named("Upgrades/Body/Next")); });
    EXPECT_EQ(steps, (std::vector<int>{1, 28, 34, 40, 46, 52, 58}));
    EXPECT_EQ(strip->Page(), first + 6);
    EXPECT_EQ(Focused(), Named("Upgrades/Body/Next"));
}

TEST_F(MenuKeys, EachArrowGoesToTheNearestButtonThatLiesThatWayOnEveryScreen) {
    const struct Row {
        int open;  ///< Stages open.
        const char* from;
        Vector2 way;
        const char* to;
        const char* chosen = nullptr;  ///< The stage chosen first; the latest open is, as the panel opens.
    } rows[] = {
        {1, "StartStage", {0, 1}, "1"},  // not over the lanterns to Back
        {2, "StartStage", {0, 1}, "2"},
        {2, "1", {0, -1}, "StartStage"},  // not up to Back
        {2, "StageSelect/Back", {1, 0}, "1"},
        {2, "1", {1, 0}, "2"},
        {2, "2", {-1, 0}, "1"},
        {2, "StartStage", {0, 1}, "1", "1"},  // to the chosen lantern, not the last open one
        {2, "2", {1, 0}, "2"},
        {3, "3", {1, 0}, "3"},
        {3, "1", {-1, 0}, "1"},  // along the row
    };
    for (const ScreenShape shape : kEveryScreenShape)
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << int(shape) << ": " << row.open << " open, from " << row.from);
            settings.screen = shape;
            Relaunch();
            SaveApi::Save(save::stageProgress, row.open);
            Visit();
            ASSERT_TRUE(ChooseAndSettle("Chapter1"));
            const auto button = [this](std::string_view name) {
                const Ref<GameObject> row = Named("Page1/Row");
                return name.size() == 1 ? row->Children()[std::size_t(name[0] - '1')] : Named(name).Pointer();
            };
            if (row.chosen) {
                ASSERT_TRUE(Choose(button(row.chosen)));
                Settle();
            }
            ASSERT_TRUE(Reach(button(row.from)));
            Arrow(row.way);
            EXPECT_EQ(Focused(), button(row.to));
        }
}

TEST_F(MenuKeys, KeysPressedWhileAPanelComesInGoToItOnceItIsThere) {
    SaveApi::Save(save::stageProgress, 2);
    Visit();
    ASSERT_TRUE(Reach(Named("Chapter1")));
    Press(key::SelectKey);
    // Left, Left to the first stage, Enter on it, Right, Down to Play!, all within the panel's first second.
    for (const Vector2 way : {Vector2{-1, 0}, Vector2{-1, 0}, Vector2{}, Vector2{1, 0}, Vector2{0, -1}}) {
        Step(4);
        if (way == Vector2{})
            Press(key::SelectKey);
        else
            Arrow(way);
    }
    Settle();
    EXPECT_EQ(Focused(), Named("StartStage"));
    EXPECT_EQ(Play(), "1") << "the first stage was chosen";
}

TEST_F(MenuKeys, APanelOpensOnItsLeadElseOnItsFirstButtonInReadingOrder) {
    SaveApi::Save(save::heroRecordValue, 0);
    // A panel of cards opens on the chosen card's button, whether it can sell it (no points) or not (equipped).
    for (const auto& [opener, first] : {std::pair{"Chapter1", "StartStage"},
                                        {"OptionsButton", "MusicSwitch"},
                                        {"ShopButton", "Upgrades/Body/Button"},
                                        {"BladesButton", "Costumes/Body/Button"}}) {
        Visit();
        ASSERT_TRUE(ChooseAndSettle(opener));
        EXPECT_EQ(Focused(), Named(first)) << opener;
    }
    // It stays there as the strip turns to a card it can sell.
    SaveApi::Save(save::statPoints, 2);
    SaveApi::Save(save::heroRecordValue, 300);
    Visit();
    ASSERT_TRUE(ChooseAndSettle("ShopButton"));
    for (const Vector2 way : {Vector2{1, 0}, Vector2{-1, 0}}) {
        ASSERT_TRUE(Reach(Named(way.x > 0 ? "Upgrades/Body/Next" : "Upgrades/Body/Previous")));
        Arrow(way);
    }
    ASSERT_TRUE(Reach(Named("Upgrades/Body/Button")));
    Press(key::SelectKey);
    Settle();
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1) << "the card it opened on, bought by Enter";
}

}  // namespace
}  // namespace cinder
