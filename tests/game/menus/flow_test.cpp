/*
 * Plays the title and the menu as a user would and checks what can be seen from outside: the
 * scene, positions, colours, sounds and saved values. A typical test writes saves and device
 * settings, relaunches, visits the menu or loads a scene of its own, feeds taps, drags, keys or
 * messages, and lets game time pass before it looks. The shared state is the fixture's settings,
 * the save and the flow controller, whose idle flag and open panel tell whether the map or a panel
 * takes input. Changed settings are followed by a relaunch before a scene is loaded, while saves
 * outlast a relaunch, so rows that share a test inherit what earlier rows saved. Many waits are
 * cut close to the durations they prove, so a changed fade or delay moves the result of the test
 * that brackets it.
 */
#include "game/menus/gesture_camera.h"
#include "game/menus/map_buttons.h"
#include "game/menus/page_slider.h"
#include "game/names/menus.h"
#include "game/names/panels.h"
#include "game/names/save_keys.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "menu_test.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/camera.h"
#include "platform/services/social.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using MenuFlowTest = MenuTest;

// Progress 0 is the row that writes no save, and it has to run first: a value saved by a later row
// would outlast the relaunch and reach it. Both 0 and 1 lead to stage 1, and 2 leads to the menu.
TEST_F(MenuFlowTest, TheTitleWaitsForItsIntroThenGoesOnByTheProgress) {
    for (const auto& [progress, byKey, next] : {std::tuple{0, false, "1"}, {1, true, "1"}, {2, false, "MenuScene"}}) {
        Relaunch();
        if (progress > 0) SaveApi::Save(save::stageProgress, progress);
        Load("TitleScene");
        Wait(2);
        // This tap lands while the intro still runs and has to be lost. Six seconds later the
        // title is still there, so the tap was not kept for later either.
        Tap(Vector2{30, 30});
        Wait(6);
        ASSERT_EQ(Scenes::Current(), scene::TitleScene);
        // The same way out is tried by touch and by key. A row allows two seconds for the scene to
        // change.
        byKey ? Press(key::SelectKey) : Tap(Vector2{30, 30});
        EXPECT_TRUE(WaitUntil([&] { return Scenes::Current().Text() == next; }, 2)) << progress;
    }
}

TEST_F(MenuFlowTest, AStartPressedAsThePromptFadesInStillSeesItPulseBeforeTheTitleGoes) {
    Load("TitleScene");
    const Ref<TextMesh> prompt = Named("Title/Prompt")->Get<TextMesh>();
    ASSERT_TRUE(WaitUntil([&] { return prompt->color.a > 0; }, 10));
    // The press comes on the first step that shows any of the prompt, so the fade-in has barely
    // begun and its wait is still pending.
    Press(key::SelectKey);
    Wait(0.35f);
    EXPECT_EQ(prompt->color.a, 0) << "the press fades it out";
    // The fade-in's wait ends 0.7 s after it began, and the pulse starts from full, inside the 0.9 s exit.
    Wait(0.4f);
    // By now 0.35 + 0.4 = 0.75 seconds have passed since the press. That is after the 0.7 at which
    // the pulse begins and before the 0.9 at which the scene leaves, so a longer or shorter wait
    // would miss the window.
    EXPECT_EQ(Scenes::Current(), scene::TitleScene);
    EXPECT_GT(prompt->color.a, 0.5f);
}

// Screen modes 1 and 2 name a class of their own and beat the scene's default: 1 gives a phone
// although the scene says tablet, 2 a tablet although it says phone. Mode 7 names none, so there
// the scene's default decides, once each way.
TEST_F(MenuFlowTest, AnUnlistedDeviceTakesTheClassTheScreenModeNamesElseTheScenesOwn) {
    const struct {
        int screenMode;
        const char* ownDefault;
        bool tablet;
    } rows[] = {{7, "DeviceClassTablet", true},
                {1, "DeviceClassTablet", false},
                {2, "DeviceClassPhoneWide", true},
                {7, "DeviceClassPhoneNotch", false}};
    for (const auto& [screenMode, ownDefault, tablet] : rows) {
        SCOPED_TRACE(Concat(screenMode, " ", ownDefault));
        // The generation has to be set before the relaunch, and the scene with its two fields has
        // to be added before it is loaded.
        settings.deviceGeneration = 50;
        Relaunch();
        AddContent("scenes",
                   Concat("Unlisted:\n  extends: TitleScene\n  children:\n    Title: {TitleScreen: {screenMode: ",
                          screenMode, ", defaultDeviceClass: ", ownDefault, "}}\n"));
        Load("Unlisted");
        // The class is read from its effect on the logo, which is scaled to 0.785 on a tablet and
        // left at 1 on a phone.
        EXPECT_EQ(Named("Title/Logo")->LocalScale(), tablet ? kOne * 0.785f : kOne);
    }
}

TEST_F(MenuFlowTest, TheTitleGlowIsLeftAsItStandsUntilTheIntroClearsIt) {
    Load("TitleScene");
    const Ref<Sprite> glow = Named("Title/Warmth")->Get<Sprite>();
    EXPECT_EQ(glow->color.a, 0);
    // A glow that shows from the start stays through the splash; the intro's first step clears it.
    glow->color.a = 1;
    // The two waits bracket the clearing step: at 1.5 seconds the glow still has the alpha set
    // here, and at 2.1 seconds it is 0.
    Wait(1.5f);
    EXPECT_EQ(glow->color.a, 1);
    Wait(0.6f);
    EXPECT_EQ(glow->color.a, 0);
}

// Both switches are saved as off, yet after the title's first steps the music's master volume is 1
// and the sounds are not muted. The title does not apply the saved values itself.
TEST_F(MenuFlowTest, TheTitleLeavesTheSavedAudioSwitchesToTheMenu) {
    SaveApi::Save(save::musicEnabled, 0);
    SaveApi::Save(save::soundEnabled, 0);
    Load("TitleScene");
    Step(2);
    EXPECT_EQ(Require<AudioController>(tag::MusicControllerTag)->MasterVolume(), 1);
    EXPECT_FALSE(Require<AudioController>(tag::AudioControllerTag)->IsMuted());
}

TEST_F(MenuFlowTest, TheFirstFadeOfTheFlashIsLeftWhereItsTweenStopped) {
    Load("TitleScene");
    const Ref<Sprite> vista = Named("Title/Vista")->Get<Sprite>();
    // The splash, one second, and the intro's first half second: then the flash rises.
    ASSERT_TRUE(WaitUntil([&] { return vista->color.a > 0; }, 4));
    // The flash's fade runs as a tween on the title object and not on the sprite's own, so it is
    // stopped there. If it ran on, or jumped to its end when stopped, the 0.5 written next would
    // be overwritten.
    Tween::StopTweens(Named("Title"));
    vista->color.a = 0.5f;
    Wait(0.3f);
    EXPECT_EQ(vista->color.a, 0.5f);
}

