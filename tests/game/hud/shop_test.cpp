/*
 * Runs the shop panel in the arena with a real hero and purse, and checks what each offer shows,
 * sells and saves. A typical test enters with a number of coins, makes an offer as a stand would,
 * taps the buy button, then compares the purse, the save data and the panel's marks. Offers need a
 * loaded arena, since they go through the panel and hero found there. The purse lives on the hero
 * and is also saved, and some tests set the hero's amount directly, so the two can differ until a
 * purchase saves. The last test buys with keys in place of taps.
 */
#include <filesystem>
#include <functional>

#include "game/hero/hero_skin_switcher.h"
#include "game/hud/options_panel.h"
#include "game/hud/shop_buttons.h"
#include "game/hud/shop_panel.h"
#include "game/names/combat.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/hud_interfaces.h"
#include "hud_fixture.h"
#include "platform/engine/camera.h"
#include "platform/sprites/sprite.h"
#include "support/by_keys.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

// The helpers are public because the purchase table's lambdas call them through a ShopTest
// reference from inside a derived test class.
class ShopTest : public HudFixture {
public:
    // The coins are saved before the arena loads, so the hero starts with them. The panel is
    // looked up afterwards because loading brings a new one.
    void EnterWith(int coins) {
        SaveApi::Save(save::heroRecordValue, coins);
        Enter();
        shop = FindWithTag<ShopPanel>(tag::InfoPanelTag);
    }
    /// What a stand does when the hero steps on it.
    void Offer(void (ShopPanel::*open)(), void (ShopPanel::*show)(int), int ware, int price) {
        // Closing first makes each offer start from the same state, whatever the last one left
        // open. The mode and price are set before the page is shown, and the two steps let the
        // panel update before anything is read from it.
        shop->Close();
        (*shop.*open)();
        shop->SetShopMode();
        shop->SetPrice(price);
        (*shop.*show)(ware);
        Step(2);
    }
    // The ware exists in two places: the hero's switcher holds the pending costume, and the panel
    // shows the page of the same number. Setting both from one argument keeps what is shown and
    // what is put on the same.
    void OfferCostume(int costume, int price) {
        hero->Get<HeroSkinSwitcher>()->SetPendingCostume(costume);
        Offer(&ShopPanel::OpenCostumeOffer, &ShopPanel::ShowPage, costume, price);
    }
    void TapBuy() { Tap(Part("Shop", "OfferButton")); }
    // A disabled mark gives an empty name, which tests as false, so EXPECT_FALSE(Mark()) means
    // that no mark is shown even if the sprite still holds an old picture.
    SpriteName Mark() {
        const Ref<Sprite> mark = Part("Shop", "Mark")->Get<Sprite>();
        return mark->IsEnabled() ? mark->GetSprite() : SpriteName();
    }
    // Any colour but white counts as red.
    bool PriceIsRed() { return Part("Price", "Amount")->Get<TextMesh>()->color != kWhite; }
    bool Invites() { return Part("Shop", "BuyGlow")->IsActive(); }

    Ref<ShopPanel> shop;
};

// Each row starts with 100 coins. At 40 the money ends the sales: two are sold, 20 coins are left,
// the price turns red and no maxed mark shows. At 10 the bag ends them: three are sold, 70 coins
// are left, the mark shows and the price stays white. A price of 101 is one coin too many, while
// 50 spends the purse to exactly 0.
TEST_F(ShopTest, SellsConsumablesUntilTheMoneyOrTheBagRunsOut) {
    const struct {
        int item, price, sold;
        bool maxed;
    } rows[] = {{1, 40, 2, false}, {2, 10, 3, true}, {3, 101, 0, false}, {4, 50, 2, false}, {5, 20, 1, true}};
    EnterWith(0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        // Set on the hero directly, so what one row spends does not carry into the next.
        hero->heroRecordValue = 100;
        Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, row.item, row.price);
        // Five taps are more than any row can sell, so the later ones must be refused.
        for (int i = 0; i < 5; ++i) TapBuy();
        EXPECT_EQ(SaveApi::LoadOr(save::optionValue.Numbered(row.item), 0), row.sold);
        EXPECT_EQ(TextOf(Part("Shop", "Count")), Concat(row.sold));
        EXPECT_EQ(hero->heroRecordValue, 100 - row.sold * row.price);
        EXPECT_EQ(Mark() == sprite::MaxedMarkSprite, row.maxed);
        EXPECT_EQ(PriceIsRed(), !row.maxed);
        EXPECT_FALSE(Invites());
    }
}

