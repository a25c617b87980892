/*
 * Runs the shop panel by switching renderers and button objects on and off. One of the four Open
 * calls lays it out for a kind of ware; ShowPage, ShowUpgrade or ShowItem then fills in the ware
 * and works out whether it can be bought. The price is shared state: SetPrice belongs before the
 * Show call, since the Show calls are what compare and tint it. Update carries on the fades that
 * other methods start. Close hides the parts but keeps the last page and price.
 */
#include "game/hud/shop_panel.h"

#include <cstdlib>

#include "game/hud/options_panel.h"
#include "game/hud/shop_buttons.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

// Where a kind of ware puts the panel and its text block in each language, and which extras it
// brings: `priced` adds the offer parts, `usesOfferButton` the offer button.
struct PagedInfoPanelC::Layout {
    float panelY, englishTextY, spanishTextY;
    bool priced, usesOfferButton;
};

namespace {

constexpr float kFreeY = 0.227912f, kOfferY = 0.4921686f;
constexpr float kCostumeTextY = 0.1571727f, kSpanishCostumeTextY = 0.1621f, kWareTextY = 0.1640446f;
constexpr Vector3 kSpanishTextScale{-0.0854351f, 0.0854351f, 0.0854351f};
constexpr Vector3 kOwnedMarkAt{-0.1207f, 0.0267f, -0.001f}, kMaxedMarkAt{-0.053f, 0.1216f, 0.0653f};
constexpr Color kTooDear{1, 0.286f, 0.286f, 1};
constexpr int kNotSavedCaption = 1;
constexpr float kPulseSpeed = 1.3f, kBumpSpeed = 1.5f, kGlowFadeRate = 2.5f, kFlashFadeRate = 5;
// ShowItem accepts 1 to 12 except 3, which is a gap in the numbering.
constexpr int kLastItem = 12, kNoItem = 3;

// Only the renderers are switched, so the objects behind them stay active. The buy and offer
// buttons are switched by object instead.
void SetShown(const std::vector<Ref<Renderer>>& parts, bool shown) {
    for (const Ref<Renderer>& part : parts) part->SetEnabled(shown);
}

// Red stands for the whole flash, and the other two channels are set to match it. At 5 a second a
// white flash is gone in 0.2 seconds; the last step may end slightly below 0, where the check
// above stops it.
void FadeFlash(Color& flash) {
    if (flash.r <= 0) return;
    const float left = flash.r - kFlashFadeRate * Time::Delta();
    flash = {left, left, left, flash.a};
}

}  // namespace

void PagedInfoPanelC::StatRow::Read(Reader& reader) {
    reader.Field("icon", icon);
    reader.Field("sign", sign);
    reader.Field("value", value);
}

void PagedInfoPanelC::StatRow::SetShown(bool shown) const {
    icon->SetEnabled(shown);
    sign->SetEnabled(shown);
    value->SetEnabled(shown);
}

void PagedInfoPanelC::Describe(ScriptType<PagedInfoPanelC>& type) {
    using Self = PagedInfoPanelC;
    type.Field("panelParts", &Self::panelParts);
    type.Field("offerParts", &Self::offerParts);
    type.Field("costumeParts", &Self::costumeParts);
    type.Field("upgradeParts", &Self::upgradeParts);
    type.Field("itemParts", &Self::itemParts);
    type.Field("rows", &Self::rows);
    type.Field("kindColors", &Self::kindColors);
    type.Field("titleText", &Self::titleText);
    type.Field("priceText", &Self::priceText);
    type.Field("countText", &Self::countText);
    type.Field("noteText", &Self::noteText);
    type.Field("pictureSprite", &Self::pictureSprite);
    type.Field("upgradeIcon", &Self::upgradeIcon);
    type.Field("itemIcon", &Self::itemIcon);
    type.Field("markSprite", &Self::markSprite);
    type.Field("buyButton", &Self::buyButton);
    type.Field("textBlock", &Self::textBlock);
    type.Field("offerAnimation", &Self::offerAnimation);
    type.Field("costumeButton", &Self::costumeButton);
    type.Field("offerButton", &Self::offerButton);
    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Start, &Self::Start);
    type.On(msg::Update, &Self::Update);
    type.On(msg::Hide, &Self::Close);
}

// Start sets clip speeds through these animations, so they have to be found first.
void PagedInfoPanelC::Awake() {
    buyPulse = buyButton->Get<Animation>();
    countBump = countText->Get<Animation>();
    markAnimation = markSprite->Get<Animation>();
}

// Each of our fonts carries both languages, so the title keeps its own.
void PagedInfoPanelC::Start() {
    hero = Require(tag::PlayerTag)->Get<HeroController>();
    buyPulse->State(clip::BuyPulseClip).speed = kPulseSpeed;
    countBump->State(clip::CountBumpClip).speed = kBumpSpeed;
    // Closing last leaves the panel hidden until an Open call, with hero and clip speeds already
    // in place.
    Close();
}