TEST_F(MenuFlowTest, EveryPanelOpensAndClosesByTouchOnEveryScreen) {
    // Each row gives the map button that opens a panel, the Back that closes it and the value the
    // flow controller reports in between. Chapter 1 stands for the chapter buttons, which lead to
    // the stage select.
    const std::tuple<const char*, const char*, MenuPanel> kPanels[] = {
        {"HeroButton", "HeroStatus/Back", MenuPanel::HeroStatus},
        {"ShopButton", "Upgrades/Back", MenuPanel::Shop},
        {"BladesButton", "Costumes/Back", MenuPanel::Costumes},
        {"AwardsButton", "Achievements/Back", MenuPanel::Achievements},
        {"OptionsButton", "Options/Back", MenuPanel::Options},
        {"Chapter1", "StageSelect/Back", MenuPanel::StageSelect}};
    for (const auto shape : {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched, ScreenShape::Tablet}) {
        // The layout is fitted to the shape when the menu starts, so a new shape needs a relaunch
        // and a new visit.
        settings.screen = shape;
        Relaunch();
        Visit();
        // The controls' Back closes the options whole.
        TapAll({"OptionsButton", "ControlsButton", "Controls/Back"});
        EXPECT_TRUE(flow->mainMenuIdle);
        EXPECT_FALSE(OnScreen("Options/Back"));
        for (const auto& [button, back, panel] : kPanels) {
            TapAll({button});
            EXPECT_TRUE(flow->IsOpen(panel)) << button;
            // With a panel open the screen is drawn at a rate of 5. Closing has to bring back 30,
            // or the map would stay slow.
            EXPECT_EQ(Screen::DrawRate(), 5);
            // The panel stands while the backdrop fades, until it is put away.
            Tap(Named(back));
            // A check in the middle of the closing: after 0.3 seconds the panel has to be still in
            // view, and Settle then lets the rest of the closing pass.
            Wait(0.3f);
            EXPECT_TRUE(OnScreen(back)) << button;
            Settle();
            EXPECT_TRUE(flow->mainMenuIdle) << button;
            EXPECT_EQ(Screen::DrawRate(), 30);
            EXPECT_FALSE(OnScreen(back));
        }
    }
}

using EscapeGoesBack = MenuTest;

TEST_F(EscapeGoesBack, WhereverABackButtonOrAPromptsCancelDoes) {
    // The last field is the panel that one escape leaves open. None means that the escape led
    // straight back to the map; the controls and the reset prompts lead back to the panel they
    // came from.
    const struct {
        std::vector<std::string_view> taps;
        const char* back;
        MenuPanel stillOpen;
    } rows[] = {
        {{"HeroButton"}, "HeroStatus/Back", MenuPanel::None},
        {{"ShopButton"}, "Upgrades/Back", MenuPanel::None},
        {{"BladesButton"}, "Costumes/Back", MenuPanel::None},
        {{"AwardsButton"}, "Achievements/Back", MenuPanel::None},
        {{"OptionsButton"}, "Options/Back", MenuPanel::None},
        {{"OptionsButton", "ControlsButton"}, "Options/Back", MenuPanel::Options},
        {{"Chapter1"}, "StageSelect/Back", MenuPanel::None},
        // The cancel of a reset prompt, which gives its panel back and no more.
        {{"HeroButton", "HeroStatus/Reset"}, "HeroStatus/Back", MenuPanel::HeroStatus},
        {{"ShopButton", "Upgrades/Reset"}, "Upgrades/Back", MenuPanel::Shop},
    };
    // The purse covers a reset and there is one upgrade to lose. If an escape accepted the shop's
    // prompt instead of cancelling it, the two checks at the end would find 0 in place of both
    // values.
    SaveApi::Save(save::heroRecordValue, 300);
    SaveApi::Save(save::UpgradeLevel(13), 1);
    Visit();
    // Settling after the key lets the closing finish, so the checks see the state of rest and the
    // next row can tap the map.
    const auto escape = [&] {
        Press(key::PauseKey);
        Settle();
    };
    escape();
    EXPECT_TRUE(flow->mainMenuIdle) << "the map has nothing to go back from";
    for (const auto& row : rows) {
        for (const std::string_view tap : row.taps) TapAll({tap});
        escape();
        EXPECT_TRUE(flow->IsOpen(row.stillOpen)) << row.taps.back();
        // The Back button has to be in view exactly when a panel is left open, so a panel that is
        // marked open but hidden fails here, as does one marked closed that still shows.
        EXPECT_EQ(OnScreen(row.back), row.stillOpen != MenuPanel::None) << row.taps.back();
        // Rows that stop at a panel need a second escape, so that every row ends on the idle map
        // where the next one starts.
        if (row.stillOpen != MenuPanel::None) escape();
        EXPECT_TRUE(flow->mainMenuIdle) << row.taps.back();
    }
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);
    EXPECT_EQ(Saved(save::heroRecordValue), 300);
}

TEST_F(MenuFlowTest, EachScreenShapePlacesTheMenuAnchorsAndKeepsTheButtonsInOneRow) {
    // What the scene gives stands for the shapes that leave an anchor where it is.
    const Vector3 row{}, lead{-971, -30, 0}, watermark{}, heroPrompt{1.125f, 0.973f, -0.96f},
        shopPrompt{1.53f, 0.83f, -1.125f}, top{443, 320, -360}, corner{423, -303.1f, -191};
    // The first number of a row is the size of the panel camera, 1 except on the tablet, which
    // shows 1.34 and so has its dock, top and corner further out. The tablet's prompts are written
    // out as numbers but are equal to the scene's.
    const struct {
        ScreenShape shape;
        float cameraSize;
        Vector3 dock, backdropScale, row, lead, heroPrompt, watermark, shopPrompt, top, corner;
        float awardsEnd;
    } rows[] = {
        {ScreenShape::ThreeByTwo,
         1,
         {246.0056f, -219.502f, 0},
         {95.62228f, 112.4968f, 1},
         row,
         lead,
         heroPrompt,
         watermark,
         shopPrompt,
         top,
         corner,
         12},
        {ScreenShape::Wide,
         1,
         {323.8675f, -219.502f, 0},
         {112.4968f, 112.4968f, 1},
         row,
         lead,
         heroPrompt,
         watermark,
         shopPrompt,
         top,
         {503, -305, -191},
         12},
        {ScreenShape::Notched,
         1,
         {323.8675f, -219.502f, 0},
         {137.8019f, 112.4968f, 1},
         {85, 0, 0},
         {-886, -30, 0},
         heroPrompt,
         watermark,
         shopPrompt,
         top,
         {610, -305, -191},
         12},
        {ScreenShape::Tablet,
         1.34f,
         {324.8657f, -324.3246f, 0},
         {115.3092f, 150.4645f, 1},
         row,
         lead,
         {1.125f, 0.973f, -0.96f},
         {0, 0.29f, 0},
         {1.53f, 0.83f, -1.125f},
         {443, 428, -360},
         {500, -406, -191},
         11.19f},
    };
    const auto at = [](std::string_view path) { return Named(path)->LocalPosition(); };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.shape));
        settings.screen = row.shape;
        Relaunch();
        Visit();
        // Sizes are compared with a small tolerance because they are floats.
        EXPECT_FLOAT_EQ(Named("PanelCamera")->Get<Camera>()->orthographicSize, row.cameraSize);
        EXPECT_EQ(at("Dock"), row.dock);
        EXPECT_EQ(Named("Backdrop")->LocalScale(), row.backdropScale);
        // The row's height is left out of this comparison. The pixel check further down covers it,
        // since there the buttons have to be level with each other.
        EXPECT_EQ(at("Dock/Row").WithY(0), row.row);
        EXPECT_EQ(at("Dock/Lead"), row.lead);
        EXPECT_EQ(at("HeroPromptFrame"), row.heroPrompt);
        EXPECT_EQ(at("WatermarkFrame"), row.watermark);
        EXPECT_EQ(at("ShopPromptFrame"), row.shopPrompt);
        EXPECT_EQ(at("MainMenu/Top"), row.top);
        EXPECT_EQ(at("Corner"), row.corner);

        // However the anchors move, the five buttons stand in one row on the screen, and the hint above them.
        const float rowY = PixelOf(Named("AwardsButton")).y;
        // The awards button gives the height and the others may differ from it by at most 3
        // pixels, which leaves room for rounding in the projection.
        for (const char* button : {"HeroButton", "ShopButton", "BladesButton", "AwardsButton", "OptionsButton"}) {
            EXPECT_TRUE(OnScreen(button)) << button;
            EXPECT_NEAR(PixelOf(Named(button)).y, rowY, 3) << button;
        }
        EXPECT_TRUE(OnScreen("MainMenu/Top/Hint"));
        // The hint has to stay centred on the screen to within a pixel, whatever the shape did to
        // the top anchor.
        EXPECT_NEAR(PixelOf(Named("MainMenu/Top/Hint")).x, Screen::Width() / 2.0f, 1);
        for (const char* prompt : {"HeroPrompt", "ShopPrompt"})
            EXPECT_NEAR(Named(prompt)->Position().y, Named("Pixels")->Position().y, 1e-4f) << prompt;

        // On a tablet the list of awards stops short of its last page, with its last row in view.
        TapAll({"AwardsButton"});
        for (int page = 0; page < 4; ++page) TapAll({"Achievements/Next"});
        Wait(1);
        EXPECT_NEAR(at("Achievements/Body/Rows/List").y, row.awardsEnd, 0.01f);
        EXPECT_TRUE(OnScreen("Award45"));
    }
}