TEST_F(ShopTest, ABuyButtonSetToAKindWithNoSlotClicksAndSellsNothing) {
    EnterWith(100);
    Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, 1, 10);
    const Ref<ValueButton> button = Part("Shop", "OfferButton")->Get<ValueButton>();
    // The consumables are numbered 1 to 5, so 0 and 6 are the nearest kinds outside them.
    for (const int kind : {0, 6}) {
        SCOPED_TRACE(kind);
        button->SetKind(kind);
        TapBuy();
        EXPECT_EQ(hero->heroRecordValue, 100);
        EXPECT_EQ(TextOf(Part("Shop", "Count")), "0");
    }
    // One sale at 10 after the refused taps shows that the same button, panel and purse still
    // work, and that only the kind had stopped them.
    button->SetKind(1);
    TapBuy();
    EXPECT_EQ(hero->heroRecordValue, 90);
}

TEST_F(ShopTest, UsingTheConsumableOnSaleUpdatesThePage) {
    EnterWith(100);
    Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, 1, 10);
    Press(key::SelectKey);
    ASSERT_EQ(TextOf(Part("Shop", "Count")), "1");
    // The count must fall while the page stays open: nothing is offered again between the two
    // presses.
    Press(key::ItemKey);
    EXPECT_EQ(TextOf(Part("Shop", "Count")), "0");
}

TEST_F(ShopTest, AnItemIsShownAsHadByItsOwnHintFlagAndNotByItsRecruit) {
    EnterWith(1000);
    // The flag cannot be worked out from the item by one fixed offset: item 2 goes with flag 1,
    // but item 4 with flag 2 and item 7 with flag 5.
    for (const auto& [item, flag] : {std::pair{1, 0}, {2, 1}, {4, 2}, {7, 5}, {12, 10}}) {
        SCOPED_TRACE(item);
        // The recruit flag is saved first and alone, to show that it brings no mark; only the hint
        // flag saved further down does. The item is offered again after that so that the page
        // reads the new flag.
        SaveApi::Save(save::HeroUnlockFlag(item), 1);
        Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, item, 200);
        EXPECT_FALSE(Mark());
        EXPECT_TRUE(Invites());
        SaveApi::Save(save::HintFlag(flag), 1);
        Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, item, 200);
        EXPECT_EQ(Mark(), sprite::OwnedMarkSprite);
        EXPECT_FALSE(Invites());
    }
}

// The second tap must cost nothing: 500 less one price of 200 leaves 300. Item 7 sets two flags,
// hero flag 7 for the recruit and hint flag 5 for the item being had.
TEST_F(ShopTest, BuyingAHeroRecruitsHimAndMarksTheItemHadSoItIsNotSoldTwice) {
    EnterWith(500);
    Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, 7, 200);
    TapBuy();
    TapBuy();
    EXPECT_EQ(hero->heroRecordValue, 300) << "one price, once";
    EXPECT_EQ(SaveApi::LoadOr(save::HeroUnlockFlag(7), 0), 1);
    EXPECT_EQ(SaveApi::LoadOr(save::HintFlag(5), 0), 1);
    EXPECT_TRUE(Mark());
}

TEST_F(ShopTest, HideClosesThePanel) {
    EnterWith(500);
    Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, 7, 200);
    ASSERT_TRUE(Part("Shop", "Card")->Get<Sprite>()->IsEnabled());
    shop->Object()->Send(msg::Hide);
    EXPECT_FALSE(Part("Shop", "Card")->Get<Sprite>()->IsEnabled());
    EXPECT_FALSE(Invites());
}

// The button is made with no arena loaded, so there is no stage for it to find. Exactly one error
// is expected, not one for every step.
TEST_F(ShopTest, ABuyButtonWithoutTheStageFailsAsItStarts) {
    Make("{UiItem: {}, ValueButton: {}}");
    Step();
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
}

