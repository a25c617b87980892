/*
 * Opens the fight's windows by keys and checks where the focus stands, what a press does and where
 * Esc leads. Tests load the arena through the shared fixture, bring up a window, then read the
 * result from the focus, the clock's scale, the current scene and the save data. A window left
 * open can stop the clock, so the window table and the popup timing test set the scale back to 1
 * before they load the arena again. One test also walks through the menu scene by taps, to compare
 * its list of moves with the fight's.
 */
#include <functional>
#include <tuple>

#include "game/names/stages.h"
#include "hud_fixture.h"
#include "platform/sprites/text_mesh.h"
#include "support/by_keys.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

// The rows' lambdas get a FightKeys reference inside a test body, which is a class derived from
// this one. C++ does not let a derived class use protected members through a base reference, so
// hero and Part are lifted to public here.
class FightKeys : public ByKeys<HudFixture> {
public:  // for the table's rows
    void Settle() { Step(30); }
    void Escape() {
        Press(key::PauseKey);
        Settle();
    }
    [[nodiscard]] bool ChooseAndSettle(Ref<GameObject> button) {
        if (!Choose(button)) return false;
        Settle();
        return true;
    }
    using HudFixture::hero;
    using HudFixture::Part;
    // The wait ends once the sliding panel's local x has passed -100; Settle then lets the rest of
    // the motion play before the focus is read.
    void Fall() {
        hero->TakeHitFromLeft(10000);
        ASSERT_TRUE(WaitUntil([] { return Require(tag::SlidePanelTag)->LocalPosition().x > -100; }));
        Settle();
    }
    // Both halves matter: a stopped clock alone could belong to another window that halts the
    // game.
    static bool Paused(FightKeys&) { return Time::Scale() == 0 && OptionsPanel::Find()->mainPageActive; }
    // A changed scene is not enough by itself: the saved next scene must also name the menu.
    static bool Left(FightKeys& t) {
        return t.WaitUntil([] { return Scenes::Current() != SceneName("Arena"); }, 2) &&
               SaveApi::LoadOr(save::nextSceneKey, "") == scene::MenuScene.Text();
    }
};

// Each row is opened twice, each time in a freshly loaded arena, because pressing its button and
// leaving by Esc both take the window away. The defeat row presses Retry and expects the old hero
// to be gone, then falls again and expects Esc to lead to the menu.
TEST_F(FightKeys, EveryButtonOfTheFightsWindowsIsReachedAndPressedByKeysAndEscGoesBackOneStep) {
    const struct Row {
        const char* window;
        std::function<void(FightKeys&)> open;                      ///< By keys alone.
        const char* first;                                         ///< Where the focus opens.
        std::vector<std::pair<const char*, const char*>> reached;  ///< Parent and button.
        std::pair<const char*, const char*> pressed;
        std::function<bool(FightKeys&)> done;  ///< What the press did.
        std::function<bool(FightKeys&)> back;  ///< Where Esc goes, a step back.
    } rows[] = {
        {"defeat",
         [](FightKeys& t) { t.Fall(); },
         "Retry",
         {{"Defeat", "Revive"}, {"Defeat", "Menu"}},
         {"Defeat", "Retry"},
         [](FightKeys& t) { return !t.hero; },
         &FightKeys::Left},
        {"pause",
         [](FightKeys& t) { t.Escape(); },
         "Resume",
         {{"OptionsPanel", "Item1"},
          {"OptionsPanel", "Item5"},
          {"OptionsPanel", "Style1"},
          {"OptionsPanel", "ShowHelp"},
          {"OptionsPanel", "Quit"}},
         {"OptionsPanel", "Resume"},
         [](FightKeys&) { return Time::Scale() == 1; },
         [](FightKeys&) { return Time::Scale() == 1; }},
        {"controls",
         [](FightKeys& t) {
             t.Escape();
             ASSERT_TRUE(t.ChooseAndSettle(t.Part("OptionsPanel", "ShowHelp")));
         },
         "Back",
         {},
         {"Help", "Back"},
         &FightKeys::Paused,
         &FightKeys::Paused},
        {"quit",
         [](FightKeys& t) {
             t.Escape();
             ASSERT_TRUE(t.ChooseAndSettle(Require(tag::PauseMenuTag)));
         },
         "Stay",
         {{"QuitDialog", "Leave"}},
         {"QuitDialog", "Leave"},
         &FightKeys::Left,
         &FightKeys::Paused},
    };
    // The pause row must reach Item1 and Item5, so the save holds one of each before the arena
    // loads.
    SaveApi::Save(save::optionValue.Numbered(1), 1);
    SaveApi::Save(save::optionValue.Numbered(5), 1);
    for (const Row& row : rows)
        for (const bool pressing : {true, false}) {
            SCOPED_TRACE(Concat(row.window, pressing ? " pressed" : " left by Esc"));
            Time::SetScale(1);  // a window left open stops the clock
            // Left reads this key, so a value written by an earlier pass must go or it could pass
            // for this one's.
            SaveApi::Delete(save::nextSceneKey);
            Enter();
            row.open(*this);
            ShowFocus();
            ASSERT_TRUE(Focused());
            EXPECT_EQ(Focused()->GetName().Text(), row.first);
            for (const auto& [parent, button] : row.reached) EXPECT_TRUE(Reach(Part(parent, button))) << button;
            if (pressing) {
                ASSERT_TRUE(ChooseAndSettle(Part(row.pressed.first, row.pressed.second)));
                EXPECT_TRUE(row.done(*this));
            } else {
                Escape();
                EXPECT_TRUE(row.back(*this));
            }
        }
}

