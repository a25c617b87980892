/*
 * Stops the game while the pause panel is up, keeps the item counts and delays what an item used
 * there does until the game runs again. Open sets the time scale to 0; Close only starts the
 * hiding, and Update, by way of AnimatePaused, counts up to FinishClosing, which restores the
 * scale and applies the queued items. Gains and uses go through StoreCount, which updates the
 * memory, the slots and the save together. Awake must come before Start, which shows the counts
 * and plays the animation that Awake fetched.
 */
#include "game/hud/options_panel.h"

#include <utility>

#include "game/hero/hero_controller.h"
#include "game/hud/option_buttons.h"
#include "game/hud/windows.h"
#include "game/input/directional_joystick.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "game/widgets/hud_interfaces.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// So that a director can still name its partner in its own first step.
constexpr int kAfterTheDirector = 50;
constexpr int kHealAmount = 100;
constexpr int kSpecialCount = 6, kUsableSpecials = 3;
constexpr float kCloseDelay = 0.1f, kHealDelay = 0.05f, kHideSpeed = 2;
// The rates are alpha per second: darkening to 0.5 at 5 takes 0.1 s, and a flash falls from 1 to 0
// in 0.2 s.
constexpr float kDimmerAlpha = 0.5f, kDimRate = 5, kUndimRate = 10, kFlashFadeRate = 5;

SaveKey ItemKey(int item) { return save::optionValue.Numbered(item); }

}  // namespace

void OptionsPanel::Describe(ScriptType<OptionsPanel>& type) {
    type.Order(kAfterTheDirector);
    type.Field("dimmerSprite", &OptionsPanel::dimmerSprite);
    type.Field("fadeDimmerOnClose", &OptionsPanel::fadeDimmerOnClose);
    type.Field("detailAnimation", &OptionsPanel::detailAnimation);
    type.Field("secondPageAnimation", &OptionsPanel::secondPageAnimation);
    type.Field("pageTexts", &OptionsPanel::pageTexts);
    type.Field("itemSlots", &OptionsPanel::itemSlots);
    type.Field("specialButtons", &OptionsPanel::specialButtons);
    type.Field("specialIcon", &OptionsPanel::specialIcon);
    type.Field("hasPartnerF", &OptionsPanel::hasPartnerF);
    type.Field("hasPartnerG", &OptionsPanel::hasPartnerG);
    type.On(msg::Awake, &OptionsPanel::Awake);
    type.On(msg::Start, &OptionsPanel::Start);
    type.On(msg::Update, &OptionsPanel::Update);
    type.On(msg::GainItem, &OptionsPanel::GainItem);
}

Ref<OptionsPanel> OptionsPanel::Find() { return Require(tag::OptionsPanelTag)->Get<OptionsPanel>(); }

void OptionsPanel::Awake() {
    // The sounds go through the static player, but a scene without one fails here.
    Require<AudioController>(tag::AudioControllerTag2);
    stageState = StageState::Find();
    joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
    quickButton = Require(tag::UiAnimationTag)->GetInChildren<KeyTextButton>();
    panelAnimation = Get<Animation>();
    panelAnimation->State(clip::PanelHideClip).speed = kHideSpeed;
    for (int item = 1; item <= kItemCount; ++item) itemCounts[item - 1] = SaveApi::LoadOr(ItemKey(item), 0);
}

Routine OptionsPanel::Start() {
    hero = Require(tag::PlayerTag)->Get<HeroController>();
    if (hasPartnerF) partnerF = Require(tag::PartnerFTag)->Get<Partner>();
    if (hasPartnerG) partnerG = Require(tag::PartnerGTag)->Get<Partner>();
    panelAnimation->Play(clip::PanelRestClip);
    detailAnimation->Play(clip::DetailRestClip);
    for (int item = 1; item <= kItemCount; ++item) ShowCount(item);
    SelectNone();
    co_yield kNextFrame;
    // With nothing saved this picks special 1; a number outside 1 to 6 is ignored and leaves
    // chosenSpecial as it was.
    const int saved = SaveApi::LoadOr(save::optionPreset, 1);
    if (saved >= 1 && saved <= kSpecialCount) ChooseSpecial(saved);
}