TEST_F(ShopTest, APanelWithoutTheHeroFailsAsItStartsAndStaysOpen) {
    const Ref<GameObject> panel = Instantiate(PrefabName("ShopPanel"));
    Step();
    // Taken without a count, so that these errors are out of the way and only the missing hero is
    // measured.
    TakeErrors("StageStateTag");  // its buy buttons want a stage too
    EXPECT_EQ(TakeErrors("PlayerTag"), 1);
    EXPECT_TRUE(panel->FindDescendant(ObjectName("Card"))->Get<SlicedSprite>()->IsEnabled());
}

// The single step takes off more than the 0.05 that was left, so the value ends below zero and is
// not held at 0. The next step must leave it exactly where it stopped.
TEST_F(ShopTest, AnIconFlashFadesFromWhitePastBlackWithoutAClamp) {
    EnterWith(0);
    const Ref<Sprite> icon = Part("Shop", "Consumable")->Get<Sprite>();
    icon->flash = {0.05f, 0.05f, 0.05f, 1};
    Step();
    EXPECT_LT(icon->flash.r, 0);
    EXPECT_EQ(icon->flash.g, icon->flash.r);
    const Color ended = icon->flash;
    Step();
    EXPECT_EQ(icon->flash, ended) << "a flash at or below black has ended";
}

// At 95 coins a price of 100 is refused and the purse is untouched. The 5 coins then arrive while
// the offer is open, and the panel must turn the price white and light the glow without being
// opened again. Buying spends all 100, puts costume 8 on and closes the panel.
TEST_F(ShopTest, ACoinPickedUpAtTheStandMakesACostumeBuyable) {
    EnterWith(95);
    OfferCostume(8, 100);
    EXPECT_EQ(TextOf(Part("Row2", "Sign")) + TextOf(Part("Row2", "Value")), "-2");
    TapBuy();
    EXPECT_TRUE(PriceIsRed() && !Invites());
    EXPECT_EQ(hero->heroRecordValue, 95);

    // Sent as a message, as opposed to setting the hero's field, so that the open panel has a
    // change to react to.
    hero->Send(msg::AddRecord, 5);
    EXPECT_TRUE(!PriceIsRed() && Invites());
    TapBuy();
    EXPECT_EQ(hero->heroRecordValue, 0);
    EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), 8);
    EXPECT_FALSE(Part("Shop", "Card")->Get<Sprite>()->IsEnabled());

    // For a costume the owned mark and the invitation go together, unlike for an item, where the
    // mark ends the invitation.
    hero->heroRecordValue = 100;
    OfferCostume(8, 100);
    EXPECT_EQ(Mark(), sprite::OwnedMarkSprite);
    EXPECT_TRUE(Invites()) << "an owned costume can be bought again";
}

