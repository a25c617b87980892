/*
 * Works the hero, shop, blade, award and stage panels mostly by taps, then compares what they show
 * with what they saved. A test writes its saves first and visits the map afterwards, so that the
 * menu comes up with them. Results are read from the save keys, from the texts and colours of the
 * drawn objects and from the flow's own fields. Saved answers -1 for a missing key, so an expected
 * -1 means that nothing was written. Some tests set the flow's busy field by hand to catch a
 * moment that is otherwise short.
 */
#include <filesystem>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/menus/carousel.h"
#include "game/menus/hero_buttons.h"
#include "game/menus/page_slider.h"
#include "game/menus/upgrade_card.h"
#include "game/names/panels.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/localized_text.h"
#include "menu_test.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

class MenuPanelsTest : public MenuTest {
protected:
    static std::string TextAt(std::string_view path) { return Named(path)->Get<TextMesh>()->Text(); }

    /// Turns a strip and waits for its texts to be typed.
    void TurnTo(std::string_view strip, int page) {
        Named(strip)->Get<PageSlider>()->GoTo(page);
        Wait(4);
    }
    // The shop's note is told by where it stands: the first of the three whose point lies on the
    // screen gives its text, and none there gives an empty string.
    std::string ShopMessage() {
        for (const char* message : {"Shortfall", "Requirement", "Maxed"})
            if (OnScreen(Concat("Messages/", message))) return TextAt(Concat("Messages/", message, "/Pill/Words"));
        return "";
    }
    // Relaunches before entering the stage, so the hero gets only what reached the saves. If 600
    // attack presses bring no damage, the hero is still returned, with sweepDamage at 0.
    Ref<HeroController> RestartIntoBattle() {
        Relaunch();
        Visit();
        TapAll({"Chapter1"});
        Play();
        EXPECT_TRUE(WaitUntil([] { return !!FindWithTag(tag::PlayerTag); }));
        const auto hero = FindWithTag<HeroController>(tag::PlayerTag);
        // A blow's damage is worked out as it is struck.
        for (int tries = 0; tries < 600 && hero->sweepDamage == 0; ++tries) Press(key::AttackKey);
        return hero;
    }
};

TEST_F(MenuPanelsTest, TheShopSellsOnlyWhatIsOpenAndAffordableAndSaysWhyNot) {
    // A card is a page of the strip, with 0 in the middle and negative pages on one side; it is
    // not the upgrade's number. The points left also tell the verdict, since fewer than before
    // means a sale. Row one pays 2 points for upgrade 13 at level 0 and ends with 0; row two has 3
    // points at level 1, is refused and keeps all 3.
    const struct {
        int card, upgrade, level, heroLevel, tier, points, pointsLeft;
        const char* message;
    } kCases[] = {{0, 13, 0, 1, 1, 2, 0, ""},
                  {0, 13, 1, 1, 1, 3, 3, "Not enough"},
                  {0, 13, 3, 1, 1, 9, 9, "Fully"},
                  {1, 14, 0, 40, 1, 9, 9, "Learn this"},
                  {1, 14, 2, 1, 2, 4, 0, ""},
                  {-1, 15, 0, 40, 2, 9, 9, "Learn this"},
                  {-1, 15, 0, 1, 3, 9, 7, ""},
                  {-2, 3, 0, 2, 1, 9, 9, "Needs hero level 3"},
                  {-2, 3, 1, 9, 1, 9, 9, "Needs hero level 10"},
                  {-2, 3, 1, 10, 1, 9, 7, ""},
                  {7, 7, 2, 1, 1, 4, 0, ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(Concat("upgrade ", c.upgrade, " at level ", c.level));
        // Saves outlive a relaunch, as the battle test further down depends on, so each row writes
        // its level, hero level, tier and points anew. Without that, a row would start from what
        // the row before it left.
        Relaunch();
        SaveApi::Save(save::UpgradeLevel(c.upgrade), c.level);
        SaveApi::Save(save::heroLevel, c.heroLevel);
        SaveApi::Save(save::unlockTier, c.tier);
        SaveApi::Save(save::skillPoints, c.points);
        Visit();
        TapAll({"ShopButton"});
        TurnTo("Upgrades/Body/Strip", c.card);
        const bool sold = c.pointsLeft < c.points;
        EXPECT_TRUE(sold ? ShopMessage().empty() : ShopMessage().starts_with(c.message)) << ShopMessage();
        // Only a button that sells casts its label's shadow.
        EXPECT_FLOAT_EQ(Named("Upgrades/Body/Button/CaptionShadow")->Get<Renderer>()->color.a, sold ? 0.301f : 0);
        // The second tap falls into the first one's pause.
        for (int tap = 0; tap < 2; ++tap) Tap(Named("Upgrades/Body/Button"));
        // The row that goes from 9 points to 7 has points to spare, so a second sale would show
        // here as fewer points or a level too many. As a number, sold is 1 or 0, so a refused row
        // must keep its level.
        EXPECT_EQ(Saved(save::skillPoints), c.pointsLeft);
        EXPECT_EQ(Saved(save::UpgradeLevel(c.upgrade)), c.level + sold);
    }
}

TEST_F(MenuPanelsTest, AtNoPointsTheMapsBadgesDropTheirMarksAndStillCountTheZero) {
    // The badge object stays active at either count. Only its own renderer goes off below 1 point,
    // and the count beneath it goes on reading "0".
    const auto expectBadge = [&](std::string_view badge, int points) {
        SCOPED_TRACE(badge);
        EXPECT_TRUE(Named(badge)->IsActive());
        EXPECT_EQ(Named(badge)->Get<Renderer>()->IsEnabled(), points >= 1);
        EXPECT_EQ(TextAt(Concat(badge, "/Count")), Concat(points));
    };
    for (const int points : {0, 2}) {
        Relaunch();
        SaveApi::Save(save::skillPoints, points);
        SaveApi::Save(save::statPoints, points);
        Visit();
        for (const std::string_view badge : {"ShopPointsBadge", "StatPointsBadge"}) expectBadge(badge, points);
    }
    // Spending the last two points on the middle upgrade.
    TapAll({"ShopButton", "Upgrades/Body/Button", "Upgrades/Back"});
    // The loop's last pass saved 2 points and the middle upgrade at level 0 costs 2, so the badge
    // has to drop its mark within the same visit, with no reload of the map.
    expectBadge("ShopPointsBadge", 0);
}

// Upgrade 13 goes from level 2 to 3, which is its top: the shop calls it fully bought there. All
// three clips have to be playing together right after the tap, and the card's gem goes off.
TEST_F(MenuPanelsTest, ACardBoughtToItsTopPlaysItsTopClipsAndLeavesItsLockAsItStood) {
    SaveApi::Save(save::UpgradeLevel(13), 2);
    SaveApi::Save(save::skillPoints, 9);
    Visit();
    TapAll({"ShopButton"});
    const Ref<GameObject> card = Named("Strip/EmberStyle"), lock = card->FindDescendant(ObjectName{"Lock"});
    EXPECT_FALSE(lock->IsActive());
    // The lock is off because the upgrade is open. It is switched on by hand so that a purchase
    // that set the lock again would be noticed.
    lock->SetActive(true);
    Tap(Named("Upgrades/Body/Button"));
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 3);
    EXPECT_TRUE(lock->IsActive());
    for (const ClipName clip : {clip::CardMaxClipA, clip::CardBumpClip, clip::CardMaxClipB})
        EXPECT_TRUE(card->Get<Animation>()->IsPlaying(clip)) << clip.Text();
    EXPECT_FALSE(Named("EmberStyle/Face/Gem")->Get<Renderer>()->IsEnabled());
}