// Enter presses a focused item as a tap does, so the hint that asks for two taps names Enter too.
TEST_F(FightKeys, AnItemIsUsedByEnterTwiceAsItsHintSaysInBothLanguages) {
    for (const auto& [language, tap, enter] : {std::tuple{"en", "Tap", "Enter"}, std::tuple{"es", "Toca", "Intro"}}) {
        settings.language = language;
        Relaunch();
        SaveApi::Save(save::optionValue.Numbered(1), 1);
        Enter();
        Escape();
        const std::string hint = Part("OptionsPanel", "ItemsHint")->Get<TextMesh>()->Text();
        EXPECT_TRUE(hint.find(tap) != std::string::npos && hint.find(enter) != std::string::npos) << hint;
        // With one item in the bag, choosing it leaves the count at 1 and only the next press
        // takes it to 0.
        ASSERT_TRUE(ChooseAndSettle(Part("OptionsPanel", "Item1")));
        EXPECT_EQ(OptionsPanel::Find()->ItemCount(1), 1) << "the first press chooses";
        Press(key::SelectKey);
        Settle();
        EXPECT_EQ(OptionsPanel::Find()->ItemCount(1), 0) << "the second uses";
    }
}

// All three keys run in one arena, so each pass has to end with the popup closed and the clock
// running before the next popup starts.
TEST_F(FightKeys, TheNewMovePanelClosesOnEnterAndOnEsc) {
    Enter();
    const Ref<StageState> stage = StageState::Find();
    for (const Key key : {key::SelectKey, key::PauseKey, key::AttackKey}) {
        SCOPED_TRACE(key.Text());
        stage->StartRoutine(stage->PopupRoutine(1));
        Wait(1.1f);
        Step(90);
        ASSERT_TRUE(stage->popups.popupOpen);
        Press(key);
        EXPECT_TRUE(WaitUntil([&] { return !stage->popups.popupOpen; }, 3));
        EXPECT_FALSE(OptionsPanel::Find()->mainPageActive) << "one press closes the panel and opens no pause";
        // Its guide, if any, goes by Enter as well.
        for (int presses = 0; Time::Scale() == 0 && presses < 20; ++presses) {
            // Capped at 20 presses, so a clock that stays stopped ends in the failed check below
            // and not in an endless loop.
            Wait(1.5f);
            Press(key::SelectKey);
        }
        EXPECT_EQ(Time::Scale(), 1);
    }
}

// After the arrows come the two ways out of the Controls page, Esc and its Back button. Each must
// return the focus to ShowHelp, the button that opened the page.
TEST_F(FightKeys, ThePauseKeepsEachArrowToItsOwnWindowAndTheControlsPageGivesTheFocusBack) {
    // No items: nothing lies above the style but the other window's buttons, well off to the side.
    Enter();
    Escape();
    ShowFocus();
    ASSERT_TRUE(Reach(Part("OptionsPanel", "Style1")));
    Arrow({0, 1});
    EXPECT_EQ(Focused(), Part("OptionsPanel", "Style1")) << "not up to Controls";
    Arrow({1, 0});
    EXPECT_EQ(Focused(), Part("OptionsPanel", "Resume")) << "into the other window where the focus stood, not to Quit";
    ASSERT_TRUE(ChooseAndSettle(Part("OptionsPanel", "ShowHelp")));
    Escape();
    EXPECT_EQ(Focused(), Part("OptionsPanel", "ShowHelp"));
    ASSERT_TRUE(ChooseAndSettle(Part("OptionsPanel", "ShowHelp")));
    ASSERT_TRUE(ChooseAndSettle(Part("Help", "Back")));
    EXPECT_EQ(Focused(), Part("OptionsPanel", "ShowHelp"));
}