// Each row buys one ware normally and then another of the same kind while the payment cannot be
// saved. With 1000 coins the item row pays 40 and leaves 960. The refused purchase adds 5 unsaved
// coins, so the save must still say 960 and the purse 965.
TEST_F(ShopTest, APurchaseIsOnDiskWithItsPaymentOrNotAtAll) {
    const struct {
        const char* ware;
        std::function<void(ShopTest&, int)> offer;
        SaveKey (*bought)(int);
        int kept, refused;
    } rows[] = {
        {"item", [](ShopTest& t, int n) { t.Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, n, 40); },
         [](int n) { return save::optionValue.Numbered(n); }, 2, 3},
        {"hero", [](ShopTest& t, int n) { t.Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, n, 200); },
         save::HeroUnlockFlag, 7, 5},
        {"costume", [](ShopTest& t, int n) { t.OfferCostume(n, 100); }, save::CostumeUnlock, 2, 3},
    };
    EnterWith(1000);
    const std::string blocker = saveFolder.Path() + "/heroSpentTotal";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ware);
        row.offer(*this, row.kept);
        TapBuy();
        EXPECT_EQ(SaveApi::Load<int>(row.bought(row.kept)), 1);
        EXPECT_EQ(SaveApi::Load<int>(save::heroRecordValue), hero->heroRecordValue);

        // A folder where the spent total goes: the payment cannot be saved, so neither is the ware. The purse is
        // as it was, coins picked up since the last save included, and the title says so.
        const int paid = hero->heroRecordValue;
        // A directory cannot be made where a file of that name stands, so any file from the
        // purchase before is removed first.
        std::filesystem::remove(blocker);
        std::filesystem::create_directory(blocker);
        row.offer(*this, row.refused);
        hero->heroRecordValue += 5;
        TapBuy();
        // The empty folder has to go before the next row, whose first purchase must be able to
        // save its payment.
        std::filesystem::remove(blocker);
        EXPECT_EQ(TakeErrors("heroSpentTotal': Is a directory"), 1);
        EXPECT_FALSE(SaveApi::Exists(row.bought(row.refused)));
        EXPECT_EQ(SaveApi::Load<int>(save::heroRecordValue), paid);
        EXPECT_EQ(hero->heroRecordValue, paid + 5);
        EXPECT_EQ(TextOf(Part("Shop", "Title")), "Not saved, not bought");
        // An item is also counted by the options panel, so that count must not show the refused
        // one either.
        if (std::string_view(row.ware) == "item") {
            EXPECT_EQ(OptionsPanel::Find()->ItemCount(row.refused), 0);
        }
        // Drops the 5 unsaved coins, so the next row starts with purse and save equal.
        hero->heroRecordValue = paid;
    }
    // Costume 2 was bought and costume 3 refused, so the choice must still be 2.
    EXPECT_EQ(SaveApi::Load<int>(save::selectedCostume), 2);
}

// The stand makes the offer itself here, without the Offer helper. It is placed almost on the hero
// and given time to open the panel. The prices are the stand's own, so the check is only that the
// coins went down.
TEST_F(ShopTest, EachKindOfStandOpensThePanelAndSellsItsWare) {
    EnterWith(1000);
    const std::pair<const char*, SaveKey> rows[] = {{"ConsumableStand", save::optionValue.Numbered(1)},
                                                    {"BladeStand", save::CostumeUnlock(2)},
                                                    {"HeroStand", save::HeroUnlockFlag(5)}};
    for (const auto& [kind, bought] : rows) {
        SCOPED_TRACE(kind);
        const Ref<GameObject> stand = Instantiate(PrefabName::From(kind), hero->Position() + Vector3{0, 0, 0.16f});
        Wait(3);
        const int coins = hero->heroRecordValue;
        TapBuy();
        EXPECT_EQ(SaveApi::LoadOr(bought, 0), 1);
        EXPECT_LT(hero->heroRecordValue, coins);
        // Moving the stand away does the same as the hero walking off it: the panel must close.
        stand->SetX(-5);
        Step(2);
        EXPECT_FALSE(Part("Shop", "Card")->Get<Sprite>()->IsEnabled());
    }
}

TEST_F(ShopTest, EveryCostumePageWhitensTheNote) {
    EnterWith(0);
    const Ref<TextMesh> note = Part("Shop", "HireNote")->Get<TextMesh>();
    for (const bool shopMode : {true, false}) {
        // Painted black before each mode, so the white found afterwards can only come from this
        // ShowPage call.
        note->color = kBlack;
        shopMode ? shop->SetShopMode() : shop->ClearShopMode();
        shop->ShowPage(3);
        EXPECT_EQ(note->color, kWhite) << shopMode;
    }
}

TEST_F(ShopTest, TheNoteShowsOnNoKindOfOffer) {
    EnterWith(1000);
    const Ref<TextMesh> note = Part("Shop", "HireNote")->Get<TextMesh>();
    // Switched on by hand, so that Close has something to switch off.
    note->SetEnabled(true);
    shop->Close();
    EXPECT_FALSE(note->IsEnabled());
    Offer(&ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, 7, 200);
    EXPECT_FALSE(note->IsEnabled());
    Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, 1, 10);
    OfferCostume(3, 100);
    shop->OpenFreeCostume();
    EXPECT_FALSE(note->IsEnabled());
}

