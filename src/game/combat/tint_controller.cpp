/*
 * A flash has two halves that run side by side. A tween sends msg::ApplyCurrentColor with each
 * step of the fade, which only stores the colour; a hold raises `applying`, and while it is up
 * Update copies the stored colour to the renderer. A fade without a hold therefore changes
 * currentColor but not the figure. With a VolleySpawner on the object, Update also repeats a flash
 * for as long as a boost lasts.
 */
#include "game/combat/tint_controller.h"

#include <algorithm>

#include "game/combat/common.h"
#include "game/combat/volley_spawner.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

// The hold outlasts the fade by this much, so that the last colour of the fade still reaches the
// figure: a 0.2 s flash is applied for 0.3 s.
constexpr float kHoldMargin = 0.1f;
// Longer than a long flash with its margin (1 + 0.1 s), so one pulse is over before the next of
// its kind.
constexpr float kPulseInterval = 1.8f;
constexpr float kShortFlash = 0.3f, kLongFlash = 1, kFlashCTime = 0.2f;
constexpr Tag kFigureTags[] = {tag::UnitPool,   tag::FigureTagA, tag::FigureTagB, tag::FigureTagC,
                               tag::FigureTagD, tag::FigureTagE, tag::FigureTagF, tag::PlayerTag};

}  // namespace

void TintController::Describe(ScriptType<TintController>& type) {
    using T = TintController;
    type.Field("figure", &T::figure);
    type.Field("restColor", &T::restColor);
    type.Field("flashColorA", &T::flashColorA);
    type.Field("flashColorB", &T::flashColorB);
    type.Field("flashColorC", &T::flashColorC);
    type.Field("statusColor", &T::statusColor);
    type.Field("attackBoostColor", &T::attackBoostColor);
    type.Field("energyBoostColor", &T::energyBoostColor);
    type.Field("easeType", &T::easeType);
    type.Field("tintTime", &T::tintTime);

    type.On(msg::Awake, &T::Awake);
    // Gives currentColor a real colour before any tween has written to it.
    type.On(msg::Start, [](T& self) { self.currentColor = self.restColor; });
    type.On(msg::Update, &T::Update);
    type.On(msg::ClearReferences, [](T& self) {
        self.figure = {};
        self.volleySpawner = {};
    });
    type.On(msg::ApplyCurrentColor, [](T& self, Color color) { self.currentColor = color; });

    for (Message name : {msg::FlashA, msg::DamageShownMessage}) type.On(name, &T::FlashA);
    for (Message name : {msg::FlashBShort, msg::HealMessage})
        type.On(name, [](T& self) { self.Flash(kBShort, self.flashColorB, kShortFlash); });
    for (Message name : {msg::FlashBLong, msg::HealMessageB})
        type.On(name, [](T& self) { self.Flash(kBLong, self.flashColorB, kLongFlash); });
    for (Message name : {msg::FlashCSequence, msg::DefeatedMessage, msg::SkillStartMessage})
        type.On(name, &T::FlashCSequence);
    type.On(msg::FlashAttackBoostShort, &T::FlashAttackBoostShort);
    type.On(msg::FlashRed, &T::FlashRed);
    type.On(msg::BlinkRed, &T::BlinkRed);
    // Nothing reads the second colour, so only the stop of the tweens is left of this flash.
    type.On(msg::FlashCSecondary, [](T& self) { Tween::StopTweens(self.Object()); });
}

void TintController::Awake() {
    // Every figure names its model child alike. One tagged as a figure must have it, and stops here without it; any
    // other object tints itself.
    if (!figure) {
        const bool tagged = std::ranges::find(kFigureTags, Object()->GetTag()) != std::end(kFigureTags);
        figure = (tagged ? FindChild(object::ModelChild) : Object())->Get<Renderer>();
    }
    // May be empty; Update tests it before each use.
    volleySpawner = Get<VolleySpawner>();
}

void TintController::Update() {
    if (applying) figure->color = currentColor;
    if (volleySpawner) PulseBoosts();
    // Most fighters have no volleys: only a hold has work for it then.
    if (!applying && !volleySpawner) Rest();
}

void TintController::PulseBoosts() {
    // The timer is passed on only while the boost is on, so it stands still otherwise. If both
    // boosts fall due in one frame, the energy flash stops the tween and the hold of the attack
    // flash and its colour wins, but both window routines run.
    if (volleySpawner->AttackBoost() && Elapsed(attackBoostTimer, kPulseInterval)) {
        Flash(kAttackBoost, attackBoostColor, kLongFlash);
        StartRoutine(volleySpawner->WindowRoutineC());
    }
    if (volleySpawner->EnergyBoost() && Elapsed(energyBoostTimer, kPulseInterval)) {
        Flash(kEnergyBoost, energyBoostColor, kLongFlash);
        StartRoutine(volleySpawner->WindowRoutineD());
    }
}

// The rest colour is set first, so this fade runs from the new colour to itself and brings
// currentColor there. It starts no hold.
void TintController::SetRestColor(Color color) {
    restColor = color;
    FadeToRest(color, tintTime);
}

void TintController::FlashA() { Flash(kA, flashColorA, tintTime); }

void TintController::FlashAttackBoostShort() { Flash(kAttackBoostShort, attackBoostColor, kShortFlash); }

Routine TintController::FlashCSequence() {
    RestartHold(kC, kFlashCTime);
    FadeToRest(flashColorC, kFlashCTime);
    // Nothing follows this wait; it lets a routine that waits for this one go on when the fade is
    // over.
    co_yield Seconds{kFlashCTime};
}

void TintController::Flash(HoldKind hold, Color from, float seconds) {
    RestartHold(hold, seconds);
    Tween::StopTweens(Object());
    FadeToRest(from, seconds);
}

void TintController::RestartHold(HoldKind hold, float seconds) {
    // A stopped hold never gets to lower `applying`, so it cannot cut the new one short. kC and
    // kAttackBoostShort are not in the fixed list and are stopped only by a restart of their own
    // kind.
    for (HoldKind stopped : {kA, kBShort, kBLong, kAttackBoost, kEnergyBoost, hold}) holds[stopped].Stop();
    holds[hold] = StartRoutine(Hold(seconds + kHoldMargin));
}

Routine TintController::Hold(float seconds) {
    applying = true;
    // Update may have put itself to rest, and without this call the colour would not be copied.
    Wake();
    co_yield Seconds{seconds};
    applying = false;
}

void TintController::FadeToRest(Color from, float seconds) {
    // The rest colour is read as the fade starts, so a status tint set earlier is where the flash
    // ends.
    Tween::TweenValue(Object(), from, restColor, msg::ApplyCurrentColor, {.time = seconds, .ease = easeType});
}

void TintController::FlashRed() {
    Tween::StopTweens(Object());
    FadeToRest({1, 0, 0, 1}, 0.04f);
}

// Seven flashes in all: six at 0 to 0.5 s and a last one at 0.6 s. Each fades in 0.04 s, well
// within the 0.1 s step.
Routine TintController::BlinkRed() {
    for (int i = 0; i < 6; ++i) {
        FlashRed();
        co_yield Seconds{0.1f};
    }
    FlashRed();
}

}  // namespace cinder