// Follows each choice from its button through the save into the battle. The relaunch in between
// makes sure that nothing is carried over in memory alone.
TEST_F(MenuFlowTest, ChoicesOutlastARestartAndReachTheBattle) {
    SaveApi::Save(save::stageProgress, 3);
    SaveApi::Save(save::heroLevel, 3);
    SaveApi::Save(save::statPoints, 4);
    SaveApi::Save(save::HeroUnlockFlag(2), 1);
    SaveApi::Save(save::CostumeUnlock(2), 1);
    Visit();
    // One Plus takes the stat points from 4 to 3. The music is switched once and ends off, while
    // the sound is switched twice and ends on again, which shows that a second tap undoes the
    // first.
    TapAll({"HeroButton", "Strength/Plus", "Slots/Hero2", "HeroStatus/Back", "ShopButton", "Upgrades/Body/Button",
            "Upgrades/Back", "OptionsButton", "MusicSwitch", "SoundSwitch", "SoundSwitch", "Options/Back"});
    // Next moves from the first costume to the second, which was unlocked above, and the button
    // selects it; the save then reads 2.
    TapAll({"BladesButton", "Costumes/Body/Next", "Costumes/Body/Button", "Costumes/Back"});
    Relaunch();
    Visit();
    EXPECT_EQ(Saved(save::selectedCostume), 2);
    EXPECT_EQ(Saved(save::statPoints), 3);
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);
    EXPECT_EQ(Saved(save::soundEnabled), 1);
    TapAll({"Chapter1"});
    EXPECT_EQ(Play(), "3");
    // The player appears some time after the stage has started, so the test waits for the tag
    // before it reads which hero was made.
    ASSERT_TRUE(WaitUntil([] { return !!FindWithTag(tag::PlayerTag); }));
    Step(2);
    EXPECT_EQ(FindWithTag(tag::PlayerTag)->GetName(), ObjectName("HeroPrefab2"));
    EXPECT_EQ(StageState::Find()->musicSetting, 0);
}

// Two flags are set beforehand to the value that is not their default, so a visit that wrote
// defaults over existing values would be noticed.
TEST_F(MenuFlowTest, AFirstVisitWritesTheDefaultOfEveryFlagThatItsButtonsReadAndKeepsThoseAlreadyThere) {
    SaveApi::Save(save::HeroUnlockFlag(5), 1);
    SaveApi::Save(save::musicEnabled, 0);
    Visit();
    EXPECT_EQ(Saved(save::soundEnabled), 1);
    EXPECT_EQ(Saved(save::musicEnabled), 0);
    EXPECT_EQ(Saved(save::cameraOptionFlag), 1);
    // Every slot writes its hero's seen flag, and all but the first hero's, who is never locked, its unlock flag.
    for (const int hero : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        EXPECT_EQ(Saved(save::heroSeenFlag.Numbered(hero)), 0) << hero;
        // A value that was never saved reads as -1, which is what hero 0 has to give. Hero 5 keeps
        // the 1 saved above, and the others get the default of 0.
        EXPECT_EQ(Saved(save::HeroUnlockFlag(hero)), hero == 0 ? -1 : hero == 5 ? 1 : 0) << hero;
    }
    // No slot stands for hero 3.
    EXPECT_FALSE(SaveApi::Exists(save::heroSeenFlag.Numbered(3)));
    EXPECT_FALSE(SaveApi::Exists(save::HeroUnlockFlag(3)));
    // The same rule for the map's spot: the first visit saved 1, and a second visit has to leave
    // the 3 alone.
    SaveApi::Save(save::cameraOptionFlag, 3);
    Visit();
    EXPECT_EQ(Saved(save::cameraOptionFlag), 3);
}

TEST_F(MenuFlowTest, TheMapStartsOnItsSpotEvenBeyondItsBoundsAndSlidesBackInside) {
    // The last chapter stands past the notched phone's right bound, 1.55.
    settings.screen = ScreenShape::Notched;
    Relaunch();
    SaveApi::Save(save::cameraOptionFlag, 11);
    Arrive();
    const Ref<GameObject> camera = Require(tag::MainCameraTag);
    // Read straight after arriving, before any wait, because two seconds later the slide back is
    // over. Beyond 1.7 is clearly outside the bound, so the camera was not clamped when it was
    // placed.
    EXPECT_GT(camera->Position().x, 1.7f);
    Wait(2);
    EXPECT_NEAR(camera->Position().x, 1.55f, 0.01f);
}

// A zoom eases for three seconds and stops where it got to; a new request opens a new window.
TEST_F(MenuFlowTest, AZoomOnATabletEasesForThreeSecondsThenHolds) {
    settings.screen = ScreenShape::Tablet;
    Relaunch();
    Visit();
    const Ref<GameObject> camera = Require(tag::MainCameraTag);
    const Ref<Camera> lens = camera->Get<Camera>();
    EXPECT_FLOAT_EQ(lens->orthographicSize, 1.5f);
    // The zoom runs from 1.5 towards 1.2. Halfway through its three seconds the size lies between
    // the two, so it neither jumps nor has arrived.
    camera->Get<GestureCamera>()->ZoomNear();
    Wait(1.5f);
    EXPECT_LT(lens->orthographicSize, 1.5f);
    EXPECT_GT(lens->orthographicSize, 1.21f);
    Wait(1.6f);
    const float stopped = lens->orthographicSize;
    // The ease comes ever closer to its target without reaching it. When the window closes at
    // three seconds the size is left a trace above 1.2, less than 0.005, and is not snapped to it.
    EXPECT_GT(stopped, 1.2f);
    EXPECT_NEAR(stopped, 1.2f, 0.005f);
    Wait(1);
    // An exact comparison on purpose: once the window is closed nothing may write the size any
    // more.
    EXPECT_EQ(lens->orthographicSize, stopped);
    // The opposite request has to open a window of its own, and after one second it is already
    // most of the way back to 1.5.
    camera->Get<GestureCamera>()->ZoomFar();
    Wait(1);
    EXPECT_GT(lens->orthographicSize, 1.45f);
}