// Page 46 has no costume data, yet the picture's name is still set and drawing it logs one error.
// The title keeps the words of costume 3, offered just before.
TEST_F(ShopTest, APageOfNoCostumeChangesOnlyThePicture) {
    EnterWith(0);
    OfferCostume(3, 900);
    const std::string title = TextOf(Part("Shop", "Title"));
    shop->ShowPage(46);
    EXPECT_EQ(TakeErrors("Costume46"), 1) << "there is no such picture to draw";
    EXPECT_EQ(Part("Shop", "Blade")->Get<Sprite>()->GetSprite(), sprite::Costume.Numbered(46));
    EXPECT_EQ(TextOf(Part("Shop", "Title")), title);
}

TEST_F(ShopTest, AStatRowOfNoKindIsSkippedAndTheRowsAfterItStillShow) {
    EnterWith(0);
    const Ref<PagedInfoPanelC> panel = FindWithTag<PagedInfoPanelC>(tag::InfoPanelTag);
    panel->Close();
    panel->OpenCostumeOffer();
    // The second list picks a stat for each row, counting from 1. Row 1 takes kind 1, the 4; row 2
    // has kind 0 and stays hidden; row 3 takes kind 3, the -2, shown as a sign "-" and a value
    // "2".
    panel->ShowStats(CostumeStats{{4, 9, -2, 0}}, {1, 0, 3});
    const auto part = [&](const char* row, const char* piece) {
        return Part("Shop", row)->FindChild(ObjectName::From(piece))->Get<TextMesh>();
    };
    EXPECT_TRUE(part("Row1", "Value")->IsEnabled());
    EXPECT_FALSE(part("Row2", "Value")->IsEnabled());
    ASSERT_TRUE(part("Row3", "Value")->IsEnabled());
    EXPECT_EQ(part("Row3", "Sign")->Text(), "-");
    EXPECT_EQ(part("Row3", "Value")->Text(), "2");
}

TEST_F(ShopTest, ACostumeOnTheFloorIsFree) {
    EnterWith(0);
    // An offer at 900 comes first, so that a price and rows are left over which the free costume
    // must not inherit. The purse is empty, so the tap can succeed only if nothing is charged.
    OfferCostume(3, 900);
    shop->Close();
    hero->Get<HeroSkinSwitcher>()->SetPendingCostume(25);
    hero->Get<HeroSkinSwitcher>()->SetOfferSource(Make("active: true"));
    shop->OpenFreeCostume();
    shop->ClearShopMode();
    shop->ShowPage(25);
    Step(2);
    EXPECT_EQ(Part("Row1", "Icon")->Get<Sprite>()->GetSprite(), sprite::StatKindSprite.Numbered(2));
    EXPECT_FALSE(Part("Row2", "Icon")->Get<Sprite>()->IsEnabled());
    TapBuy();
    EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), 25);
    EXPECT_EQ(hero->heroRecordValue, 0);
}

TEST_F(ShopTest, EveryWareNameFitsTheScreenAndEveryCaptionItsButton) {
    // A title is checked on every page of its table, a button's caption as the button shows it, on its plate.
    const struct {
        const char *parent, *name, *table;
        int first, last;
        bool costume;
    } rows[] = {{"TextBlock", "Title", "item_titles", 1, 9, false},
                {"TextBlock", "Title", "heroes", 0, 12, false},
                {"OfferButton", "Caption", nullptr, 0, 0, false},
                {"CostumeButton", "Caption", nullptr, 0, 0, true}};
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            Relaunch();
            EnterWith(500);
            const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
            for (const auto& row : rows) {
                row.costume ? OfferCostume(8, 10) : Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, 1, 10);
                // Rows with a text table are titles and have no plate, so the button stays null
                // and only the screen limits them.
                const Ref<GameObject> button = row.table ? nullptr : Part("Shop", row.parent);
                const Rect plate = button ? button->Get<SlicedSprite>()->Bounds() : Rect{};
                const Ref<TextMesh> words = Part(row.parent, row.name)->Get<TextMesh>();
                const Ref<Camera> camera = Camera::Showing(*words->Object());
                // A caption row runs from 0 to 0, so it is checked once, with the words the offer
                // put there. The heroes row runs from 0 to 12, which makes 13 titles.
                for (int page = row.first; page <= row.last; ++page) {
                    if (row.table) words->SetText(GlobalSettings::Text(row.table, page));
                    for (const Vector3 world : WorldCorners(*words)) {
                        // The corner is brought into the button's own space, where the plate's
                        // bounds are compared with it. The screen check uses the same corner
                        // through the camera that shows the text.
                        const Vector3 at = button ? button->InverseTransformPoint(world) : Vector3{};
                        const bool inside = !button || (at.x >= plate.x && at.x <= plate.x + plate.width &&
                                                        at.y >= plate.y && at.y <= plate.y + plate.height);
                        EXPECT_TRUE(inside && screen.Contains(camera->WorldToScreenPoint(world).XY()))
                            << row.parent << ' ' << page << ' ' << language << ' ' << screen.width;
                    }
                }
            }
        }
}