void PagedInfoPanelC::Update() {
    // Open sets this alpha to 0, and at 2.5 a second the glow is full again after about 0.4
    // seconds.
    if (buyButton->color.a < 1) buyButton->color.a += kGlowFadeRate * Time::Delta();
    FadeFlash(upgradeIcon->flash);
    FadeFlash(itemIcon->flash);
}

// Leaves the offer parts hidden. It does not touch `shopMode`, which ShowPage reads by itself to
// choose between the free and the priced state.
void PagedInfoPanelC::OpenFreeCostume() {
    Open({kFreeY, kCostumeTextY, kSpanishCostumeTextY, false, false}, costumeParts);
}

void PagedInfoPanelC::OpenCostumeOffer() {
    Open({kOfferY, kCostumeTextY, kSpanishCostumeTextY, true, false}, costumeParts);
}

void PagedInfoPanelC::OpenUpgradeOffer() { Open({kOfferY, kWareTextY, kWareTextY, true, true}, upgradeParts); }

void PagedInfoPanelC::OpenItemOffer() { Open({kOfferY, kWareTextY, kWareTextY, true, true}, itemParts); }

// Open only switches things on. Parts of another kind of ware stay visible until Close, so a
// change of kind needs a Close in between.
void PagedInfoPanelC::Open(const Layout& layout, const Parts& wareParts) {
    const bool spanish = GlobalSettings::CurrentLanguage() == Language::Spanish;
    Object()->SetLocalY(layout.panelY);
    textBlock->SetLocalY(spanish ? layout.spanishTextY : layout.englishTextY);
    if (spanish) textBlock->SetLocalScale(kSpanishTextScale);
    SetShown(panelParts, true);
    SetShown(wareParts, true);
    if (layout.priced) {
        SetShown(offerParts, true);
        offerAnimation->Replay(clip::OfferFrameClip);
    }
    if (layout.usesOfferButton) offerButton->Object()->SetActiveRecursively(true);
    buyButton->Object()->SetActiveRecursively(true);
    // Restarts the fade that Update runs, so the glow comes up anew at each opening.
    buyButton->color.a = 0;
    buyPulse->Play(clip::BuyPulseClip);
}

void PagedInfoPanelC::Close() {
    for (const Parts* parts : {&panelParts, &offerParts, &costumeParts, &upgradeParts, &itemParts})
        SetShown(*parts, false);
    for (const StatRow& row : rows) row.SetShown(false);
    markSprite->SetEnabled(false);
    noteText->SetEnabled(false);
    buyButton->Object()->SetActiveRecursively(false);
    offerButton->Object()->SetActiveRecursively(false);
}

// Changes the number but not its tint, which CheckPrice sets at the next Show call.
void PagedInfoPanelC::SetPrice(int coins) {
    price = coins;
    priceText->SetText(Concat(price));
}

void PagedInfoPanelC::ShowPage(int costume) {
    // Kept even when the number is no costume, because RefreshOffer shows this page again.
    page = costume;
    pictureSprite->SetSprite(sprite::Costume.Numbered(costume));
    // A page of no costume has no title, rows or mark to show.
    if (!GlobalSettings::IsCostume(costume)) return;
    titleText->SetText(GlobalSettings::CostumeName(costume));
    const CostumeStats& stats = GlobalSettings::EntryStats(costume);
    ShowStats(stats, stats.RowKinds());
    // A costume with no saved entry reads as 0 and so counts as not owned.
    ShowMark(SaveApi::LoadOr(save::CostumeUnlock(costume), 0) != 0, sprite::OwnedMarkSprite, kOwnedMarkAt);
    noteText->color = kWhite;
    // Outside shop mode the price is neither checked nor tinted, and the buy button keeps the
    // state that Open gave it.
    if (!shopMode) return costumeButton->ShowFreeState();

    const bool affordable = CheckPrice();
    // A plainly wrong result mended: a page made affordable by a coin picked up at the stand would enable a buy
    // button left hidden. It shows the button again.
    buyButton->Object()->SetActiveRecursively(affordable);
    if (affordable) buyPulse->Play(clip::BuyPulseClip);
    costumeButton->ShowForSale(affordable);
}