// On a screen of no known family the map keeps the scene's size and has no room to move: it settles on the origin.
TEST_F(MenuFlowTest, AScreenOfNoKnownFamilyKeepsTheScenesSizeAndPinsTheMapToTheOrigin) {
    settings.deviceGeneration = 50;
    Relaunch();
    AddContent("scenes",
               "Odd: {extends: MenuScene, children: {Flow: {ScreenFlowController: {fallbackChoice: 3}}, "
               "MapCamera: {Camera: {orthographicSize: 1.3}}}}");
    Load("Odd");
    // A test that loads its own scene instead of using Visit has to fetch the flow controller
    // itself before it settles or reads the menu's state.
    flow = ScreenFlowController::Find();
    Settle();
    ASSERT_EQ(flow->deviceClass, DeviceClass::Unknown);
    const Ref<GameObject> camera = Require(tag::MainCameraTag);
    // Gives the map time to slide to rest. With no bounds for an unknown family, the origin is the
    // only place it may stop.
    Wait(2);
    EXPECT_NEAR(camera->Position().x, 0, 0.01f);
    EXPECT_NEAR(camera->Position().y, 0, 0.01f);
    EXPECT_FLOAT_EQ(camera->Get<Camera>()->orthographicSize, 1.3f);
    // Zooming still works on such a screen and goes down to 0.8. The wait is just over the three
    // seconds that a zoom may take.
    camera->Get<GestureCamera>()->ZoomNear();
    Wait(3.1f);
    EXPECT_NEAR(camera->Get<Camera>()->orthographicSize, 0.8f, 0.01f);
}

// The price is 300. With 299 coins an accepted reset takes nothing and the upgrade stays at 1;
// with 300 a cancel changes nothing, and an accept leaves no coins and level 0.
TEST_F(MenuFlowTest, AResetCostsItsPriceAndOnlyWhenAccepted) {
    for (const auto& [coins, answer, coinsLeft, level] :
         {std::tuple{299, "Accept", 299, 1}, {300, "Cancel", 300, 1}, {300, "Accept", 0, 0}}) {
        Relaunch();
        SaveApi::Save(save::heroRecordValue, coins);
        SaveApi::Save(save::UpgradeLevel(13), 1);
        Visit();
        TapAll({"ShopButton", "Upgrades/Reset", Concat("ShopPrompt/Content/", answer)});
        EXPECT_EQ(Saved(save::heroRecordValue), coinsLeft);
        EXPECT_EQ(Saved(save::UpgradeLevel(13)), level);
        // Only the rows with 300 coins get the panel's Back again. With 299 the refused accept
        // does not bring the panel back into view.
        EXPECT_EQ(OnScreen("Upgrades/Back"), coins == 300);
    }
}

TEST_F(MenuFlowTest, AResetPromptWritesThePurseAloneAsItShows) {
    SaveApi::Save(save::heroRecordValue, 450);
    Visit();
    const Ref<TextMesh> price = Named("ShopPrompt/Content/Price/Amount")->Get<TextMesh>();
    // A text that no price could produce, set before the prompt opens, so that any write to the
    // label would show. The purse label, by contrast, has to take the saved 450.
    price->SetText("as the scene has it");
    TapAll({"ShopButton", "Upgrades/Reset"});
    EXPECT_EQ(Named("ShopPrompt/Content/Purse/Amount")->Get<TextMesh>()->Text(), "450");
    EXPECT_EQ(price->Text(), "as the scene has it");
}

// One case per saved progress, so that ctest runs them side by side.
class EachProgress : public MenuTest, public testing::WithParamInterface<std::pair<int, int>> {};

// Each pair holds the saved progress and the chapter whose page has to offer it. Play has to start
// the stage with exactly the saved number, without a tap on a stage button.
TEST_P(EachProgress, StagesThatDoNotExistCountAsPassedButNeverStart) {
    const auto [progress, chapter] = GetParam();
    SaveApi::Save(save::stageProgress, progress);
    // Every chapter so far shown already, and the map left at this one.
    for (const Campaign::ChapterEnd& end : Campaign::ChapterEnds())
        if (end.stage < progress) SaveApi::Save(save::FirstClearFlag(end.stage), 0);
    // The map opens at the spot saved here, so the chapter's button can be tapped at once.
    SaveApi::Save(save::cameraOptionFlag, chapter);
    Visit();
    TapAll({Concat("Chapter", chapter)});
    EXPECT_EQ(Play(), Concat(progress));
}

// The tests are named after the progress alone, and googletest does not accept two parameters with
// the same name, so a progress can be listed once only.
INSTANTIATE_TEST_SUITE_P(, EachProgress,
                         testing::Values(std::pair(2, 1), std::pair(4, 1), std::pair(5, 1), std::pair(6, 1),
                                         std::pair(8, 2), std::pair(12, 3), std::pair(15, 4), std::pair(18, 5),
                                         std::pair(21, 6), std::pair(22, 6), std::pair(23, 6), std::pair(24, 6),
                                         std::pair(27, 7), std::pair(28, 7), std::pair(29, 8), std::pair(30, 8),
                                         std::pair(31, 8), std::pair(32, 8), std::pair(34, 9), std::pair(35, 9),
                                         std::pair(36, 9), std::pair(37, 10), std::pair(38, 10), std::pair(39, 10),
                                         std::pair(40, 10), std::pair(41, 11)),
                         [](const auto& info) { return Concat("Progress", info.param.first); });

TEST_F(MenuFlowTest, ChapterEightOffersItsFirstStageEarlyAndTheLastSidePageGathersTheSideStages) {
    // Play starts only a stage whose scene exists, so the side stages get a bare scene each, made
    // from the common rig.
    for (const int side : {1001, 1002, 1003}) AddContent("scenes", Concat('"', side, "\": {extends: StageRig}"));
    SaveApi::Save(save::stageProgress, 37);
    for (const Campaign::ChapterEnd& end : Campaign::ChapterEnds())
        if (end.stage < 37) SaveApi::Save(save::FirstClearFlag(end.stage), 0);
    // At progress 15 the page of chapter 8 plays 29 whether its second or its first button is
    // tapped, so the tap on the second does not move the choice. The last row takes the third
    // button of the side page, which is stage 1003. The flags saved above cover the ends below 37
    // and so serve both progresses.
    for (const auto& [progress, chapter, button, stage] :
         {std::tuple{15, "Chapter8", 1, "29"}, {15, "Chapter8", 0, "29"}, {37, "Trial4", 2, "1003"}}) {
        SaveApi::Save(save::stageProgress, progress);
        // Side pages are numbered from 1001, so the map's spot for Trial4 is 1004, the number that
        // also names its page.
        SaveApi::Save(save::cameraOptionFlag, std::string_view(chapter) == "Trial4" ? 1004 : 8);
        Visit();
        TapAll({chapter});
        const Ref<GameObject> row = Named(std::string_view(chapter) == "Trial4" ? "Page1004/Row" : "Page8/Row");
        Tap(row->Children()[button]);
        Step();
        EXPECT_EQ(Play(), stage) << chapter << ' ' << button;
    }
}

TEST_F(MenuFlowTest, ASaveMadeTodayKeepsItsChaptersOnceTheStagesBetweenArrive) {
    // Stage 10 cleared and chapter 3 shown, while stages 4 to 9 did not exist.
    SaveApi::Save(save::stageProgress, 11);
    // A 0 marks the chapter end at stage 9 as already shown.
    SaveApi::Save(save::FirstClearFlag(9), 0);
    for (int stage = 4; stage <= 9; ++stage) AddContent("scenes", Concat('"', stage, "\": {extends: StageRig}"));
    Visit();
    // An idle map right after the visit means that no chapter is celebrated a second time,
    // although stages below the saved progress have appeared.
    EXPECT_TRUE(flow->mainMenuIdle);
    TapAll({"Chapter2"});
    EXPECT_TRUE(flow->IsOpen(MenuPanel::StageSelect));
}