// One table of every move and its key stands on both Controls pages, the map's and the fight's.
TEST_F(FightKeys, BothControlsPagesListEveryMoveWithItsKeyAndFitEveryScreenInBothLanguages) {
    // Joins a row's Key and Use texts, as in "L: Dodge; in the air, dive". The result is plain
    // strings, so the map's list is still there to compare after Enter has loaded the arena.
    const auto listed = [this](Ref<GameObject> list) {
        std::vector<std::string> rows;
        for (GameObject* row : list->Children())
            rows.push_back(
                Concat(TextOf(row->FindChild(ObjectName("Key"))), ": ", TextOf(row->FindChild(ObjectName("Use")))));
        return rows;
    };
    struct Moves {
        const char* language;
        std::vector<std::string> rows;  ///< Some that must be there, among those the map's page lacked.
    };
    OnEveryScreenInEachLanguage<Moves>(
        {{"en",
          {"W + J, S + J: Launcher, heavy blow", "Hold J: Spin (level 3)", "L: Dodge; in the air, dive",
           "K, Space: Jump; again to strike (level 5)"}},
         {"es",
          {"W + J, S + J: Elevar, golpe pesado", "Mantén J: Giro (nivel 3)", "L: Esquivar; en el aire, picado",
           "K, Espacio: Saltar; otra vez, atacar (nivel 5)"}}},
        [&](const Moves& moves) {
            Load("MenuScene");
            for (const char* button : {"OptionsButton", "ControlsButton"}) {
                Wait(1.5f);
                Tap(Require(ObjectName::From(button)));
            }
            Wait(1.5f);
            const std::vector<std::string> onTheMap = listed(Require(ObjectName("Controls/Content/List")));
            ExpectNoSpill("the map's Controls", moves.language, CaptionsThatSpill());

            Enter();
            Escape();
            ASSERT_TRUE(ChooseAndSettle(Part("OptionsPanel", "ShowHelp")));
            const std::vector<std::string> inTheFight = listed(Part("Help", "List"));
            ExpectNoSpill("the fight's Controls", moves.language, CaptionsThatSpill());
            EXPECT_EQ(onTheMap, inTheFight);
            // The two pages could agree and both lack a move, so some rows are also looked up by
            // their exact words.
            for (const std::string& row : moves.rows)
                EXPECT_NE(std::ranges::find(inTheFight, row), inTheFight.end()) << row;
        });
}

// J closes the "New move!" window; a J that went down before it could, as the fight's last blow lands, does not.
TEST_F(FightKeys, AWindowThatWaitsForAPressTakesOnlyAPressThatBeganAfterItCouldTakeIt) {
    // Each call loads the arena anew, so callers must use the stage it returns and not one from an
    // earlier call.
    const auto open = [this] {
        Time::SetScale(1);
        Enter();
        const Ref<StageState> stage = StageState::Find();
        stage->StartRoutine(stage->PopupRoutine(1));
        return stage;
    };
    // False also while the window does not exist yet, so it can be polled from the first step.
    const auto takes = [] {
        const Ref<GameObject> window = Find(ObjectName("PopupPrefabA"));
        return window && window->Get<Focusable>()->TakesFocus();
    };
    open();
    // The first run counts the steps until the window takes the focus, and the later runs time
    // their presses by that count. If it is 40, the second run stops after 39 steps and the key
    // goes down in the 40th.
    int firstStep = 0;
    for (; !takes() && firstStep < 600; ++firstStep) Step();
    ASSERT_TRUE(takes());

    Ref<StageState> stage = open();
    Step(firstStep - 1);
    // Shows that the second run keeps time with the first, so that the press below really is an
    // early one.
    ASSERT_FALSE(takes());
    Press(key::AttackKey);  // down in the very step the window begins to take it
    Step(30);
    EXPECT_TRUE(stage->popups.popupOpen);
    Press(key::AttackKey);
    EXPECT_TRUE(WaitUntil([&] { return !stage->popups.popupOpen; }, 1)) << "the next press closes it";

    // Nor does an Enter that the key focus had no button for.
    stage = open();
    // The press comes at half the count and a full count of steps follows, so the window is well
    // past the moment it could take a press and must still be open.
    Step(firstStep / 2);
    Press(key::SelectKey);
    Step(firstStep);
    EXPECT_TRUE(stage->popups.popupOpen);
}

}  // namespace
}  // namespace cinder