void PagedInfoPanelC::ShowStats(const CostumeStats& stats, const std::array<int, 3>& kinds) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row of no kind is left as it is, and the rows after it go on.
        if (kinds[i] == 0) continue;
        const StatRow& row = rows[i];
        row.SetShown(true);
        // The row is already visible here, so a kind outside 1 to 4 shows whatever the row held
        // before. Kinds count from 1 and colours from 0: kind 2 with a bonus of -15 takes
        // kindColors[1], the sign "-" and the text "15". A bonus of 0 reads "+0".
        if (kinds[i] < 1 || kinds[i] > std::ssize(kindColors)) continue;
        const int bonus = stats[kinds[i]];
        row.icon->SetSprite(sprite::StatKindSprite.Numbered(kinds[i]));
        row.sign->color = row.value->color = kindColors[kinds[i] - 1];
        row.sign->SetText(bonus < 0 ? "-" : "+");
        row.value->SetText(Concat(std::abs(bonus)));
    }
}

void PagedInfoPanelC::ShowUpgrade(int type) {
    // Starting from true means that an unknown type gets the maxed mark and no offer.
    bool maxed = true;
    if (type >= 1 && type <= OptionsPanel::kItemCount) {
        const int count = OptionsPanel::Find()->ItemCount(type);
        upgradeIcon->SetSprite(sprite::UpgradeIcon.Numbered(type));
        titleText->SetText(GlobalSettings::Text("item_titles", type));
        countText->SetText(Concat(count));
        // RefreshOffer and RefreshUpgrade later read this kind back to tell which upgrade is on
        // show.
        offerButton->SetKind(type);
        maxed = count >= OptionsPanel::kItemMaxima[type - 1];
    }
    ShowMark(maxed, sprite::MaxedMarkSprite, kMaxedMarkAt);
    OfferIf(!maxed);
}

// A refused type changes neither picture nor title, and `itemAvailable` keeps its value from the
// last accepted item. A saved flag of 0, or none at all, means the item is still for sale.
void PagedInfoPanelC::ShowItem(int type) {
    if (type >= 1 && type <= kLastItem && type != kNoItem) {
        itemIcon->SetSprite(sprite::HeroIcon.Numbered(type));
        titleText->SetText(GlobalSettings::Text("heroes", type));
        itemAvailable = SaveApi::LoadOr(save::ShopItemFlag(type), 0) == 0;
        offerButton->SetNumber(type);
    }
    ShowMark(!itemAvailable, sprite::OwnedMarkSprite, kOwnedMarkAt);
    OfferIf(itemAvailable);
}

void PagedInfoPanelC::ShowMark(bool shown, SpriteName look, Vector3 position) {
    markSprite->SetEnabled(shown);
    // A hidden mark keeps its old sprite and place, as each showing sets both again before
    // replaying the clip.
    if (!shown) return;
    markSprite->SetSprite(look);
    markSprite->SetLocalPosition(position);
    markAnimation->Replay(clip::MarkClip);
}

bool PagedInfoPanelC::CheckPrice() {
    // Having exactly the price is enough.
    const bool affordable = hero->heroRecordValue >= price;
    priceText->color = affordable ? kWhite : kTooDear;
    return affordable;
}

void PagedInfoPanelC::OfferIf(bool wanted) {
    // CheckPrice stands first so that it runs even when the ware is not wanted; the other way
    // round, an owned or maxed ware would keep the price tint of the one before.
    const bool offered = CheckPrice() && wanted;
    buyButton->Object()->SetActiveRecursively(offered);
    if (offered) buyPulse->Play(clip::BuyPulseClip);
    offerButton->SetLit(offered);
}

// Pays the price last given to SetPrice. When the hero's BuyWith returns false, the title gives
// way to the caption and stays so until a Show call writes a title again.
bool PagedInfoPanelC::BuyWith(const std::function<void()>& ware) {
    if (hero->BuyWith(price, ware)) return true;
    titleText->SetText(GlobalSettings::Text("shop", kNotSavedCaption));
    return false;
}

// A plainly wrong result mended: shown again unasked, a closed panel would show the last page's rows and mark. Only a
// ware on sale is shown again.
void PagedInfoPanelC::RefreshOffer() {
    // Kind 0 stands for no upgrade. RefreshUpgrade still checks that the button is active, so a
    // shut panel stays as it is.
    if (offerButton->Kind() != 0) RefreshUpgrade(offerButton->Kind());
    if (costumeButton->Object()->IsActive() && costumeButton->IsSelling()) ShowPage(page);
}

// A plainly wrong result mended: asked about another kind, or while shut, the panel would switch to that upgrade.
void PagedInfoPanelC::RefreshUpgrade(int type) {
    if (offerButton->Object()->IsActive() && offerButton->Kind() == type) ShowUpgrade(type);
}

// Only starts the effects: Update fades the flash out, and the new count itself comes from
// ShowUpgrade.
void PagedInfoPanelC::CelebrateUpgrade() {
    countBump->Replay(clip::CountBumpClip);
    upgradeIcon->flash = kWhite;
}

void PagedInfoPanelC::FlashItemIcon() { itemIcon->flash = kWhite; }

}  // namespace cinder