TEST_F(MenuFlowTest, OnlyAnOpenStageCanBeChosen) {
    SaveApi::Save(save::stageProgress, 2);
    Visit();
    TapAll({"Chapter2"});
    EXPECT_TRUE(flow->mainMenuIdle);
    TapAll({"Chapter1"});
    // The page first offers stage 2, the latest open one. The tap on index 0 chooses stage 1, and
    // the taps on indices 2 and 3, stages 3 and 4, hit closed stages and must not change it. Play
    // therefore gives 1 and neither 2, 3 nor 4.
    for (const int index : {0, 2, 3}) Tap(Named("Page1/Row")->Children()[index]);
    EXPECT_EQ(Play(), "1");
}

TEST_F(MenuFlowTest, ALockedStageIsGreyedAndNothingMoreAndAPassedOneLooksLikeAnyOpenOne) {
    SaveApi::Save(save::stageProgress, 3);
    Visit();
    TapAll({"Chapter1"});
    const std::span<GameObject* const> stages = Named("Page1/Row")->Children();
    ASSERT_EQ(stages.size(), 6u);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Progress 3 opens stages 1 to 3, which are indices 0 to 2, and leaves the other three
        // grey. The children have to look the same on all six: the number is active and every
        // other mark is not.
        EXPECT_EQ(stages[i]->Get<Renderer>()->color, i < 3 ? kWhite : kGrey) << i;
        for (const GameObject* mark : stages[i]->Children())
            EXPECT_EQ(mark->IsActive(), mark->GetName() == ObjectName("Number")) << i << " " << mark->GetName().Text();
    }
    // Told to look again with no progress saved, a button saves the first stage's.
    SaveApi::Delete(save::stageProgress);
    // The refresh finds no progress at all, and the button writes a 1 instead of treating the gap
    // as no stage open.
    stages[0]->Send(msg::Refresh);
    EXPECT_EQ(Saved(save::stageProgress), 1);
}

// The page is given stages 42 and 43, neither of which has a scene. 42 is grey for want of
// progress and 43 is white because it is listed as always open. It can be tapped, but Play then
// reports that nothing started.
TEST_F(MenuFlowTest, AStageIsOpenByItsProgressOrAlwaysEvenWithNoSceneYetButPlayStartsOnlyOneThatExists) {
    AddContent("scenes",
               "Unmade:\n  extends: MenuScene\n  children:\n"
               "    PanelCamera/Pixels/StageSelect/Content/Page1: "
               "{ChapterPage: {stages: [42, 43], alwaysOpen: [43]}}\n");
    Load("Unmade");
    flow = ScreenFlowController::Find();
    Settle();
    TapAll({"Chapter1"});
    const std::span<GameObject* const> stages = Named("Page1/Row")->Children();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0]->Get<Renderer>()->color, kGrey);
    EXPECT_EQ(stages[1]->Get<Renderer>()->color, kWhite);
    Tap(stages[1]);
    Step();
    EXPECT_EQ(Play(), "nothing");
}

TEST_F(MenuFlowTest, WithEveryStageOpenTheButtonsKeepTheirOwnLook) {
    constexpr Color kOwn{0.2f, 0.4f, 0.6f, 1};
    // The prefab gets an unusual colour before the scene is loaded. If the buttons still painted
    // themselves white for open or grey for locked, the colour would be lost.
    AddContent("prefabs",
               "StageButtonPrefab:\n  layer: 5\n  Sprite: {sprite: ChapterSpritePlain, color: [0.2, 0.4, 0.6, 1]}\n"
               "  UiItem: {size: [124, 140]}\n  StageSelectButton: {number: Number}\n"
               "  children: {Number: {TextMesh: {size: 56}}}\n");
    AddContent("scenes",
               "EveryStage:\n  extends: MenuScene\n  children:\n"
               "    Flow: {ScreenFlowController: {allStagesOpen: true}}\n");
    Load("EveryStage");
    flow = ScreenFlowController::Find();
    Settle();
    TapAll({"Chapter1"});
    for (GameObject* stage : Named("Page1/Row")->Children()) EXPECT_EQ(stage->Get<Renderer>()->color, kOwn);
    // No progress was saved, yet index 5 can be chosen and plays stage 6, so the option opens
    // stages as well as sparing their colours.
    Tap(Named("Page1/Row")->Children()[5]);
    Step();
    EXPECT_EQ(Play(), "6");
}

TEST_F(MenuFlowTest, AChosenStageSoundsWhenItChangesAlsoAsThePageOffersItsLatestAndTypesNoText) {
    SaveApi::Save(save::stageProgress, 3);
    Visit();
    // Taps, then listens for 90 steps, a second and a half at 60 steps a second. It goes on to the
    // end even after the sound was heard, which gives the panel time to come in before the next
    // tap.
    const auto sounds = [&](Ref<GameObject> target) {
        Tap(target);
        bool heard = false;
        for (int step = 0; step < 90; ++step, Step())
            heard = heard || AudioController::IsPlaying(sound::StageChoiceSound);
        return heard;
    };
    // Sends the stage straight to the start button and looks at once, without a step in between,
    // so this sound has to begin while the message is handled.
    const auto soundsAsSent = [&](int stage) {
        Named("StartStage")->Send(msg::SetStage, stage);
        return AudioController::IsPlaying(sound::StageChoiceSound);
    };
    EXPECT_FALSE(soundsAsSent(0)) << "the button starts with no stage chosen";
    EXPECT_TRUE(sounds(Named("Chapter1"))) << "the page offers stage 3";
    // Collects the texts under the stage select by walking up from each text to its ancestors.
    // Comparing the lists before and after shows any text that was changed, added or removed on
    // the panel.
    const auto texts = [&] {
        std::vector<std::string> found;
        const Ref<GameObject> panel = Named("StageSelect");
        for (const Ref<TextMesh>& text : FindAll<TextMesh>())
            for (Ref<GameObject> up = text->Object(); up; up = up->Parent())
                if (up == panel) found.push_back(text->Text());
        return found;
    };
    const std::vector<std::string> before = texts();
    const Ref<GameObject> row = Named("Page1/Row");
    // Stage 3 is what the page already offered, so tapping it changes nothing and stays silent.
    // Stage 1 is a change and sounds.
    EXPECT_FALSE(sounds(row->Children()[2]));
    EXPECT_TRUE(sounds(row->Children()[0]));
    EXPECT_EQ(texts(), before) << "choosing a stage writes nothing on the panel";
    EXPECT_EQ(Play(), "1");
}

TEST_F(MenuFlowTest, TheStageSelectComesInAtItsFullSize) {
    Visit();
    Tap(Named("Chapter1"));
    const Ref<GameObject> panel = Named("StageSelect");
    // Stops on the first step at which the panel has reached its place. A content that was still
    // growing at that moment would show a scale other than 1.
    ASSERT_TRUE(WaitUntil([&] { return panel->LocalPosition().y == 0; }, 1));
    EXPECT_EQ(Named("StageSelect/Content")->LocalScale(), kOne);
}

