#include "game/hud/shop_buttons.h"

#include "game/hero/hero_skin_switcher.h"
#include "game/hud/options_panel.h"
#include "game/hud/shop_panel.h"
#include "game/names/battle.h"
#include "game/names/hud.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr float kDimAlpha = 0.3f;

}  // namespace

void BuyButton::SetLit(bool value) {
    lit = value;
    ShowLook(sprite::ValueLitSprite, lit ? 1 : kDimAlpha);
}

void BuyButton::ShowLook(SpriteName look, float alpha) {
    visual->Get<Sprite>()->SetSprite(look);
    for (const Ref<Renderer>& part : tint) part->color.a = alpha;
}

ValueButton::ValueButton() : BuyButton({.pressedScale = kShrunk}) {}

void ValueButton::Describe(ScriptType<ValueButton>& type) {
    type.Include<HudButton>();
    type.Field("panel", &ValueButton::panel);
    type.On(msg::Start, [](ValueButton& self) {
        self.FindHero();
        self.stage = Require(tag::StageStateTag);
    });
}

void ValueButton::SetKind(int consumable) {
    kind = consumable;
    kindMode = true;
}

void ValueButton::SetNumber(int heroNumber) {
    number = heroNumber;
    kindMode = false;
}

void ValueButton::Act() {
    AudioController::Play(sound::ValueClickSound);
    // The price and the ware are saved together, so a failed save neither charges nor gives anything.
    if (kindMode) {
        // A kind the bag has no slot for clicks and sells nothing.
        if (kind < 1 || kind > OptionsPanel::kItemCount) return;
        const Ref<OptionsPanel> items = OptionsPanel::Find();
        if (!panel->BuyWith([&] { items->GainItem(kind); })) {
            items->ReadSavedCount(kind);
            return;
        }
        panel->CelebrateUpgrade();
        panel->ShowUpgrade(kind);
    } else {
        // The item's own flag is saved with the recruit: the page reads it, and without it would offer the hero
        // again and take his price a second time (lost data: coins spent for nothing).
        if (!panel->BuyWith([this] {
                SaveApi::Save(save::HeroUnlockFlag(number), 1);
                SaveApi::Save(save::ShopItemFlag(number), 1);
            }))
            return;
        panel->FlashItemIcon();
        panel->ShowItem(number);
        stage->Send(msg::ValueSelectedMessage, number);
    }
}

ToggleSpriteButton::ToggleSpriteButton() : BuyButton({.trigger = Trigger::Press}) {}

void ToggleSpriteButton::Describe(ScriptType<ToggleSpriteButton>& type) { type.Include<HudButton>(); }

void ToggleSpriteButton::ShowFreeState() {
    selling = false;
    ShowLook(sprite::ToggleSpriteA, 1);
}

void ToggleSpriteButton::ShowFreeStateB() {
    selling = false;
    ShowLook(sprite::ToggleSpriteB, 1);
}

void ToggleSpriteButton::ShowForSale(bool affordable) {
    selling = true;
    SetLit(affordable);
}

void ToggleSpriteButton::Act() {
    // Taken at the press, not as it starts: the battle HUD also stands in stages whose hero is inactive.
    const Ref<HeroSkinSwitcher> switcher = hero->Get<HeroSkinSwitcher>();
    if (!selling)
        switcher->SwapCostume();
    else if (lit)
        switcher->SwapCostumeAndClose();
}

}  // namespace cinder