// The -1 here is really on disk. The card treats it as level 0, shows the cost of 2 and saves 1
// after the sale; counting up from the raw value would save 0. No points are saved either, so the
// sale is paid from those the menu has when the key is missing.
TEST_F(MenuPanelsTest, AnUpgradeSavedBelowLevelZeroIsSoldFromLevelZero) {
    SaveApi::Save(save::UpgradeLevel(13), -1);
    Visit();
    TapAll({"ShopButton"});
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_EQ(TextAt("EmberStyle/Face/Level"), "0");
    EXPECT_EQ(TextAt("EmberStyle/Face/Cost"), "2");
    Tap(Named("Upgrades/Body/Button"));
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);
}

TEST_F(MenuPanelsTest, ACardOffTheShopsStripShowsNothingAndLetsAPurchaseFinish) {
    Visit();
    TapAll({"ShopButton"});
    const Ref<GameObject> card = Named("Strip/Lantern");
    // Page 8 is past the strip's last card, so this card no longer stands for an upgrade. The
    // purchase is made on the middle card, and the refresh that follows has to pass over this one
    // without an error.
    card->Get<UpgradeCard>()->pageIndex = 8;
    // A marker text: it survives only if the refresh writes nothing to this card. The saved level,
    // the middle card's level still drawn and the busy flow show that the purchase itself ran
    // through.
    card->FindDescendant(ObjectName{"Level"})->Get<TextMesh>()->SetText("kept");
    Tap(Named("Upgrades/Body/Button"));
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);
    EXPECT_EQ(card->FindDescendant(ObjectName{"Level"})->Get<TextMesh>()->Text(), "kept");
    EXPECT_TRUE(Named("EmberStyle/Face/Level")->Get<Renderer>()->IsEnabled());
    EXPECT_TRUE(flow->busy);
}

// The cards go by their distance from the button in the world: a strip drawn half as wide shows each card as the card
// half as far away looked, and counts it far from 2.7 spacings of the world on.
TEST_F(MenuPanelsTest, ACardsSizeDepthAndFarCountGoByItsDistanceInTheWorld) {
    Visit();
    TapAll({"ShopButton"});
    const Ref<GameObject> strip = Named("Upgrades/Body/Strip"), button = Named("Upgrades/Body/Button");
    const auto screen = button->Get<CarouselScreen>();
    const auto card = [](const char* name) { return Named(Concat("Strip/", name)); };
    ASSERT_NEAR(strip->WorldScale().x, 1, 1e-4f);
    EXPECT_NEAR(card("EmberStyle")->LocalScale().x, 0.3f, 1e-6f);
    EXPECT_NEAR(card("EmberStyle")->LocalPosition().z, 0, 1e-6f);
    EXPECT_NEAR(card("Lantern")->LocalScale().y, 0.23f, 1e-6f);
    EXPECT_NEAR(card("Lantern")->LocalPosition().z, 0.4f, 1e-6f);
    // Not a position: the card's two scales and its depth packed together, to be compared below
    // with another card's.
    const Vector3 oneAway{card("StormStyle")->LocalScale().x, card("StormStyle")->LocalScale().y,
                          card("StormStyle")->LocalPosition().z};
    // The card one place out must fall short of the far look, which is scale 0.23 and depth 0.4.
    // If it had reached it, the comparison at half width would hold for any far card and prove
    // nothing.
    ASSERT_GT(oneAway.x, 0.23f);
    ASSERT_LT(oneAway.z, 0.4f);

    const Vector3 kept = strip->LocalScale();
    // The button, in the panel's pixels: card 3 is 630 of them out, and 2.7 spacings are 567.
    for (const auto& [widen, buttonX, left, right] : {std::tuple{1.f, 0.f, 5, 5},
                                                      {2.f, 0.f, 6, 6},
                                                      {0.5f, 0.f, 2, 2},
                                                      {1.f, 62.5f, 5, 5},
                                                      {1.f, 63.5f, 5, 4},
                                                      {1.f, 0.f, 5, 5}}) {
        // Cards stand 210 pixels apart, seven on each side. At full width cards 3 to 7 are past
        // 567, which gives 5; at double width card 2 is at 420 x 2 = 840, which gives 6; at half
        // width only 6 x 105 = 630 and card 7 are past it, which gives 2. With the button at 62.5,
        // card 3 on the right is 567.5 away and still counts; at 63.5 it is 566.5 away and does
        // not. The last row returns to the start and must give the first counts again.
        SCOPED_TRACE(Concat(widen, " ", buttonX));
        strip->SetLocalScale({kept.x * widen, kept.y * widen, kept.z});
        button->SetLocalX(buttonX);
        Step();
        EXPECT_EQ(screen->farLeftCount, left);
        EXPECT_EQ(screen->farRightCount, right);
        if (widen == 0.5f) {
            // Two places out at half width is 2 x 105 = 210 pixels, the distance of the card one
            // place out at full width, so both must look the same.
            const Ref<GameObject> twoAway = card("Cutpurse");
            EXPECT_NEAR(twoAway->LocalScale().x, oneAway.x, 1e-5f);
            EXPECT_NEAR(twoAway->LocalScale().y, oneAway.y, 1e-5f);
            EXPECT_NEAR(twoAway->LocalPosition().z, oneAway.z, 1e-5f);
        }
    }
}