TEST_F(MenuFlowTest, OneNewChapterIsCelebratedPerVisit) {
    // A second chapter end, at stage 14, also waits to be shown, so there are two candidates and
    // the visit has to pick one.
    SaveApi::Save(save::FirstClearFlag(14), 1);
    ArriveAsAChapterIsNew();
    // The two waits bracket the end of the celebration: the map is still busy after 3.9 seconds
    // and free after 4.1.
    Wait(3.9f);
    EXPECT_FALSE(flow->mainMenuIdle);
    Wait(0.2f);
    EXPECT_TRUE(flow->mainMenuIdle);
    // The end at stage 9 was shown and now reads 0. The one at 14 keeps its 1 for another visit,
    // which is why chapter 4 does not open yet while Trial1 does.
    EXPECT_EQ(Saved(save::FirstClearFlag(9)), 0);
    EXPECT_EQ(Saved(save::FirstClearFlag(14)), 1);
    TapAll({"Chapter4"});
    EXPECT_TRUE(flow->mainMenuIdle);
    TapAll({"Trial1"});
    EXPECT_TRUE(flow->IsOpen(MenuPanel::StageSelect));
}

TEST_F(MenuFlowTest, ADragStopsTheCamerasTravelAlsoWhileANewChapterIsShown) {
    // Holds where the camera came to rest without and with a drag. If the travel went on after the
    // drag, both runs would end at the same place, so the test asks for a difference of more than
    // 0.05.
    std::vector<float> rests;
    for (const bool dragged : {false, true}) {
        Relaunch();
        ArriveAsAChapterIsNew();
        // The camera goes to the cleared chapter's end, then on to the new chapter: this is on its way there.
        Wait(2.45f);
        ASSERT_FALSE(flow->mainMenuIdle);
        if (dragged) Drag({100, 300}, {60, 0}, 6);
        Wait(3);
        rests.push_back(Camera::Main()->Position().x);
    }
    EXPECT_GT(Abs(rests[0] - rests[1]), 0.05f) << rests[0];
}

TEST_F(MenuFlowTest, TheLastAwardShowsOnceAndIsReported) {
    // Awards 1 to 44 count as already shown, which leaves number 45 as the only one that can bring
    // up a banner.
    for (int award = 1; award < 45; ++award) SaveApi::Save(save::AwardOnceKey(award), 1);
    // The last award is reported one visit after its banner: 44 reports before the end is reached,
    // still 44 while the banner shows, then 45 with no banner. The rows build on each other's
    // saves and have to stay in this order.
    for (const auto& [finished, banner, reported] :
         {std::tuple{false, false, 44u}, {true, true, 44u}, {true, false, 45u}}) {
        Relaunch();
        if (finished) SaveApi::Save(save::firstClearFlagFinal, 0);
        Visit();
        Wait(1);
        EXPECT_EQ(!!Find(ObjectName(prefab::AwardBannerPrefab)), banner);
        EXPECT_EQ(flow->awards.earned[45], finished);
        // The cast is unchecked and relies on the tests running with the local platform, the one
        // that keeps a list of its reports.
        EXPECT_EQ(static_cast<LocalSocialPlatform&>(*Shared<Social>().platform).reports.size(), reported);
    }
}

TEST_F(MenuFlowTest, ADragMovesTheMapWithTheFingerAndIsNoClick) {
    Visit();
    const Vector2 before = PixelOf(Named("Chapter1"));
    // The drag starts on a chapter's button, so the same touch has to move the map and must not
    // count as a click when it is let go. The button may lag or overrun the finger by 50 pixels.
    Drag(before, {-200, 0}, 40);
    EXPECT_TRUE(flow->mainMenuIdle);
    EXPECT_NEAR(PixelOf(Named("Chapter1")).x, before.x - 200, 50);
    // Far more than the map can move, so the camera has to stop at its left bound.
    Drag({100, 300}, {900, 0}, 10);
    EXPECT_NEAR(Camera::Main()->Position().x, -2.11f, 0.01f);
}

TEST_F(MenuFlowTest, AMapButtonsPressLastsUntilAClickOnTheOpenMapUsesIt) {
    Visit();
    const Vector2 shop = PixelOf(Named("ShopButton"));
    // Each touch of the shop's button, with the map open to input or not (as while a panel comes or goes).
    const auto touch = [&](bool mapOpen, bool down) {
        flow->mainMenuIdle = mapOpen;
        down ? Feed().TouchDown(0, shop) : Feed().TouchUp(0, shop);
        Step();
    };
    // Down while shut, then up while open: a click needs a press that was made on the open map, so
    // nothing opens.
    touch(false, true);
    touch(true, false);
    Step(2);
    EXPECT_TRUE(flow->mainMenuIdle) << "a press while the map is shut is no press";
    // A press on the open map is remembered. Neither the release nor the new press while the map
    // is shut clears it, so the last release on the open map completes a click and the shop opens.
    touch(true, true);
    touch(false, false);
    touch(false, true);
    touch(true, false);
    Settle();
    EXPECT_TRUE(flow->IsOpen(MenuPanel::Shop)) << "the first press was kept through both touches after it";
}

TEST_F(MenuFlowTest, ADragThatStartsOnADockButtonTakesItsPressBackAndOpensNothing) {
    Visit();
    const Ref<Renderer> face = Named("ShopButton")->Get<Renderer>();
    // A drag of 24 pixels is enough to stop being a press. The button's face has to be back at
    // plain white at the end and may not keep the tint of a pressed button.
    Drag(PixelOf(Named("ShopButton")), {24, 0}, 6);
    Settle();
    EXPECT_FALSE(flow->IsOpen(MenuPanel::Shop));
    EXPECT_TRUE(flow->mainMenuIdle);
    EXPECT_EQ(face->color, (Color{1, 1, 1, 1}));
}

TEST_F(MenuFlowTest, AShownLanternFadesInUnclampedAndOnlyAChaptersLanternSounds) {
    Visit();
    for (const auto& [name, sounds] : {std::pair{"Trial1", false}, std::pair{"Chapter2", true}}) {
        const Ref<GameObject> button = Named(name);
        const Ref<Renderer> lantern = Named(std::string(name) + "/Lantern")->Get<Renderer>();
        // Locking puts out the lantern at once, so the fade below has a known start.
        button->Send(msg::ButtonLockMessage);
        EXPECT_EQ(lantern->color.a, 0) << name;
        // A step adds 5/60 to the alpha. From 0.05 eleven steps reach about 0.97 and the twelfth
        // about 1.05, so this start makes the fade overshoot visibly; from 0 it would land on 1
        // almost exactly.
        lantern->SetAlpha(0.05f);
        button->Send(msg::StageButtonHighlightMessage);
        // Thirty steps are well over the twelve that the fade needs, so it has ended by the time
        // the alpha is read.
        bool heard = false;
        for (int step = 0; step < 30; ++step, Step())
            heard = heard || AudioController::IsPlaying(sound::ChapterButtonSound);
        EXPECT_EQ(heard, sounds) << name;
        EXPECT_GT(lantern->color.a, 1) << "the last step of the fade is not clamped";
        const float after = lantern->color.a;
        Step();
        EXPECT_EQ(lantern->color.a, after) << "the fade ends once every face is opaque";
        // Shown while already opaque: the first step still adds one rise, then the fade ends.
        lantern->SetAlpha(1);
        button->Send(msg::StageButtonHighlightMessage);
        Step();
        // The step is added before the fade checks whether it is done, so even an opaque lantern
        // rises once, to about 1.083, and then stays there.
        EXPECT_FLOAT_EQ(lantern->color.a, 1 + 5 / 60.f) << name;
        Step();
        EXPECT_FLOAT_EQ(lantern->color.a, 1 + 5 / 60.f) << name;
    }
}

