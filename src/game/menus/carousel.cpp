/*
 * Keeps a strip of cards in step with a middle button. In its own Update a card measures its
 * offset from the button, derives scale and depth from it, and reports when it crosses the far
 * limit on either side. The screen turns those reports, held as two counts, into its left and
 * right arrows. Fades and flashes run as tweens that send their values back to the card as
 * messages.
 */
#include "game/menus/carousel.h"

#include <cmath>

#include "game/names/panels.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr float kDisarmedAlpha = 0.3f, kShadowAlpha = 0.258f, kCaptionShadowAlpha = 0.301f;
constexpr float kBusySeconds = 0.3f;

constexpr float kFullScale = 0.3f, kLeastScale = 0.23f, kFalloffPower = 1.4f, kDeepest = 0.4f;
constexpr float kFarSpacings = 2.7f;
constexpr float kFadeSeconds = 0.25f, kFlashSeconds = 0.5f;

// Touches the count only when the card crosses the limit, so a card adds at most one however many
// frames it stays beyond. The flag and the count must start out agreeing: false and 0.
void KeepCount(bool& counted, bool far, int& count) {
    if (far == counted) return;
    counted = far;
    count += far ? 1 : -1;
}

}  // namespace

void CarouselScreen::Describe(ScriptType<CarouselScreen>& type) {
    type.Include<MenuControl>();
    type.Field("strip", &CarouselScreen::strip);
    type.Field("buttonShadow", &CarouselScreen::buttonShadow);
    type.Field("captionShadow", &CarouselScreen::captionShadow);
    type.Field("leftArrow", &CarouselScreen::leftArrow);
    type.Field("rightArrow", &CarouselScreen::rightArrow);
    type.On(msg::Update, &CarouselScreen::ShowArrows);
}

void CarouselScreen::SetArmed(bool value) {
    armed = value;
    for (const Ref<Renderer>& part : tint) part->color = {1, 1, 1, armed ? 1 : kDisarmedAlpha};
    buttonShadow->color = {0, 0, 0, armed ? kShadowAlpha : 0};
    captionShadow->color = {0, 0, 0, armed ? kCaptionShadowAlpha : 0};
}

void CarouselScreen::ShowPressed(bool down) {
    if (armed) MenuControl::ShowPressed(down);
}

Routine CarouselScreen::Celebrate() {
    controller->BurstCostume();
    AudioController::Play(sound::ConfirmSound);
    // The flag must go up before the wait and come down after it: the routine resumes past the
    // yield 0.3 seconds later.
    controller->busy = true;
    co_yield Seconds{kBusySeconds};
    controller->busy = false;
}

void CarouselScreen::ShowArrows() {
    leftArrow->SetEnabled(farLeftCount > 0);
    rightArrow->SetEnabled(farRightCount > 0);
}

void CarouselCard::Describe(ScriptType<CarouselCard>& type) {
    type.Field("pageIndex", &CarouselCard::pageIndex);
    type.Field("pageSpacing", &CarouselCard::pageSpacing);
    type.Field("scaleFalloff", &CarouselCard::scaleFalloff);
    type.Field("depthFactor", &CarouselCard::depthFactor);
    type.Field("mainRenderer", &CarouselCard::mainRenderer);
    type.On(msg::Awake, [](CarouselCard& self) {
        // Beside the strip, whose dozens of cards hold no screen: a search through them for every card adds up.
        const Ref<GameObject> strip = self.Object()->Parent(), panel = strip->Parent();
        // The panel's own object is tried first; its children are searched only until a screen
        // turns up.
        self.carouselCenter = panel->Get<CarouselScreen>();
        for (GameObject* child : panel->Children())
            if (!self.carouselCenter && child != strip.Pointer())
                self.carouselCenter = child->GetInChildren<CarouselScreen>();
    });
    type.On(msg::Update, &CarouselCard::Update);
    type.On(msg::SetFadeAlpha, &CarouselCard::SetFadeAlpha);
    type.On(msg::SetFlashColor, &CarouselCard::SetFlashColor);
}

void CarouselCard::TakePlace() { Object()->SetLocalX(static_cast<float>(pageIndex) * pageSpacing); }

// In world units: the scene draws the strip at the world's scale, so its spacing serves for both.
float CarouselCard::OffsetFromCenter() const { return Position().x - carouselCenter->Position().x; }

void CarouselCard::Update() {
    const float offset = OffsetFromCenter(), distance = std::abs(offset);
    // With a falloff of 0.05, a card at distance 0 has scale 0.3, at distance 1 it has 0.25, and
    // at distance 2 the sum gives about 0.17, so the floor of 0.23 holds.
    const float scale = Max(kLeastScale, kFullScale - std::pow(distance, kFalloffPower) * scaleFalloff);
    SetLocalScale({scale, scale, LocalScale().z});
    Object()->SetLocalZ(Min(kDeepest, std::atan(depthFactor * distance)));
    // A subclass must settle this before the card is first counted; cleared later, it would leave
    // the card in the count for good.
    if (!countsFarCards) return;
    // The limit lies between whole places: a card three spacings to the left counts, one two
    // spacings away does not.
    KeepCount(farLeft, -offset > kFarSpacings * pageSpacing, carouselCenter->farLeftCount);
    KeepCount(farRight, offset > kFarSpacings * pageSpacing, carouselCenter->farRightCount);
}

void CarouselCard::FlashIfCurrent(int index) {
    if (index == pageIndex) FlashFor(kFlashSeconds);
}

void CarouselCard::FlashFor(float seconds) {
    // Flashes and fades both tween this object, so a new one of either kind first stops what is
    // running.
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), kWhite, kBlack, msg::SetFlashColor, {.time = seconds, .ease = Ease::QuadOut});
}

void CarouselCard::Fade(float from, float to) {
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), from, to, msg::SetFadeAlpha, {.time = kFadeSeconds});
}

// Writes all four channels, so brightness must be set first; at 0 it gives a black silhouette at
// any alpha.
void CarouselCard::SetFadeAlpha(float alpha) { mainRenderer->color = {brightness, brightness, brightness, alpha}; }

void CarouselCard::SetFlashColor(Color color) { mainRenderer->flash = color; }

}  // namespace cinder