TEST_F(MenuPanelsTest, TheShopCanBeToldToHideItsMessagesAndKeepsTheButtonAsItWas) {
    SaveApi::Save(save::skillPoints, 1);
    Visit();
    TapAll({"ShopButton"});
    ASSERT_TRUE(ShopMessage().starts_with("Not enough"));
    // One point is short of the cost of 2, so the note is showing and the button's shadow is at 0.
    // Hiding the notes must move them off the screen and leave that shadow at 0, since the button
    // still cannot sell.
    Named("Upgrades/Body/Button")->Send(msg::HideMessages);
    EXPECT_EQ(ShopMessage(), "");
    EXPECT_FALSE(OnScreen("Messages/Maxed"));
    EXPECT_FLOAT_EQ(Named("Upgrades/Body/Button/CaptionShadow")->Get<Renderer>()->color.a, 0);
}

TEST_F(MenuPanelsTest, APurchaseAndAnEquipBurstAtOnePointOverWhicheverStripIsOpen) {
    for (const ScreenShape screen :
         {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched, ScreenShape::Tablet}) {
        SCOPED_TRACE(static_cast<int>(screen));
        settings.screen = screen;
        Relaunch();
        // The pass before bought the upgrade and equipped blade 2, and saves outlive the relaunch,
        // so both are put back here. Otherwise the next screen shape would have nothing to buy or
        // equip.
        SaveApi::Save(save::skillPoints, 2);
        SaveApi::Save(save::UpgradeLevel(13), 0);
        SaveApi::Save(save::CostumeUnlock(2), 1);
        SaveApi::Save(save::selectedCostume, 1);
        Visit();
        for (const auto& [opener, panel, card] :
             {std::tuple{"ShopButton", "Upgrades", 0}, {"BladesButton", "Costumes", 1}}) {
            SCOPED_TRACE(panel);
            TapAll({opener});
            TurnTo(Concat(panel, "/Body/Strip"), card);
            Tap(Named(Concat(panel, "/Body/Button")));
            Step();
            const SpawnPool& effects = Pool(pool::EffectPool);
            int sparks = 0;
            for (int i = 0; i < effects.Count(); ++i) {
                const Ref<GameObject> spark = effects.GetSpawned(i);
                // The pool may hold other effects too. Matching only the start of the name also
                // counts a copy whose name has something after the prefab's.
                if (!spark->GetName().Text().starts_with(prefab::MenuSparkPrefab.Text())) continue;
                ++sparks;
                EXPECT_EQ(spark->Position(), Named("StripSparks")->Position());
            }
            EXPECT_EQ(sparks, 20);
            EXPECT_TRUE(OnScreen("StripSparks"));
            EXPECT_NEAR(PixelOf(Named("StripSparks")).x, PixelOf(Named(Concat(panel, "/Body/Button"))).x, 1);
            // The shop's sparks need time to leave the pool: the blades' pass counts again and
            // expects exactly 20, not 20 on top of the old ones.
            Settle();
            Wait(1);
            TapAll({Concat(panel, "/Back")});
        }
        EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);
        EXPECT_EQ(Saved(save::selectedCostume), 2);
    }
}

TEST_F(MenuPanelsTest, AStripInTheHandMovesEvenWhileTheMenuIsBusyAndLeavesTheButtonAndWhatItSaysAsTheLastRestLeftThem) {
    SaveApi::Save(save::skillPoints, 3);
    SaveApi::Save(save::UpgradeLevel(13), 1);
    SaveApi::Save(save::CostumeUnlock(2), 1);
    Visit();
    // The two panels start from opposite states. In the shop 3 points are too few at level 1, so
    // the button is unarmed and the note shows; on the rack blade 2 is unlocked, so the button is
    // armed and the story shows. In both, says() is 1 before the drag and must still be 1 during
    // it.
    for (const auto& [opener, panel, card, armed] :
         {std::tuple{"ShopButton", "Upgrades", 0, false}, {"BladesButton", "Costumes", 1, true}}) {
        SCOPED_TRACE(panel);
        TapAll({opener});
        TurnTo(Concat(panel, "/Body/Strip"), card);
        const Ref<Renderer> button = Named(Concat(panel, "/Body/Button"))->Get<Renderer>();
        // The blade's story, or the shop's note that the points fall short.
        const auto says = [&] {
            return armed ? Named("Info/Story")->Get<TextMesh>()->color.a : float(!ShopMessage().empty());
        };
        ASSERT_EQ(says(), 1);
        const float look = button->color.a;
        const Ref<GameObject> strip = Named(Concat(panel, "/Body/Strip"));
        const float rest = strip->LocalPosition().x;
        const Vector2 from{568, 390};
        flow->busy = true;  // as for a moment after a purchase, which holds the buttons but not the strip
        Feed().TouchDown(0, from);
        Step();
        // Twenty moves of 4 pixels pull the strip 80 pixels to the left while the flow is busy.
        // The checks that follow run before the finger lifts, because a release lets the strip
        // come to rest on a card and the button and note may then change.
        for (int i = 1; i <= 20; ++i, Step()) Feed().TouchMove(0, from + Vector2{-4, 0} * float(i));
        flow->busy = false;
        ASSERT_NE(strip->LocalPosition().x, rest);
        EXPECT_EQ(button->color.a, look) << "the button stays as the strip moves";
        EXPECT_EQ(says(), 1);
        Feed().TouchUp(0, from + Vector2{-80, 0});
        Wait(1.5f);
        TapAll({Concat(panel, "/Back")});
    }
}