TEST_F(MenuFlowTest, AnAudioSwitchsPressLastsUntilAClickInTheOptionsUsesIt) {
    Visit();
    TapAll({"OptionsButton"});
    const Vector2 sound = PixelOf(Named("SoundSwitch"));
    // Each touch of the switch, with the options open to input or not (as while they come or go).
    const auto touch = [&](bool optionsOpen, bool down) {
        flow->openPanel = optionsOpen ? MenuPanel::Options : MenuPanel::None;
        down ? Feed().TouchDown(0, sound) : Feed().TouchUp(0, sound);
        Step();
    };
    touch(false, true);
    touch(true, false);
    EXPECT_EQ(Saved(save::soundEnabled), 1) << "a press while the options are shut is no press";
    // The remembered press outlasts a release and a press made while the options are shut. The
    // release with them open then turns the sound from 1 to 0.
    touch(true, true);
    touch(false, false);
    touch(false, true);
    touch(true, false);
    EXPECT_EQ(Saved(save::soundEnabled), 0) << "the first press was kept through both touches after it";
    // Had the press survived its click, this release would switch the sound back to 1.
    touch(false, true);
    touch(true, false);
    EXPECT_EQ(Saved(save::soundEnabled), 0) << "the click used it";
}

TEST_F(MenuFlowTest, AButtonOutsideTheMenuStopsAsItWakesAndOneOfTheMapOrTheOptionsAsItStarts) {
    // Each row is one script and whether it looks for the stage state in Awake or, if not, in
    // Start.
    const struct {
        const char* script;
        bool stopsAsItWakes;
    } rows[] = {{"MenuButton: {}", true},
                {"MenuTweenButton: {}", false},
                {"AudioToggleButton: {mode: Page}", false},
                // The buttons of the rack and of the shop: the shop, like the map and the options, as it starts.
                {"CostumeScreen: {}", true},
                {"UpgradeShopScreen: {}", false},
                // And what fits the menu to the screen.
                {"AspectLayout: {}", true}};
    for (const auto& [script, stopsAsItWakes] : rows) {
        SCOPED_TRACE(script);
        const Ref<GameObject> button = Make(Concat("UiItem: {size: [10, 10]}\n", script));
        // Awake runs while the object is being made and Start on the next step, so the errors are
        // taken once before the step and once after it, and each script may fail in one of the two
        // places only.
        EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), stopsAsItWakes ? 1 : 0);
        Step();
        EXPECT_EQ(TakeErrors("in Start: no active object is tagged StageStateTag"), stopsAsItWakes ? 0 : 1);
        button->Destroy();
        Step();
        TakeErrors("");
    }
}

TEST_F(MenuFlowTest, AnAudioSwitchShowsWhetherItIsOffAsItWakes) {
    // Here -1 means that nothing is saved. That row has to come first, because the switch then
    // writes a 1 that the later rows would find.
    for (const auto& [saved, off] : {std::pair{-1, false}, {1, false}, {0, true}}) {
        if (saved >= 0) SaveApi::Save(save::soundEnabled, saved);
        const Ref<GameObject> button =
            Make("Sprite: {}\nUiItem: {size: [10, 10]}\nAudioToggleButton: {mode: Sound, offMark: .}");
        // The mark for off is the switch's own object, so its renderer is enabled exactly when the
        // sound is saved as off. No step has run yet, so this is already settled when the object
        // is made.
        EXPECT_EQ(button->Get<Renderer>()->IsEnabled(), off) << saved;
        EXPECT_EQ(Saved(save::soundEnabled), saved < 0 ? 1 : saved) << "a missing switch is saved as on";
        button->Destroy();
        Step();
        TakeErrors("");
    }
}

TEST_F(MenuFlowTest, ABlinkerHidesAsItStartsFadesInWhenAskedAndHidesATenthAfterItsFadeOut) {
    const Ref<GameObject> blinker = Make("Sprite: {}\nTweenBlinker: {peakAlpha: 0.8, fadeTime: 0.5}");
    Step();
    const Ref<Renderer> face = blinker->Get<Renderer>();
    EXPECT_FALSE(face->IsEnabled());
    EXPECT_EQ(face->color.a, 0);
    blinker->Send(msg::FadeMenuPartIn);
    EXPECT_TRUE(face->IsEnabled());
    Wait(0.25f);
    // The fade is even: half of the 0.5 seconds gives half of the peak, 0.4. At 0.55 seconds it
    // has ended on exactly 0.8 and not on full alpha.
    EXPECT_NEAR(face->color.a, 0.4f, 0.03f);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(face->color.a, 0.8f);
    blinker->Send(msg::FadeMenuPartOut);
    Wait(0.55f);
    // The fade out ends at 0.5 seconds, but the renderer is switched off a tenth later, at 0.6.
    // This check at 0.55 and the one at 0.65 lie on either side of that.
    EXPECT_EQ(face->color.a, 0);
    EXPECT_TRUE(face->IsEnabled());
    Wait(0.1f);
    EXPECT_FALSE(face->IsEnabled());
    // A fade stops nothing else that tweens the blinker.
    for (const Message fade : {msg::FadeMenuPartIn, msg::FadeMenuPartOut}) {
        blinker->SetLocalScale(kOne);
        // A tween of the scale runs for a second while the fade starts. If the fade stopped all
        // the object's tweens, the scale would stand still.
        Tween::ScaleTo(blinker, kOne * 2, {.time = 1});
        Step();
        blinker->Send(fade);
        const Vector3 then = blinker->LocalScale();
        Wait(0.3f);
        EXPECT_GT(blinker->LocalScale().x, then.x) << fade.Text();
        // Lets the scale tween and the fade run out, so that the second round starts with neither
        // of them active.
        Wait(1);
    }
}

TEST_F(MenuFlowTest, ADockButtonFadesItsFaceAndItsShadowEachByItsOwnNamedStep) {
    Visit();
    const Ref<GameObject> button = Named("ShopButton");
    const Ref<Renderer> face = button->Get<Renderer>(), shadow = Named("ShopButton/Shadow")->Get<Renderer>();
    // The two messages are sent with different values, so a step that wrote to the wrong renderer,
    // or to both, would be caught.
    button->Send(msg::SetShadowAlpha, 0.1f);
    EXPECT_FLOAT_EQ(shadow->color.a, 0.1f);
    EXPECT_EQ(face->color.a, 1);
    button->Send(msg::SetMenuPartAlpha, 0.5f);
    EXPECT_FLOAT_EQ(face->color.a, 0.5f);
    EXPECT_FLOAT_EQ(shadow->color.a, 0.1f);
    // One message starts both fades, but they end at different heights: the face at 1 and the
    // shadow at 0.26.
    button->Send(msg::FadeMenuPartIn);
    Wait(0.3f);
    EXPECT_EQ(face->color.a, 1);
    EXPECT_FLOAT_EQ(shadow->color.a, 0.26f);
}

TEST_F(MenuFlowTest, TheBackdropAndThePanelTintFadeTogetherEachByItsOwnNamedStep) {
    Visit();
    const Ref<Renderer> veil = Named("Veil")->Get<Renderer>(), tint = Named("Watermark")->Get<Renderer>();
    const float tintBefore = tint->color.a;
    // This step also keeps its value in the flow controller, so the field and the veil's renderer
    // have to agree. The tint must not move.
    flow->Object()->Send(msg::SetBackdropAlpha, 0.2f);
    EXPECT_FLOAT_EQ(veil->color.a, 0.2f);
    EXPECT_FLOAT_EQ(flow->backdropAlpha, 0.2f);
    EXPECT_EQ(tint->color.a, tintBefore);
    flow->Object()->Send(msg::SetPanelTintAlpha, 0.4f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.4f);
    EXPECT_FLOAT_EQ(veil->color.a, 0.2f);
    // Opening a panel runs both fades and has to leave the veil and the tint at full alpha.
    TapAll({"OptionsButton"});
    EXPECT_EQ(veil->color.a, 1);
    EXPECT_EQ(tint->color.a, 1);
}

