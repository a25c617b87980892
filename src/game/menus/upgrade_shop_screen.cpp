#include "game/menus/upgrade_shop_screen.h"

#include "game/menus/panel_texts.h"
#include "game/menus/upgrade_card.h"
#include "game/names/panels.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// The upgrades from left to right.
constexpr std::array kStrip{1, 2, 10, 11, 12, 3, 15, 13, 14, 9, 5, 6, 8, 4, 7};
constexpr int kMiddlePage = kStrip.size() / 2;
/// This upgrade and the next two belong to the three styles, which the story opens one tier at a time.
constexpr int kFirstStyleUpgrade = 13;

constexpr float kMessageShownX = -0.05f, kMessageParkedX = -30;
/// By level.
constexpr float kCurrentEffectY[] = {-0.442f, -0.442f, -0.442f, -0.632f};
constexpr float kNextEffectY[] = {-0.632f, -0.712f, -0.712f, -0.712f};

/// Code 0 stands for no effect.
int EffectPage(int upgrade, int level) {
    return level >= 1 && level <= UpgradeOffer::kMaxLevel ? 100 * upgrade + level : 0;
}

}  // namespace

bool UpgradeShopScreen::OnStrip(int type) { return type >= -kMiddlePage && type <= kMiddlePage; }

void UpgradeShopScreen::Describe(ScriptType<UpgradeShopScreen>& type) {
    type.Include<CarouselScreen>();
    type.Field("points", &UpgradeShopScreen::pointsDisplay);
    type.Field("shortfallMessage", &UpgradeShopScreen::shortfallMessage);
    type.Field("requirementMessage", &UpgradeShopScreen::requirementMessage);
    type.Field("requirementText", &UpgradeShopScreen::requirementText);
    type.Field("maxMarker", &UpgradeShopScreen::maxMarker);
    type.Field("currentEffectRoot", &UpgradeShopScreen::currentEffectRoot);
    type.Field("nextEffectRoot", &UpgradeShopScreen::nextEffectRoot);
    type.Field("currentEffectText", &UpgradeShopScreen::currentEffectText);
    type.Field("nextEffectText", &UpgradeShopScreen::nextEffectText);
    type.Field("resetBurstPoint", &UpgradeShopScreen::resetBurstPoint);
    type.On(msg::HideMessages, [](UpgradeShopScreen& self) { self.ShowMessage({}); });
    type.On(msg::Awake, &UpgradeShopScreen::Awake);
    type.On(msg::Start, [](UpgradeShopScreen& self) {
        self.Start();
        self.SelectUpgrade(0);
    });
}

void UpgradeShopScreen::Awake() {
    MenuControl::Awake();
    ReadLevels();
}

void UpgradeShopScreen::ReadSaved() {
    ReadLevels();
    // A refused reset has already drawn the cards and the purse at nothing; a plainly wrong result if they stayed so.
    pointsDisplay.Show(points);
    for (const Ref<UpgradeCard>& card : Cards<UpgradeCard>()) card->ShowPage(false);
    SelectUpgrade(selectedType);
}

void UpgradeShopScreen::ReadLevels() {
    heroLevel = SaveApi::LoadOr(save::heroLevel, 1);
    // A crash mended: a saved level below 0 would read before the start of the upgrade's cost row.
    for (const int upgrade : kStrip) levels[upgrade] = Max(0, SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0));
    points = SaveApi::LoadOr(save::skillPoints, kPointsPerLevel);
    tier = Max(1, SaveApi::LoadOr(save::unlockTier, 1));
    pointsDisplay.Show(points);
}