TEST_F(MenuPanelsTest, WhereThereIsNoEffectTheShopTypesPageZero) {
    SaveApi::Save(save::UpgradeLevel(13), 1);
    SaveApi::Save(save::UpgradeLevel(9), 3);
    Visit();
    TapAll({"ShopButton"});
    // A page number is the upgrade's number times 100 plus the level. Card 0 is upgrade 13 at
    // level 1, so it shows 1301 now and 1302 next. Card 1 is upgrade 14 at level 0, with no effect
    // yet, hence 0 and then 1401. Card 2 is upgrade 9 at its top level 3, hence 903 and then 0.
    for (const auto& [card, current, next] : {std::tuple{0, 1301, 1302}, {1, 0, 1401}, {2, 903, 0}}) {
        TurnTo("Upgrades/Body/Strip", card);
        for (const auto& [box, page] : {std::pair{"Current", current}, {"Coming", next}}) {
            const Ref<GameObject> effect = Named(Concat(box, "/Frame/Root/Effect"));
            EXPECT_EQ(effect->Get<LocalizedPagedText>()->shownKey, page) << box << ' ' << card;
            EXPECT_EQ(effect->Get<TextMesh>()->Text(), GlobalSettings::Text("upgrade_effects", page));
        }
    }
}

TEST_F(MenuPanelsTest, StatsStayBetweenTheirFloorAndTheirCapAndAreSavedOnClosing) {
    SaveApi::Save(save::statPoints, 3);
    SaveApi::Save(save::savedLevelA, 34);
    SaveApi::Save(save::savedHealthLevel, 2);
    Visit();
    // Traced with 3 points: strength goes from 34 to 35 and the second plus stops at that cap.
    // Health's minus does nothing at its saved 2, and luck goes up and back down. Health then
    // takes a point to reach 3 and skill takes the last, so luck's second plus has none left, and
    // the locked hero 4 ignores its tap.
    TapAll({"HeroButton", "Strength/Plus", "Strength/Plus", "Health/Minus", "Luck/Plus", "Luck/Minus", "Health/Plus",
            "Skill/Plus", "Luck/Plus", "Slots/Hero4"});
    // The value shown is 5 plus the level, so 35 reads "40". The points on disk are still 3
    // because nothing is written until the panel closes.
    EXPECT_EQ(TextAt("Stats/Strength/Value"), "40");
    EXPECT_EQ(Saved(save::statPoints), 3);
    // Once saved, health 3 is the new floor, so after reopening the minus cannot take it back. A
    // minus undoes only what was added since the panel opened. The saved health of 145 is 100 plus
    // 15 for each of the 3 levels.
    TapAll({"HeroStatus/Back", "HeroButton", "Health/Minus", "HeroStatus/Back"});
    for (const auto& [key, value] : {std::pair<SaveKey, int>{save::statPoints, 0},
                                     {save::savedLevelA, 35},
                                     {save::savedHealthLevel, 3},
                                     {save::savedLevelB, 1},
                                     {save::savedLevelC, 0},
                                     {save::savedHealth, 145},
                                     {save::selectedHero, -1}})
        EXPECT_EQ(Saved(key), value) << key.Text();
}

TEST_F(MenuPanelsTest, APlusOrMinusThatTheScreenHidesDarkensAtNoTouch) {
    SaveApi::Save(save::statPoints, 1);
    Visit();
    TapAll({"HeroButton"});
    // With no point pending, the minus has nothing to take back, so its renderer is off although
    // the object is still there to be touched. A press darkens a shown button to 0.7 and must
    // leave the hidden one at 1.
    for (const auto& [button, shown] : {std::pair{"Strength/Minus", false}, {"Strength/Plus", true}}) {
        const Ref<Renderer> face = Named(button)->Get<Renderer>();
        ASSERT_EQ(face->IsEnabled(), shown) << button;
        Feed().TouchDown(0, PixelOf(face->Object()));
        Step();
        EXPECT_FLOAT_EQ(face->color.r, shown ? 0.7f : 1) << button;
        Feed().TouchUp(0, PixelOf(face->Object()));
        Step(2);
    }
}

TEST_F(MenuPanelsTest, AButtonLetGoOnceItsPanelHasGoneBusyKeepsTheShadeOfItsPress) {
    Visit();
    TapAll({"HeroButton"});
    const Ref<Renderer> face = Named("HeroStatus/Back")->Get<Renderer>();
    // The busy pass has to come first: in the other pass the release counts as a click and closes
    // the panel, which would leave no button to press again.
    for (const bool busy : {true, false}) {
        Feed().TouchDown(0, PixelOf(face->Object()));
        Step();
        ASSERT_FLOAT_EQ(face->color.r, 0.7f);
        flow->busy = busy;
        Feed().TouchUp(0, PixelOf(face->Object()));
        Step(2);
        EXPECT_FLOAT_EQ(face->color.r, busy ? 0.7f : 1) << busy;
        flow->busy = false;
        if (busy) continue;
        EXPECT_TRUE(WaitUntil([&] { return flow->mainMenuIdle; }, 2)) << "the release that lightens it also clicks";
    }
}

TEST_F(MenuPanelsTest, WhileAScreenIsBusyTheBackButtonWaitsButTheMapsAndTheStatButtonsAnswer) {
    SaveApi::Save(save::statPoints, 1);
    Visit();
    // The flow is held busy by hand, so plain taps and fixed waits are used here. Settle waits for
    // an open panel to be free, which would not come about until the flag is cleared below.
    flow->busy = true;
    Tap(Named("HeroButton"));
    Wait(1.5f);
    ASSERT_TRUE(flow->IsOpen(MenuPanel::HeroStatus));
    Tap(Named("Strength/Plus"));
    EXPECT_EQ(TextAt("Stats/Strength/Value"), "6");
    Tap(Named("HeroStatus/Back"));
    Wait(1.5f);
    EXPECT_TRUE(flow->IsOpen(MenuPanel::HeroStatus));
    flow->busy = false;
    TapAll({"HeroStatus/Back"});
    EXPECT_TRUE(flow->mainMenuIdle);
}

TEST_F(MenuPanelsTest, AChosenHeroIsSavedWithTheStatsOrNotAtAll) {
    SaveApi::Save(save::statPoints, 1);
    SaveApi::Save(save::HeroUnlockFlag(2), 1);
    Visit();
    std::filesystem::create_directory(saveFolder.Path() + "/savedLevelC");  // The stats cannot be saved.
    TapAll({"HeroButton", "Strength/Plus", "Slots/Hero2"});
    Tap(Named("HeroStatus/Back"));
    Step(10);
    EXPECT_EQ(TakeErrors("savedLevelC"), 1);
    // One stat that cannot be written holds back the whole save on closing. The chosen hero 2
    // never reaches the disk, and the point that was spent still counts as 1 there.
    EXPECT_EQ(Saved(save::selectedHero), -1);
    EXPECT_EQ(Saved(save::statPoints), 1);
}