TEST_F(MenuFlowTest, ACaptionFadesWhiteByItsNamedStepAndItsSpanishCopyOnlyInSpanish) {
    // The captions get a colour of their own in the scene. The step replaces the whole colour with
    // white at the given alpha, so an untouched caption is recognised by its old red, green and
    // blue.
    for (const auto& [language, secondFades] : {std::pair{"en", false}, std::pair{"es", true}}) {
        settings.language = language;
        Relaunch();
        AddContent("scenes",
                   "Captioned:\n  extends: MenuScene\n  children:\n"
                   "    Flow: {ScreenFlowController: {caption: FadedCaption, captionSecond: FadedCaptionEs}}\n"
                   "    FadedCaption: {Sprite: {sprite: MenuWatermark, color: [0.5, 0.2, 0.1, 1]}}\n"
                   "    FadedCaptionEs: {Sprite: {sprite: MenuWatermark, color: [0.5, 0.2, 0.1, 1]}}\n");
        Load("Captioned");
        flow = ScreenFlowController::Find();
        flow->Object()->Send(msg::SetCaptionAlpha, 0.3f);
        EXPECT_EQ(Named("FadedCaption")->Get<Renderer>()->color, (Color{1, 1, 1, 0.3f}));
        EXPECT_EQ(Named("FadedCaptionEs")->Get<Renderer>()->color,
                  (secondFades ? Color{1, 1, 1, 0.3f} : Color{0.5f, 0.2f, 0.1f, 1}))
            << language;
    }
}

TEST_F(MenuFlowTest, AMenuShortOfItsSparksStopsItsStartUpAfterTheMusicAndNeverOpens) {
    // The pool is looked up in the controller's Start after the music has begun. The error ends
    // Start there, so the music plays on but the steps that would free the map are not reached.
    AddContent("scenes", "Short: {extends: MenuScene, children: {EffectPool: remove}}");
    Load("Short");
    flow = ScreenFlowController::Find();
    Step();
    EXPECT_EQ(TakeErrors("ScreenFlowController on 'Flow', in Start: there is no pool 'EffectPool'"), 1);
    EXPECT_TRUE(AudioController::IsPlaying(sound::MenuMusic));
    Wait(2);
    // Two seconds without a change to idle show that nothing else opens the menu later.
    EXPECT_FALSE(flow->mainMenuIdle);
    TakeErrors("");
}

TEST_F(MenuFlowTest, AMapShortOfAChapterButtonHidesTheChaptersBeforeItInNumberOrderAndStops) {
    // Start hides the closed chapters one after another and stops with an error at the missing
    // button. Chapter 6 comes before the gap and is hidden; chapter 7 comes after it and still
    // shows, as the scene has it.
    AddContent("scenes", "Short: {extends: MenuScene, children: {Map/Trial2: remove}}");
    Load("Short");
    Step();
    EXPECT_EQ(TakeErrors("ScreenFlowController on 'Flow', in Start"), 1);
    EXPECT_FALSE(ChapterButton::Find(6)->Shown()) << "hidden before the missing side chapter of the same end";
    EXPECT_TRUE(ChapterButton::Find(7)->Shown());
    TakeErrors("");
}

TEST_F(MenuFlowTest, AStripSettlesOnThePageThatItWasCarriedTowards) {
    Visit();
    TapAll({"ShopButton"});
    const Ref<PageSlider> strip = Named("Upgrades/Body/Strip")->Get<PageSlider>();
    // A slow drag is let go at rest and rounds as one forwards; a quick one coasts on and rounds its own way.
    const struct {
        float pixels;
        int steps, page;
    } drags[] = {{-60, 60, 0}, {-100, 60, 0}, {-100, 10, 1}, {60, 60, 1}, {520, 60, -2}};
    // Each drag starts from the page where the one before it ended: 0, 0, 0, 1 and 1. The same 100
    // pixels return to page 0 when drawn out over 60 steps and reach page 1 when done in 10.
    for (const auto& [pixels, steps, page] : drags) {
        Drag({568, 390}, {pixels, 0}, steps);
        EXPECT_EQ(strip->Page(), page) << pixels << " in " << steps;
        // A page is 210 wide and page n rests at -210 times n, so page -2 rests at 420.
        EXPECT_NEAR(strip->LocalPosition().x, -210.f * float(page), 1);
    }
    TapAll({"Upgrades/Body/Next"});
    EXPECT_EQ(strip->Page(), -1);
}

TEST_F(MenuFlowTest, AStripLetGoAtRestCarriesOnBackOnlyPastSevenTenthsOfAPage) {
    Visit();
    TapAll({"ShopButton"});
    const Ref<PageSlider> strip = Named("Upgrades/Body/Strip")->Get<PageSlider>();
    // At 4 pixels a step the finger covers 64 or 128, and the glide adds about 12 steps more, or
    // 48. That gives 112 / 210, about 0.53 of a page, which falls back to 0, and 176 / 210, about
    // 0.84, which goes on to page 1.
    for (const auto& [steps, page] : {std::pair{16, 0}, {32, 1}}) {
        strip->GoTo(0);
        Wait(1.5f);
        const Vector2 from{568, 390}, step{-4, 0};
        Feed().TouchDown(0, from);
        Step();
        for (int i = 1; i <= steps; ++i, Step()) Feed().TouchMove(0, from + step * float(i));
        // The finger stays down until the glide has died away, so the release happens at rest and
        // only the position decides the page.
        Wait(1.5f);
        const float share = -strip->LocalPosition().x / 210;
        Feed().TouchUp(0, from + step * float(steps));
        Wait(1.5f);
        EXPECT_EQ(strip->Page(), page) << "let go " << share << " of a page back";
    }
}

TEST_F(MenuFlowTest, AStripUnderAFingerThatHoldsStillGlidesOnAsIfLetGoAndSlowsSoonerNearItsEnds) {
    Visit();
    TapAll({"ShopButton"});
    const Ref<PageSlider> strip = Named("Upgrades/Body/Strip")->Get<PageSlider>();
    // Its pace falls by 5 a second, or by 15 within half a page of an end: as far again as 12 or 4 of the last steps.
    for (const auto& [page, steps] : {std::pair{0, 12.f}, {-7, 4.f}}) {
        strip->GoTo(page);
        Wait(1.5f);
        const Vector2 from{568, 390}, step{-4, 0};
        Feed().TouchDown(0, from);
        Step();
        float pace = 0, x = strip->LocalPosition().x;
        for (int i = 1; i <= 10; ++i, Step()) {
            Feed().TouchMove(0, from + step * float(i));
            // The exchange stores the new position and returns the old one, so the pace is what
            // the strip moved in the latest step. It is negative because the finger goes left.
            pace = strip->LocalPosition().x - std::exchange(x, strip->LocalPosition().x);
        }
        ASSERT_NEAR(pace, -4, 0.01f) << "it keeps pace with the finger";
        x = strip->LocalPosition().x;
        // No move is fed while the finger is down, so all further travel is the strip's own glide.
        Wait(1.5f);
        // Dividing by the pace turns the distance into a number of steps and removes its sign.
        EXPECT_NEAR((strip->LocalPosition().x - x) / pace, steps, 0.3f) << page;
        // The finger is lifted and the strip left to settle, so the second round can go to its
        // page from rest.
        Feed().TouchUp(0, from + step * 10);
        Wait(1.5f);
    }
}

}  // namespace
}  // namespace cinder