void OptionsPanel::Update() {
    // The closing advances only below full speed, so a scale put back to 1 by other code before
    // FinishClosing would leave the panel half closed and its queued items unapplied.
    if (Time::Scale() < 1) AnimatePaused();
    Color& flash = specialIcon->flash;
    flash.r = flash.g = flash.b = Max(0.f, flash.r - kFlashFadeRate * kStepSeconds);
}

void OptionsPanel::AnimatePaused() {
    float& dim = dimmerSprite->color.a;
    if (isOpen && !isClosing && dim < kDimmerAlpha) dim += kDimRate * kStepSeconds;
    if (!isClosing) return;
    if (!isOpen && fadeDimmerOnClose) dim -= kUndimRate * kStepSeconds;
    closeTimer += kStepSeconds;
    if (closeTimer >= kCloseDelay) FinishClosing();
}

void OptionsPanel::Open() {
    // The scale stays at 0 until FinishClosing, so this also refuses to reopen a panel that is
    // still closing; slow motion is refused too.
    if (Time::Scale() != 1 || isOpen) return;
    mainPageActive = isOpen = true;
    Time::SetScale(0);
    joystick->stickEnabled = false;
    // Zeroed before it is enabled, so that AnimatePaused darkens the screen from clear.
    dimmerSprite->SetAlpha(0);
    dimmerSprite->SetEnabled(true);
    PlayAfresh(*panelAnimation, clip::PanelShowClip);
}

void OptionsPanel::Close() {
    if (!isOpen) return;
    // The game stays stopped here; clearing both flags makes a second Close return at once and the
    // main page's buttons go dead.
    mainPageActive = isOpen = false;
    isClosing = true;
    SlideOut();
    PlayClickSound();
}

void OptionsPanel::FinishClosing() {
    isClosing = fadeDimmerOnClose = false;
    closeTimer = 0;
    dimmerSprite->SetEnabled(false);
    Time::SetScale(1);
    joystick->stickEnabled = true;

    // Reads and clears in one step, so a queued item acts once and not again at the next closing.
    // The scale is already 1 by now, as the effects belong to the running game.
    const auto take = [this](int item) { return std::exchange(pendingItems[item - 1], false); };
    if (take(kHealItem)) StartRoutine(HealRoutine());
    if (take(kAttackBoostItem)) hero->UseBoostA();
    if (take(kEnergyBoostItem)) hero->UseBoostB();
}

// Leaves mainPageActive alone: callers such as HideSecondPage set it themselves.
void OptionsPanel::ShowMainPage() {
    SelectNone();
    PlayAfresh(*panelAnimation, clip::PanelShowClip);
}

void OptionsPanel::HideMainPage() {
    SlideOut();
    PlaySelectSound();
}

void OptionsPanel::SlideOut() {
    SelectNone();
    PlayAfresh(*panelAnimation, clip::PanelHideClip);
    if (detailAnimation->IsPlaying(clip::DetailShowClip)) PlayAfresh(*detailAnimation, clip::DetailHideClip);
}

void OptionsPanel::ShowSecondPage() {
    mainPageActive = false;
    secondPageShown = true;
    HideMainPage();
    PlayAfresh(*secondPageAnimation, clip::SecondPageShowClip);
}

void OptionsPanel::HideSecondPage() {
    mainPageActive = true;
    secondPageShown = false;
    ShowMainPage();
    PlayAfresh(*secondPageAnimation, clip::SecondPageHideClip);
}

void OptionsPanel::GainItem(int item) {
    // At 5 heal items a sixth is dropped without a save or a flash. An item outside 1 to 5 throws,
    // from the bounds check in ItemCount.
    if (ItemCount(item) >= kItemMaxima.at(item - 1)) return;
    StoreCount(item, ItemCount(item) + 1);
    if (item == kHealItem) quickButton->Flash();
}

