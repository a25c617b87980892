#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;
class ScreenFlowController;

/// A panel with a strip of cards and one button that acts on the card in the middle. It sits on that button, whose
/// place is also the middle of the strip.
class CarouselScreen : public Script {
public:
    static void Describe(ScriptType<CarouselScreen>& type);

    /// Cards beyond the edges of the view; they keep these counts themselves.
    int farLeftCount = 0, farRightCount = 0;

protected:
    virtual bool IsOpen() const = 0;
    virtual void Act() = 0;
    void SetArmed(bool value);
    /// Keeps the whole menu busy while the sparks fly.
    Routine HoldMenu();

    Ref<ScreenFlowController> flow;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowArrows();
    bool IsLive() const;
    void Shade(float grey);

    Ref<Renderer> buttonSprite, buttonShadow, buttonText, buttonShadowText, leftArrow, rightArrow;
    bool armed = false;
};

/// A card that places itself on the strip, and shrinks and recedes with its distance from the middle.
class CarouselCard : public Script {
public:
    static void Describe(ScriptType<CarouselCard>& type);

    void FadeIn() { Fade(0, targetAlpha); }
    void FadeOut() { Fade(targetAlpha, 0); }
    void FlashIfCurrent(int index);
    void ResetFlashColor() { SetFlashColor(kBlack); }

    int pageIndex = 0;

protected:
    virtual bool CountsWhenFar() const = 0;
    void TakePlace();
    void FlashFor(float seconds);
    void SetFadeAlpha(float alpha);

    Ref<GameObject> carouselCenter;
    float brightness = 1, targetAlpha = 1;

private:
    void Update();
    void Fade(float from, float to);
    void SetFlashColor(Color color);

    Ref<Renderer> mainRenderer;
    float scaleFalloff = 0, depthFactor = 0, pageSpacing = 0;
    bool farLeft = false, farRight = false;
};

}  // namespace cinder