TEST_F(MenuPanelsTest, AChangeThatCannotBeSavedIsToldAndUndoneAndTheMenuGoesOn) {
    // Puts an empty folder where the key's file belongs, so that saving the key fails. The file
    // has to go first, as create_directory does not replace it. Removing the returned path takes
    // the folder away and lets saves through again.
    const auto blocked = [&](const char* key) {
        const std::string path = saveFolder.Path() + "/" + key;
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        return path;
    };
    const auto told = [&](const char* key) {
        EXPECT_EQ(TakeErrors(key), 1);
        EXPECT_TRUE(Named("SaveFailed")->IsActive());
        EXPECT_TRUE(OnScreen("SaveFailed/Pill/Words"));
    };
    SaveApi::Save(save::statPoints, 1);
    SaveApi::Save(save::skillPoints, 2);
    SaveApi::Save(save::heroLevel, 2);
    SaveApi::Save(save::heroRecordValue, 700);
    Visit();

    // Closing the hero's screen: the menu comes back and answers, and the point is pending no more.
    std::string blocker = blocked("savedLevelC");
    TapAll({"HeroButton", "Strength/Plus", "HeroStatus/Back"});
    told("savedLevelC");
    TapAll({"HeroButton"});
    EXPECT_EQ(TextAt("Stats/Strength/Value"), "5");

    // The reset of the stats: coins and points stay as they are on disk.
    TapAll({"HeroStatus/Reset", "HeroPrompt/Content/Accept"});
    told("savedLevelC");
    std::filesystem::remove(blocker);
    TapAll({"Strength/Plus", "HeroStatus/Back"});
    // This close writes whatever the panel holds in memory, so leftovers of the refused reset
    // would show here. A reset that goes through costs 300 coins, which would leave 400 instead of
    // 700, and the points would not come out at 0 with strength at 1.
    EXPECT_EQ(Saved(save::statPoints), 0);
    EXPECT_EQ(Saved(save::savedLevelA), 1);
    EXPECT_EQ(Saved(save::heroRecordValue), 700);

    // A purchase of an upgrade: once the folder takes saves again, the same points buy it once.
    blocker = blocked("skillPoints");
    TapAll({"ShopButton", "Upgrades/Body/Button"});
    told("skillPoints");
    std::filesystem::remove(blocker);
    Wait(1);
    TapAll({"Upgrades/Body/Button"});
    EXPECT_EQ(Saved(save::skillPoints), 0);
    EXPECT_EQ(Saved(save::UpgradeLevel(13)), 1);

    // A refused reset of the upgrades: the cards show again what is on disk.
    blocker = blocked("skillPoints");
    TapAll({"Upgrades/Reset", "ShopPrompt/Content/Accept"});
    told("skillPoints");
    std::filesystem::remove(blocker);
    EXPECT_EQ(Named("Strip/EmberStyle")->FindDescendant(ObjectName{"Level"})->Get<TextMesh>()->Text(), "1");
}

TEST_F(MenuPanelsTest, ANewlyChosenHeroIsCheeredWithTenSparksJustBeforeItsOwnSlot) {
    SaveApi::Save(save::HeroUnlockFlag(7), 1);
    Visit();
    TapAll({"HeroButton", "Slots/Hero7"});
    Tap(Named("HeroStatus/Back"));
    // Choosing a slot writes nothing yet; the hero is saved as the screen closes. The wait ends as
    // soon as the key reads 7, so the sparks are looked at while they still stand where they were
    // set.
    ASSERT_TRUE(WaitUntil([] { return Saved(save::selectedHero) == 7; }));
    const SpawnPool& effects = Pool(pool::EffectPool);
    int sparks = 0;
    for (int i = 0; i < effects.Count(); ++i)
        if (effects.GetSpawned(i)->GetName().Text().starts_with(prefab::MenuSparkPrefab.Text())) {
            ++sparks;
            EXPECT_EQ(effects.GetSpawned(i)->Position(), (Named("Slots/Hero7")->Position() + Vector3{0, 0, -0.1f}));
        }
    EXPECT_EQ(sparks, 10);
}

TEST_F(MenuPanelsTest, TheHeroScreenStopsAsItWakesWithoutTheFlowAndAsItStartsWithoutItsSparks) {
    // The screen is made on its own, with no menu scene around it. Awake reports the missing tag
    // once. The step then lets it start, where the pool is missed at least once, and the last call
    // takes whatever other errors that left.
    Make("HeroStatusScreen: {}");
    EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), 1);
    Step();
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    TakeErrors("");
}

TEST_F(MenuPanelsTest, AHeroSlotTakesTouchesOnlyWhileItsFaceShows) {
    SaveApi::Save(save::HeroUnlockFlag(7), 1);
    Visit();
    TapAll({"HeroButton"});
    const Ref<Renderer> face = Named("Slots/Hero7")->Get<Renderer>();
    face->SetEnabled(false);
    Tap(face->Object());
    Step(2);
    // A tap that is taken sets the hero's seen flag to 1. Before that the flag reads 0 and not the
    // -1 of a missing key, so it has already been written by then. The same tap is made twice, and
    // only the renderer's state differs.
    EXPECT_EQ(Saved(save::heroSeenFlag.Numbered(7)), 0);
    face->SetEnabled(true);
    Tap(face->Object());
    Step(2);
    EXPECT_EQ(Saved(save::heroSeenFlag.Numbered(7)), 1);
}

TEST_F(MenuPanelsTest, ALockedHeroSlotDoesNothingAndPlaysNothing) {
    Visit();
    TapAll({"HeroButton"});
    // The text is typed out after the screen opens. Without this wait it would still be changing
    // by itself, and the comparison below would blame the tap. The 60 steps after the tap are one
    // second, time enough for a new text to begin.
    Wait(4);
    const std::string shown = TextAt("TextAnchor/Main");
    ASSERT_FALSE(AudioController::IsPlaying(sound::MenuClickSound));
    Tap(Named("Slots/Hero4"));
    Step();
    EXPECT_FALSE(AudioController::IsPlaying(sound::MenuClickSound));
    Step(60);
    EXPECT_EQ(TextAt("TextAnchor/Main"), shown);
    TapAll({"HeroStatus/Back"});
    EXPECT_NE(Saved(save::selectedHero), 4);
}