UpgradeOffer UpgradeShopScreen::OfferAt(int type) const {
    UpgradeOffer offer{.upgrade = kStrip.at(type + kMiddlePage)};
    offer.level = levels[offer.upgrade];
    if (offer.IsMaxed()) return offer;

    const UpgradeTerms& terms = TripleTable::Terms(offer.upgrade);
    offer.cost = terms.costs[offer.level];
    offer.affordable = points >= offer.cost;
    if (offer.upgrade >= kFirstStyleUpgrade) {
        offer.allowed = tier > offer.upgrade - kFirstStyleUpgrade;
    } else {
        offer.requiredLevel = terms.heroLevels[offer.level];
        offer.allowed = heroLevel >= offer.requiredLevel;
    }
    return offer;
}

void UpgradeShopScreen::OnPageSettled(int page) { SelectUpgrade(page - kMiddlePage); }

void UpgradeShopScreen::SelectUpgrade(int type) {
    selectedType = type;
    // A place off the strip leaves the button, its messages and its effects as they were.
    if (!OnStrip(type)) return;
    const UpgradeOffer offer = OfferAt(type);
    SetArmed(offer.allowed && offer.affordable);
    if (offer.IsMaxed()) {
        ShowMessage(maxMarker);
    } else if (!offer.allowed) {
        ShowMessage(requirementMessage);
        requirementText->SetText(offer.requiredLevel > 0
                                     ? Concat(TextOf(PanelText::LevelNeeded), ' ', offer.requiredLevel)
                                     : TextOf(PanelText::TierLocked));
    } else {
        ShowMessage(offer.affordable ? Ref<GameObject>() : shortfallMessage);
    }
    ShowEffects(offer);
}

void UpgradeShopScreen::ShowMessage(Ref<GameObject> message) {
    for (const Ref<GameObject>& each : {shortfallMessage, requirementMessage, maxMarker})
        each->SetLocalX(each == message ? kMessageShownX : kMessageParkedX);
    if (message && message != maxMarker) message->Get<Animation>()->Play(clip::ShopMessageClip);
}

void UpgradeShopScreen::ShowEffects(const UpgradeOffer& offer) {
    const int level = Min(offer.level, UpgradeOffer::kMaxLevel);
    currentEffectRoot->SetLocalY(kCurrentEffectY[level]);
    currentEffectText->Restart(EffectPage(offer.upgrade, level));
    nextEffectRoot->SetLocalY(kNextEffectY[level]);
    nextEffectText->Restart(EffectPage(offer.upgrade, level + 1));
}

void UpgradeShopScreen::Act() {
    // Off the strip a purchase buys nothing, but the menu still waits out its pause.
    if (!OnStrip(selectedType)) {
        StartRoutine(Celebrate());
        return;
    }
    const UpgradeOffer offer = OfferAt(selectedType);
    points -= offer.cost;
    ++levels[offer.upgrade];
    const bool saved = controller->SaveOrTell([&] {
        SaveApi::Save(save::skillPoints, points);
        SaveApi::Save(save::UpgradeLevel(offer.upgrade), levels[offer.upgrade]);
    });
    // A failure reported as success mended: a purchase the disk refused would look bought and be gone next launch.
    if (!saved) {
        points += offer.cost;
        --levels[offer.upgrade];
        return;
    }

    pointsDisplay.Show(points);
    for (const Ref<UpgradeCard>& card : Cards<UpgradeCard>()) {
        card->ShowPage(card->pageIndex == selectedType);
        card->FlashIfCurrent(selectedType);
    }
    SelectUpgrade(selectedType);
    StartRoutine(Celebrate());
}

void UpgradeShopScreen::ResetPoints() {
    levels = {};
    points = kPointsPerLevel * heroLevel;
    SaveApi::SaveTogether([this] {
        for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
            SaveApi::Save(save::UpgradeLevel(upgrade), 0);
        SaveApi::Save(save::skillPoints, points);
    });

    pointsDisplay.Show(points);
    for (const Ref<UpgradeCard>& card : Cards<UpgradeCard>()) {
        card->ShowPage(false);
        card->Flash();
    }
    SelectUpgrade(selectedType);
    controller->Burst(resetBurstPoint);
}

}  // namespace cinder
