#pragma once

#include "game/menus/menu_control.h"
#include "game/menus/menu_interfaces.h"

namespace cinder {

/// A panel with a strip of cards and one button that acts on the card in the middle. The script sits on that button,
/// whose x is also the middle of the strip.
class CarouselScreen : public MenuControl, public PageListener {
public:
    static void Describe(ScriptType<CarouselScreen>& type);
    /// Even while its card cannot be bought or equipped, it stands for the card: the panel opens on it, and the
    /// focus stays as the strip turns.
    bool TakesFocus() const override { return controller->IsReady(panel); }

    /// Cards beyond the edges of the view; they keep these counts themselves.
    int farLeftCount = 0, farRightCount = 0;

protected:
    CarouselScreen(MenuPanel panel, FlowLookUp flowLookUp) : MenuControl(flowLookUp), panel(panel) {}

    template <class Card>
    std::vector<Ref<Card>> Cards() const {
        std::vector<Ref<Card>> cards;
        for (GameObject* child : strip->Children()) cards.push_back(child->Get<Card>());
        return cards;
    }
    void SetArmed(bool value);
    /// Sparks and a chime, for which the whole menu waits.
    Routine Celebrate();

private:
    bool IsLive() const final { return armed && controller->IsReady(panel); }
    void ShowPressed(bool down) final;
    void ShowArrows();

    MenuPanel panel;
    Ref<GameObject> strip;
    Ref<Renderer> buttonShadow, captionShadow, leftArrow, rightArrow;
    bool armed = false;
};

/// A card that places itself on the strip, and shrinks and recedes with its distance from the middle.
class CarouselCard : public Script, public MenuCard {
public:
    static void Describe(ScriptType<CarouselCard>& type);

    void FadeIn() final { Fade(0, targetAlpha); }
    void FadeOut() final { Fade(targetAlpha, 0); }
    void ResetFlashColor() final { SetFlashColor(kBlack); }
    void FlashIfCurrent(int index);

    int pageIndex = 0;  ///< Its place on the strip; 0 is the middle one.

protected:
    void TakePlace();
    void FlashFor(float seconds);
    void SetFadeAlpha(float alpha);

    Ref<CarouselScreen> carouselCenter;
    Ref<Renderer> mainRenderer;
    float brightness = 1, targetAlpha = 1;
    bool countsFarCards = true;

private:
    /// Signed, in world units.
    float OffsetFromCenter() const;
    void Update();
    void Fade(float from, float to);
    void SetFlashColor(Color color);

    float scaleFalloff = 0, depthFactor = 0, pageSpacing = 0;
    bool farLeft = false, farRight = false;
};

}  // namespace cinder