TEST_F(MenuPanelsTest, AHeroThreeSlotChoosesAndClicksButShowsNoInfo) {
    SaveApi::Save(save::HeroUnlockFlag(7), 1);
    Visit();
    TapAll({"HeroButton"});
    Wait(4);
    const std::string shown = TextAt("TextAnchor/Main");
    const Ref<GameObject> slot = Named("Slots/Hero7");
    // Hero 7's slot is unlocked and so takes touches; from here on it answers for hero 3. The
    // click sound and the lost new mark show that the tap was taken, while the unchanged text
    // shows that this hero brings up no info.
    slot->Get<HeroSlotButton>()->hero = 3;
    Tap(slot);
    Step();
    EXPECT_TRUE(AudioController::IsPlaying(sound::MenuClickSound));
    EXPECT_FALSE(slot->Get<HeroSlotButton>()->IsNew());
    Step(60);
    EXPECT_EQ(TextAt("TextAnchor/Main"), shown);
}

TEST_F(MenuPanelsTest, TheHintKeysSetEveryHintFlagOnceASlotAndRecruitNoOne) {
    Visit();
    // The digit 3 sets none; the others set flags 0 to 10 in turn.
    Press(key::Digit3Key);
    for (int flag = 0; flag < save::kHintFlagCount; ++flag) EXPECT_EQ(Saved(save::HintFlag(flag)), -1) << flag;
    for (const Key key :
         {key::Digit1Key, key::Digit2Key, key::Digit4Key, key::Digit5Key, key::Digit6Key, key::Digit7Key,
          key::Digit8Key, key::Digit9Key, key::Digit0Key, key::DebugKeyA, key::DebugKeyB})
        Press(key);
    for (int flag = 0; flag < save::kHintFlagCount; ++flag) EXPECT_EQ(Saved(save::HintFlag(flag)), 1) << flag;
    // A missing key reads -1 and a hero still locked may read 0. Both mean not recruited, so the
    // check is only against 1.
    for (int hero = 1; hero <= 12; ++hero) EXPECT_NE(Saved(save::HeroUnlockFlag(hero)), 1) << hero;
}

TEST_F(MenuPanelsTest, AStageButtonAnswersSelectAndRefreshByMessage) {
    SaveApi::Save(save::stageProgress, 3);
    Visit();
    TapAll({"Chapter1"});
    const Ref<GameObject> row = Named("Page1/Row");
    // Children count from 0, so index 3 is stage 4, which is closed and grey at a progress of 3.
    // The progress is then raised in the flow by hand, and the button takes it up when it is sent
    // Refresh.
    const Ref<Renderer> fourth = row->Children()[3]->Get<Renderer>();
    ASSERT_EQ(fourth->color, kGrey);
    row->Children()[3]->Send(msg::Select);
    flow->stageProgress = 4;
    row->Children()[3]->Send(msg::Refresh);
    EXPECT_EQ(fourth->color, kWhite);
    // Stage 4 was sent Select while it was closed. Stage 1 is chosen last, and it is the one that
    // Play must start.
    row->Children()[0]->Send(msg::Select);
    EXPECT_EQ(Play(), "1");
}

TEST_F(MenuPanelsTest, EachResetGivesBackEveryPointEarnedAndLeavesTheOtherPanelAlone) {
    for (const bool hero : {true, false}) {
        Relaunch();
        SaveApi::Save(save::heroLevel, 8);
        SaveApi::Save(save::heroRecordValue, 700);
        for (const SaveKey key : {SaveKey(save::statPoints), SaveKey(save::skillPoints),
                                  SaveKey(save::savedHealthLevel), save::UpgradeLevel(5)})
            SaveApi::Save(key, 1);
        Visit();
        // A point that is still pending must not come back on top.
        if (hero)
            TapAll({"HeroButton", "Luck/Plus", "HeroStatus/Reset", "HeroPrompt/Content/Accept", "HeroStatus/Back"});
        if (!hero) TapAll({"ShopButton", "Upgrades/Reset", "ShopPrompt/Content/Accept", "Upgrades/Back"});
        // A reset costs 300 coins, 700 to 400. At hero level 8 it gives back 16 points, far more
        // than the 1 left and the 1 spent in the saves, so the total goes by what was earned and
        // not by adding up what is on disk. The other panel's values keep the 1 they started with.
        EXPECT_EQ(Saved(save::heroRecordValue), 400);
        EXPECT_EQ(Saved(save::statPoints), hero ? 16 : 1);
        EXPECT_EQ(Saved(save::savedHealthLevel), hero ? 0 : 1);
        EXPECT_EQ(Saved(save::savedHealth), hero ? 100 : 115);
        EXPECT_EQ(Saved(save::savedLevelC), 0);
        EXPECT_EQ(Saved(save::skillPoints), hero ? 1 : 16);
        EXPECT_EQ(Saved(save::UpgradeLevel(5)), hero ? 1 : 0);
    }
}

TEST_F(MenuPanelsTest, OnlyABladeThatWasFoundCanBeEquippedAndOnlyItsInfoIsShown) {
    // The key's presence is what counts as found, even with 0 in it: blades 23, 24 and 45 can all
    // be equipped below. Blade 1 needs no key.
    for (const int costume : {23, 24, 45}) SaveApi::Save(save::CostumeUnlock(costume), 0);
    Visit();
    TapAll({"BladesButton"});
    // Pages 0 to 22 hold blades 1 to 23, and pages -1 to -22 hold blades 24 to 45. Page -2 is
    // therefore blade 25, which has no key, so the press there leaves 24 equipped.
    for (const auto& [card, equipped] : {std::pair{22, 23}, {-1, 24}, {-2, 24}, {-22, 45}, {0, 1}}) {
        TurnTo("Costumes/Body/Strip", card);
        TapAll({"Costumes/Body/Button"});
        EXPECT_EQ(Saved(save::selectedCostume), equipped) << card;
        const float shown = card == -2 ? 0 : 1;
        EXPECT_EQ(Named("Info/About")->Get<TextMesh>()->color.a, shown) << card;
        EXPECT_EQ(Named("Info/Story")->Get<TextMesh>()->color.a, shown) << card;
        // A blade not found hides the bonuses' icons and values, and keeps their names and the last values' texts.
        EXPECT_TRUE(Named("Info/Bonuses/Luck/Label")->Get<Renderer>()->IsEnabled()) << card;
        EXPECT_EQ(Named("Info/Bonuses/Luck/Icon")->Get<Renderer>()->IsEnabled(), card != -2) << card;
        EXPECT_EQ(Named("Info/Bonuses/Luck/Value")->Get<TextMesh>()->color.a, shown) << card;
        EXPECT_FALSE(TextAt("Info/Bonuses/Luck/Value").empty()) << card;
    }
}

