/*
 * Fills the special gauge and draws it. A hit only raises `hero.gauge`; `UpdateBar` notices that
 * it differs from the value last drawn and calls `Show`, which places the bar, caps the value and
 * lights the frames when full. Messages fill the gauge or pick the look of the chosen special.
 * `SetUp` finds the sprites and must come before any drawing.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/names/battle.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

// The bar's local height at a full gauge: 50 of 100 puts it at 0.35.
constexpr float kFullBarHeight = 0.7f;
constexpr float kBaseGain = 1.5f, kUpgradedGains[] = {2, 2.5f, 3};

struct Look {
    Message chosen;
    SpriteName icon;
    ClipName frame;
};
// Indexed by the special's number from 0, as `gaugeColors` is, so the two must keep the same
// order.
constexpr Look kLooks[] = {{msg::SpecialChosenMessage1, sprite::GaugeSpriteA, clip::GaugeClipA},
                           {msg::SpecialChosenMessage2, sprite::GaugeSpriteB, clip::GaugeClipB},
                           {msg::SpecialChosenMessage3, sprite::GaugeSpriteC, clip::GaugeClipC}};

}  // namespace

void SpecialGauge::Describe(PartType<SpecialGauge> type) {
    type.Field("gaugeColors", &SpecialGauge::gaugeColors);
    // The notice that unlocks the special move comes with a full gauge to try it on.
    for (Message fill : {msg::FillGauge, msg::HeroTutorialMessage}) type.On(fill, &SpecialGauge::Fill);
    // `i` is captured by value, so each handler keeps its own number.
    for (int i = 0; i < std::ssize(kLooks); ++i)
        type.On(kLooks[i].chosen, [i](SpecialGauge& self) { self.ShowLook(i); });
}

void SpecialGauge::SetUp() {
    iconA = Require(tag::GaugeIconTagA)->Get<Sprite>();
    iconB = Require(tag::GaugeIconTagB)->Get<Sprite>();
    bar = Require(tag::GaugeBarTag);
    frameA = Require(tag::GaugeFrameTagA)->Get<Sprite>();
    frameB = Require(tag::GaugeFrameTagB)->Get<Sprite>();
    Show();
}

void SpecialGauge::UpdateBar() {
    if (hero.gauge != shownGauge) Show();
}

void SpecialGauge::Show() {
    bar->SetLocalY(hero.gauge * kFullBarHeight / hero.gaugeMax);
    // The capped value goes into both, so `UpdateBar` stays quiet until the gauge changes again.
    shownGauge = hero.gauge = Min(hero.gauge, hero.gaugeMax);
    frameA->SetEnabled(hero.gauge >= hero.gaugeMax);
    frameB->SetEnabled(hero.gauge >= hero.gaugeMax);
}

void SpecialGauge::ShowLook(int special) {
    iconA->SetSprite(kLooks[special].icon);
    iconB->SetSprite(kLooks[special].icon);
    frameA->Get<SpriteAnimator>()->Play(kLooks[special].frame);
    // A special without a colour of its own throws here.
    frameB->color = gaugeColors.at(special);
}

bool SpecialGauge::IsUnlocked() const { return hero.experience->level >= hero.stageState->unlockLevel3; }

// Hits add nothing before the unlocking level, during a special or while powered up. The base gain
// of 1.5 is the fallback without an upgrade.
void SpecialGauge::GainPerHit() {
    if (IsUnlocked() && !hero.specialActive && !parts.specials.IsPoweredUp())
        hero.gauge += ByLevel(kUpgradedGains, hero.gaugeLevel, kBaseGain);
}

void SpecialGauge::Reset() {
    hero.gauge = 0;
    Show();
}

}  // namespace cinder
