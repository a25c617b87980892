#pragma once

#include "game/hud/hud_button.h"

namespace cinder {

class PagedInfoPanelC;

/// A button of the stage shop: lit while the hero can buy, dim and deaf otherwise.
class BuyButton : public HudButton<Button> {
public:
    void SetLit(bool value);

protected:
    using HudButton::HudButton;
    void ShowLook(SpriteName look, float alpha);

    bool lit = false;
};

/// Buys a consumable or hires a hero.
class ValueButton final : public BuyButton {
public:
    ValueButton();
    static void Describe(ScriptType<ValueButton>& type);

    void SetKind(int consumable);
    void SetNumber(int heroNumber);
    /// The consumable on sale, or 0.
    int Kind() const { return kindMode ? kind : 0; }

private:
    bool IsLive() const override { return lit && BuyButton::IsLive(); }
    void Act() override;

    Ref<PagedInfoPanelC> panel;
    Ref<GameObject> stage;
    int kind = 0, number = 0;
    bool kindMode = false;
};

/// Takes or buys the costume on offer. The hero's costume switcher shows it while there is one.
class ToggleSpriteButton final : public BuyButton {
public:
    ToggleSpriteButton();
    static void Describe(ScriptType<ToggleSpriteButton>& type);

    /// A press takes the costume for free, in either of two looks.
    void ShowFreeState();
    void ShowFreeStateB();
    void ShowForSale(bool affordable);
    bool IsSelling() const { return selling; }

private:
    void Act() override;

    bool selling = false;
};

}  // namespace cinder
