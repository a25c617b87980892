/*
 * Draws one upgrade's card on the shop strip from the offer that UpgradeShopScreen gives for its
 * page. ShowPage asks for the offer anew each time and sets the looks from it, so the card keeps
 * no level or cost of its own. When told of a purchase, it also plays the clips for the level just
 * reached.
 */
#include "game/menus/upgrade_card.h"

#include "game/menus/panel_texts.h"
#include "game/menus/upgrade_shop_screen.h"
#include "game/names/panels.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kResetFlashSeconds = 0.8f;
constexpr Color kCostColor{1, 0.89f, 0, 1}, kTooDearColor{1, 0, 0, 1};

void ShowAll(const std::vector<Ref<Renderer>>& renderers, bool shown) {
    for (const Ref<Renderer>& renderer : renderers) renderer->SetEnabled(shown);
}

}  // namespace

void UpgradeCard::Describe(ScriptType<UpgradeCard>& type) {
    type.Include<CarouselCard>();
    type.Field("lock", &UpgradeCard::lock);
    type.Field("levelText", &UpgradeCard::levelText);
    type.Field("costText", &UpgradeCard::costText);
    type.Field("unboughtRenderers", &UpgradeCard::unboughtRenderers);
    type.Field("boughtRenderers", &UpgradeCard::boughtRenderers);
    type.Field("levelTwoRenderers", &UpgradeCard::levelTwoRenderers);
    type.Field("maxLevelRenderers", &UpgradeCard::maxLevelRenderers);
    type.Field("buyRenderers", &UpgradeCard::buyRenderers);
    type.On(msg::Start, &UpgradeCard::Start);
}

void UpgradeCard::Start() {
    TakePlace();
    ShowPage(false);
}

void UpgradeCard::Flash() { FlashFor(kResetFlashSeconds); }

void UpgradeCard::ShowPage(bool justBought) {
    // A card placed off the strip stands for no upgrade and shows nothing.
    if (!UpgradeShopScreen::OnStrip(pageIndex)) return;
    const UpgradeOffer offer = carouselCenter->Get<UpgradeShopScreen>()->OfferAt(pageIndex);
    const bool maxed = offer.IsMaxed();
    // The bought groups add up: at level 2 both the bought and the level-two renderers show, and a
    // maxed card adds its own to them.
    ShowAll(unboughtRenderers, offer.level == 0);
    ShowAll(boughtRenderers, offer.level >= 1);
    ShowAll(levelTwoRenderers, offer.level >= 2);
    ShowAll(maxLevelRenderers, maxed);
    ShowAll(buyRenderers, offer.allowed);
    // A maxed card keeps its lock as it stood: only a level still to buy can be locked.
    if (!maxed) lock->Object()->SetActive(!offer.allowed);
    levelText->SetText(Concat(offer.level));
    costText->SetText(maxed ? TextOf(PanelText::MaxedCost) : Concat(offer.cost));
    // The colour speaks of the price alone: a locked level that the player can afford keeps
    // kCostColor.
    costText->color = maxed || offer.affordable ? kCostColor : kTooDearColor;
    // Comes last, so that the lock is already active when PlayClips plays its clip.
    if (justBought) PlayClips(offer);
}

// Each of these clips has its own layer, so that they run together.
void UpgradeCard::PlayClips(const UpgradeOffer& offer) {
    const Ref<Animation> animation = Get<Animation>();
    if (offer.IsMaxed()) {
        animation->Play(clip::CardMaxClipA);
        animation->Play(clip::CardBumpClip);
        animation->Play(clip::CardMaxClipB);
        return;
    }
    // Plays on reaching level 2 only while a further level remains, as a maxed card has returned
    // above.
    if (offer.level == 2) animation->Play(clip::CardLevelTwoClip);
    animation->Play(clip::CardBumpClip);
    if (!offer.allowed) lock->Play(clip::CardLockClip);
}

}  // namespace cinder