void OptionsPanel::UseItem(int item) {
    if (ItemCount(item) < 1) return;
    StoreCount(item, ItemCount(item) - 1);
    // The stand of this item is shown again as the ware it sells: shown as a hero's page, it would sell hero n at the
    // item's price (a plainly wrong result).
    if (const auto shop = FindWithTag<ShopPanel>(tag::InfoPanelTag)) shop->RefreshUpgrade(item);
}

// StoreCount changes memory before it saves, so after a failed purchase this puts back what the
// disk holds, without writing.
void OptionsPanel::ReadSavedCount(int item) {
    itemCounts[item - 1] = SaveApi::LoadOr(ItemKey(item), 0);
    ShowCount(item);
}

void OptionsPanel::StoreCount(int item, int count) {
    itemCounts[item - 1] = count;
    ShowCount(item);
    SaveApi::Save(ItemKey(item), count);
}

void OptionsPanel::ShowCount(int item) {
    itemSlots[item - 1]->SetCount(ItemCount(item));
    if (item == kHealItem) quickButton->SetCount(ItemCount(item));
}

Routine OptionsPanel::HealRoutine() {
    co_yield Seconds{kHealDelay};
    HealNow();
}

// Partner G takes the hero's place, partner F does not: with F alone both F and the hero get 100,
// with G alone only G, and with both the two partners but not the hero.
void OptionsPanel::HealNow() {
    if (partnerF) partnerF->Heal(kHealAmount);
    if (partnerG)
        partnerG->Heal(kHealAmount);
    else
        hero->HealWithEffect(kHealAmount);
}

void OptionsPanel::SelectItem(int item) {
    selectedItem = item;
    // Every slot is told, so the one selected before returns to idle; 0 matches no slot and clears
    // them all.
    for (int slot = 1; slot <= kItemCount; ++slot) {
        if (slot == item)
            itemSlots[slot - 1]->ShowSelected();
        else
            itemSlots[slot - 1]->ShowUnselected();
    }
}

void OptionsPanel::ShowDetail() {
    if (!detailAnimation->IsPlaying(clip::DetailShowClip)) PlayAfresh(*detailAnimation, clip::DetailShowClip);
}

void OptionsPanel::ShowItemPage(int page) {
    for (Ref<LocalizedPagedText> text : pageTexts) text->Restart(page);
}

void OptionsPanel::ChooseSpecial(int special) {
    SelectNone();
    chosenSpecial = special;
    for (int button = 1; button <= std::ssize(specialButtons); ++button) {
        if (button == special)
            specialButtons[button - 1]->ShowHighlight();
        else
            specialButtons[button - 1]->HideHighlight();
    }
    // Special 5 takes the name of badge flag 5 - 3 = 2, so the save key doubles as the sprite's
    // name.
    specialIcon->SetSprite(special <= kUsableSpecials
                               ? SpecialIconSprite(special)
                               : SpriteName::From(save::BadgeFlag(special - kUsableSpecials).Text()));
    // Specials 4 to 6 have no move of the stage's to choose.
    if (special <= kUsableSpecials) stageState->specials.ChooseSpecial(special);
    SaveApi::Save(save::optionPreset, special);
}

void OptionsPanel::RefreshSpecialButtons() {
    // The buttons read their locks once at their start, so a tier or badge gained later shows only
    // after a call like this.
    for (Ref<StageInfoScreen> button : specialButtons) button->RefreshLock();
}

void OptionsPanel::FlashSpecial() { specialIcon->flash = kWhite; }

void OptionsPanel::PlaySpecialSound() { AudioController::Play(sound::SpecialSelectSound); }

void OptionsPanel::PlayClickSound() { AudioController::Play(sound::ClickSound); }

void OptionsPanel::PlaySelectSound() { AudioController::Play(sound::SelectSound); }

}  // namespace cinder
