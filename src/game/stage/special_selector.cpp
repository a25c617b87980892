/*
 * Carries a choice of special move to the stage state, the hero, the HUD icon and the options
 * panel. `SelectOption` also starts the flash and tells the panel, while `ChooseSpecial` takes the
 * panel's own choice and only has its buttons refreshed. `Setup` must come first, since the rest
 * works on the references it finds.
 */
#include "game/stage/special_selector.h"

#include "game/names/names.h"
#include "game/stage/stage_interfaces.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr std::array kChosenMessages{msg::SpecialChosenMessage1, msg::SpecialChosenMessage2,
                                     msg::SpecialChosenMessage3};
constexpr int kSpecialCount = kChosenMessages.size();
constexpr float kFlashAlpha = 0.6f, kFlashFadeRate = 1.7f;

}  // namespace

SpriteName SpecialIconSprite(int special) { return sprite::SpecialIconName.Numbered(special); }

void SpecialSelector::Setup() {
    specialIcon = Require(tag::SpecialIconTag)->Get<Sprite>();
    specialIconHolder = specialIcon->Object()->Parent()->Get<SpecialSwitch>();
    flashSprite = Require(tag::FlashSpriteTag)->Get<Sprite>();
    optionsPanel = Require(tag::OptionsPanelTag)->Get<SpecialMenu>();
}

void SpecialSelector::FadeFlash() {
    float& alpha = flashSprite->color.a;
    if (alpha > 0) alpha -= kFlashFadeRate * Time::Delta();
    // From 0.6 at 1.7 a second the flash is gone after about 0.35 seconds.
    if (alpha <= 0) flashSprite->SetEnabled(false);
}

void SpecialSelector::SelectOption(int index) {
    specialIndex = index;
    if (index < 0 || index > kSpecialCount) throw Error(Concat("there is no special move ", index));
    stage.selectedSpecial = static_cast<SpecialMove>(index);
    // 0 is accepted and clears the stage's choice, but the hero, icon and panel are told nothing.
    if (stage.selectedSpecial == SpecialMove::None) return;
    ShowChoice(index);
    flashSprite->SetEnabled(true);
    flashSprite->color.a = kFlashAlpha;
    optionsPanel->ChooseSpecial(index);
}

void SpecialSelector::CycleSpecial() {
    // Tiers 1 and 2 cap the cycle at their own number; any other tier allows all three. At tier 2
    // the choice goes 1, 2, 1.
    const int last = stage.unlockTier == 1 || stage.unlockTier == 2 ? stage.unlockTier : kSpecialCount;
    SelectOption(specialIndex < last ? specialIndex + 1 : 1);
    optionsPanel->PlaySpecialSound();
}

void SpecialSelector::ChooseSpecial(int special) {
    stage.selectedSpecial = static_cast<SpecialMove>(special);
    specialIndex = special;
    ShowChoice(special);
    optionsPanel->RefreshSpecialButtons();
}

void SpecialSelector::RefreshSpecialAvailability() {
    const bool hasChoice = !specialIconHolder->locked && stage.unlockTier != 1;
    if (!hasChoice) SelectOption(1);
    specialIcon->color.a = hasChoice ? 1 : 0;
    specialIconHolder->active = hasChoice;
}

void SpecialSelector::ShowChoice(int special) {
    // Specials count from 1 and the array from 0, so 0 must not reach this: `at` would throw.
    stage.hero->Send(kChosenMessages.at(special - 1));
    specialIcon->SetSprite(SpecialIconSprite(special));
}

}  // namespace cinder