// The offer costs 50 in each row, and the look set afterwards decides what a tap does: both free
// looks give the costume for 0, the lit one takes 50, and the dim one sells nothing although the
// purse could pay.
TEST_F(ShopTest, TheCostumeButtonsLooksChangeOnlyItsPlateAndEitherFreeLookTakesForFree) {
    const struct {
        const char* look;
        void (*show)(ToggleSpriteButton&);
        SpriteName plate;
        float alpha;
        int paid;
        bool taken;
    } rows[] = {
        {"free", [](ToggleSpriteButton& b) { b.ShowFreeState(); }, sprite::ToggleSpriteA, 1, 0, true},
        {"free B", [](ToggleSpriteButton& b) { b.ShowFreeStateB(); }, sprite::ToggleSpriteB, 1, 0, true},
        {"lit", [](ToggleSpriteButton& b) { b.ShowForSale(true); }, sprite::ValueLitSprite, 1, 50, true},
        {"dim", [](ToggleSpriteButton& b) { b.ShowForSale(false); }, sprite::ValueLitSprite, 0.3f, 0, false},
    };
    EnterWith(1000);
    const Ref<GameObject> object = Part("Shop", "CostumeButton");
    const Ref<ToggleSpriteButton> button = object->Get<ToggleSpriteButton>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.look);
        // Back to costume 1 before each row, so that an 8 afterwards proves this tap took it and a
        // 1 that it did not.
        SaveApi::Save(save::selectedCostume, 1);
        hero->Get<HeroSkinSwitcher>()->SetOfferSource(Make("active: true"));
        OfferCostume(8, 50);
        // Read after the offer and before the look changes, so a difference could come only from
        // the look.
        const std::string caption = TextOf(Part("CostumeButton", "Caption"));
        row.show(*button);
        EXPECT_EQ(object->Get<Sprite>()->GetSprite(), row.plate);
        EXPECT_FLOAT_EQ(object->Get<Sprite>()->color.a, row.alpha);
        EXPECT_EQ(TextOf(Part("CostumeButton", "Caption")), caption) << "a look is the plate alone";
        const int coins = hero->heroRecordValue;
        Tap(object);
        EXPECT_EQ(coins - hero->heroRecordValue, row.paid);
        EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), row.taken ? 8 : 1);
    }
}

class ShopKeys : public ByKeys<ShopTest> {};

// Both buy buttons are tried on one purse: 100 less 10 for the consumable leaves 90, and 50 for
// the costume leaves 40. Each is reached by keys after its own offer is open.
TEST_F(ShopKeys, TheBuyButtonsTakeTheFocusAndEnterOnOneBuysAsATapDoes) {
    EnterWith(100);
    Offer(&ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, 1, 10);
    ASSERT_TRUE(Reach(Part("Shop", "OfferButton")));
    Press(key::SelectKey);
    Step();
    EXPECT_EQ(hero->heroRecordValue, 90);
    EXPECT_EQ(TextOf(Part("Shop", "Count")), "1");

    OfferCostume(8, 50);
    ASSERT_TRUE(Reach(Part("Shop", "CostumeButton")));
    Press(key::SelectKey);
    Step();
    EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), 8);
    EXPECT_EQ(hero->heroRecordValue, 40);
}

}  // namespace
}  // namespace cinder