TEST_F(MenuPanelsTest, ASavedBladeNumberOffTheRackLeavesEveryMarkerAsTheRackHasIt) {
    const auto marked = [](int blade) {
        return Named(Concat("Strip/Blade", blade, "/Face"))->FindDescendant(ObjectName{"Equipped"})->IsActive();
    };
    // Blades run from 1 to 45, so 0 and 46 each miss the rack by one. For such a number the
    // markers stay as the scene has them, lit on all four blades looked at. Only a number on the
    // rack, such as 2 below, puts the other markers out.
    for (const int saved : {0, 46}) {
        Relaunch();
        SaveApi::Save(save::selectedCostume, saved);
        Visit();
        for (const int blade : {1, 2, 24, 45}) EXPECT_TRUE(marked(blade)) << saved << " " << blade;
    }
    Relaunch();
    SaveApi::Save(save::selectedCostume, 2);
    Visit();
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1));
}

TEST_F(MenuPanelsTest, ABladeCardPlacedOffTheRackShowsNoBladeTakesNoMarkerAndIsNotCounted) {
    // Blade 24 belongs on page -1. Page 23 is one past the last on that side, so the card stands
    // for no blade, although 24 is both unlocked and equipped in the saves.
    AddContent("scenes",
               "OffRack:\n  extends: MenuScene\n  children:\n"
               "    PanelCamera/Pixels/Costumes/Body/Strip/Blade24: {CostumeCard: {pageIndex: 23}}\n");
    SaveApi::Save(save::CostumeUnlock(24), 1);
    SaveApi::Save(save::selectedCostume, 24);
    Load("OffRack");
    // Visit would load the plain menu scene, so its steps are done by hand here. The flow has to
    // be found before Settle, which reads it.
    flow = ScreenFlowController::Find();
    Settle();
    TapAll({"BladesButton"});
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_EQ(TextAt("Strip/Blade24/Face/Name"), "");
    EXPECT_FALSE(Named("Strip/Blade24/Face")->FindDescendant(ObjectName{"Equipped"})->IsActive());
    EXPECT_FALSE(Named("Strip/Blade1/Face")->FindDescendant(ObjectName{"Equipped"})->IsActive());
    EXPECT_EQ(Named("Costumes/Body/Button")->Get<CarouselScreen>()->farRightCount, 0);
}

TEST_F(MenuPanelsTest, WithEveryBladeOpenTheRackCountsTheScenesBladesAndNoSavedOne) {
    // Entries go by blade from 1, so the scene opens only blades 1 and 3, while the save below
    // unlocks only blade 2. With allCostumesOpen set, the scene's list decides: the press on page
    // 1, blade 2, equips nothing, and the one on page 2 equips blade 3. Blade 2 also keeps the
    // white name of a blade not found.
    std::string unlocked = "1";
    for (int costume = 2; costume <= 45; ++costume) unlocked += costume == 3 ? ", 1" : ", 0";
    AddContent("scenes", Concat("OpenRack:\n  extends: MenuScene\n  children:\n"
                                "    Flow: {ScreenFlowController: {allCostumesOpen: true}}\n"
                                "    PanelCamera/Pixels/Costumes/Body/Button: {CostumeScreen: {unlocked: [",
                                unlocked, "]}}\n"));
    SaveApi::Save(save::CostumeUnlock(2), 1);
    Load("OpenRack");
    flow = ScreenFlowController::Find();
    Settle();
    TapAll({"BladesButton"});
    for (const auto& [card, equipped] : {std::pair{1, -1}, {2, 3}}) {
        TurnTo("Costumes/Body/Strip", card);
        TapAll({"Costumes/Body/Button"});
        EXPECT_EQ(Saved(save::selectedCostume), equipped) << card;
    }
    EXPECT_EQ(Named("Strip/Blade2/Face/Name")->Get<TextMesh>()->color, kWhite);
}

TEST_F(MenuPanelsTest, ABladeNotYetFoundIsNamedInWhiteAndAFoundOneInItsOwnColour) {
    SaveApi::Save(save::CostumeUnlock(3), 1);
    Visit();
    const Color cream = Named("Strip/Blade3/Face/Name")->Get<TextMesh>()->color;
    EXPECT_NE(cream, kWhite);
    EXPECT_EQ(Named("Strip/Blade2/Face/Name")->Get<TextMesh>()->color, kWhite);
    // Blade 1 has no saved key and still shows the colour of a found blade, since it is there from
    // the start.
    EXPECT_EQ(Named("Strip/Blade1/Face/Name")->Get<TextMesh>()->color, cream);
}

TEST_F(MenuPanelsTest, AStripRestingOffItsCardsLeavesTheButtonArmedAndItsPressBuysAndEquipsNothing) {
    SaveApi::Save(save::CostumeUnlock(2), 1);
    Visit();
    for (const auto& [opener, panel, card] :
         {std::tuple{"ShopButton", "Upgrades", 0}, {"BladesButton", "Costumes", 1}}) {
        SCOPED_TRACE(panel);
        TapAll({opener});
        TurnTo(Concat(panel, "/Body/Strip"), card);
        const Ref<GameObject> button = Named(Concat(panel, "/Body/Button"));
        ASSERT_EQ(button->Get<Renderer>()->color.a, 1) << "armed";
        // Tells the button's screen directly that the strip rests on page 99, which has no card.
        // The button must keep the armed look of the card before it, and nothing may be reported
        // as an error.
        button->Get<CarouselScreen>()->OnPageSettled(99);
        EXPECT_EQ(TakeErrors(""), 0);
        EXPECT_EQ(button->Get<Renderer>()->color.a, 1);
        Tap(button);
        Step();
        // The press is still taken, as the busy flow shows, but it buys and equips nothing: both
        // keys were never written and read -1. Back does not answer while the flow is busy, so
        // Settle has to come before it.
        EXPECT_TRUE(flow->busy);
        EXPECT_EQ(Saved(save::skillPoints), -1);
        EXPECT_EQ(Saved(save::selectedCostume), -1);
        Settle();
        TapAll({Concat(panel, "/Back")});
    }
}

TEST_F(MenuPanelsTest, PointsUpgradesAndBladeAreFeltInBattleAfterARestart) {
    SaveApi::Save(save::stageProgress, 2);
    SaveApi::Save(save::statPoints, 6);
    SaveApi::Save(save::CostumeUnlock(2), 1);
    // The first battle is the measure, with the 6 points still unspent and blade 2 unlocked but
    // not equipped.
    const Ref<HeroController> plain = RestartIntoBattle();
    // The numbers are copied out now, because the relaunch below ends the run that this hero
    // belongs to.
    const int damage = plain->sweepDamage, health = plain->Get<PlayerHealth>()->maxHealth;

    Relaunch();
    Visit();
    TapAll({"HeroButton", "Health/Plus"});
    // One of the 6 points went to health and the other 5 go to strength, which together are worth
    // 1 damage. The purchase is paid from the points the menu has when none are saved, and one
    // press of Next brings blade 2 up from blade 1.
    for (int i = 0; i < 5; ++i) TapAll({"Strength/Plus"});
    TapAll({"HeroStatus/Back", "ShopButton", "Upgrades/Body/Button", "Upgrades/Back", "BladesButton",
            "Costumes/Body/Next", "Costumes/Body/Button", "Costumes/Back"});
    const Ref<HeroController> grown = RestartIntoBattle();
    EXPECT_EQ(grown->sweepDamage, damage + 2);  // one from the points, one from the blade
    EXPECT_EQ(grown->Get<PlayerHealth>()->health, health + 5);
    EXPECT_EQ(grown->upgradeLevelG, 1);
    EXPECT_EQ(grown->costume, 2);
}

TEST_F(MenuPanelsTest, TheAwardsScrollToTheLastAndLeaveNothingOverTheMap) {
    SaveApi::Save(save::AwardOnceKey(44), 1);
    SaveApi::Save(save::AwardOnceKey(45), 0);
    Visit();
    // The window fades in with the list; the medal and the texts keep their own looks meanwhile.
    Tap(Named("AwardsButton"));
    Wait(0.1f);
    const auto drawn = [](const char* path) {
        const Ref<Renderer> part = Named(path)->Get<Renderer>();
        return part->color.a * part->fade;
    };
    EXPECT_GT(flow->backdropAlpha, 0);
    EXPECT_LT(flow->backdropAlpha, 1);
    EXPECT_NEAR(drawn("Award1"), flow->backdropAlpha, 0.1f) << "a step behind at most";
    // Award 1 is locked, so its title's own alpha is 0.5 and its medal's 0.6. Finding exactly
    // these halfway through the fade shows that the list's fade reaches the window but not the
    // parts on it.
    EXPECT_FLOAT_EQ(drawn("Award1/Title"), 0.5f);
    EXPECT_FLOAT_EQ(drawn("Award1/Medal"), 0.6f);
    Settle();
    for (int i = 0; i < 5; ++i) Drag({568, 60}, {0, 400}, 15);
    ASSERT_TRUE(OnScreen("Award45"));
    EXPECT_TRUE(Named("Award44/Earned")->Get<Renderer>()->IsEnabled());
    EXPECT_FALSE(Named("Award45/Earned")->Get<Renderer>()->IsEnabled());
    // The earned look, then the locked one: the window's shade, the medal's colour, and the three texts' alphas.
    const auto rgba = [](Color c) { return Concat("(", c.r, " ", c.g, " ", c.b, " ", c.a, ")"); };
    // Puts an award's whole look into one string, so that a single comparison covers it and a
    // failure prints all of it. A locked award's texts have half the alpha of an earned one's: 1
    // becomes 0.5, and the shadow's 0.47 becomes 0.235.
    const auto look = [&rgba](int award) {
        const auto part = [award](const char* name) { return Named(Concat("Award", award, name))->Get<Renderer>(); };
        const Ref<Renderer> window = Named(Concat("Award", award))->Get<Renderer>();
        return Concat(window->shade, " ", rgba(window->color), " ", rgba(part("/Medal")->color), " ",
                      part("/Title")->color.a, " ", part("/TitleShadow")->color.a, " ", part("/How")->color.a);
    };
    const std::string window = rgba({1, 1, 1, flow->backdropAlpha});
    EXPECT_EQ(look(44), Concat("0 ", window, " (1 1 1 1) 1 0.47 1"));
    EXPECT_EQ(look(45), Concat("1 ", window, " ", rgba({1, 0.988f, 0.925f, 0.6f}), " 0.5 0.235 0.5"));
    EXPECT_EQ(Named("Award44/TitleShadow")->Get<TextMesh>()->Text(), Named("Award44/Title")->Get<TextMesh>()->Text());
    TapAll({"Achievements/Back"});
    // The list was left scrolled to its end, so every title is checked: closing has to clear the
    // map from wherever the list stood.
    for (int award = 1; award <= 45; ++award) EXPECT_FALSE(OnScreen(Concat("Award", award, "/Title"))) << award;
}

TEST_F(MenuPanelsTest, EachEarnedAwardCountsButTheLastAndASavedZeroIsLocked) {
    for (const int award : {3, 44, 45}) SaveApi::Save(save::AwardOnceKey(award), award == 3 ? 0 : 1);
    Visit();
    // Awards 44 and 45 are both earned, but the last one is left out of the count, which makes 1.
    // Award 3 has a key with 0 in it and stays locked; for awards the value decides, not the key's
    // presence as with the blades.
    EXPECT_EQ(flow->awards.earnedCount, 1);
    for (const int award : {1, 3, 44, 45}) {
        const bool earned = award > 3;
        EXPECT_EQ(flow->awards.earned[award], earned) << award;
        EXPECT_EQ(Named(Concat("Award", award))->Get<Renderer>()->shade, earned ? 0 : 1) << award;
    }
}

}  // namespace
}  // namespace cinder
