/*
 * Keeps the hero's skill energy, draining or refilling it each update and showing it on a bar with
 * a second bar trailing behind. Awake loads the upgrade level that Start turns into a refill rate,
 * so a level changed later does not alter the rate. Spending subtracts without a check, and the
 * next Update brings the value back into range.
 */
#include "game/hero/player_energy.h"

#include "game/combat/volley_spawner.h"
#include "game/hero/hero_controller.h"
#include "game/hero/trailing_bar.h"
#include "game/names/battle.h"
#include "game/names/skills.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr int kRegenUpgrade = 12;
constexpr int kSpiritedHeroType = 8;
constexpr float kSpiritedRegenFactor = 1.25f;

// Levels outside 1 to 3, including 0 for no upgrade, refill at 3.5 a second.
float RegenRate(int level) { return level == 1 ? 5 : level == 2 ? 6 : level == 3 ? 7 : 3.5f; }
float DrainFactor(int level) { return level == 0 ? 1.4f : level == 1 ? 1.2f : 1; }

}  // namespace

void PlayerEnergy::Describe(ScriptType<PlayerEnergy>& type) {
    type.Field("maxEnergy", &PlayerEnergy::maxEnergy);
    type.Field("costA", &PlayerEnergy::costA);
    type.Field("costB", &PlayerEnergy::costB);
    type.Field("costC", &PlayerEnergy::costC);
    type.Field("costD", &PlayerEnergy::costD);
    type.Field("drainRate", &PlayerEnergy::drainRate);
    type.On(msg::Awake, &PlayerEnergy::Awake);
    type.On(msg::Start, &PlayerEnergy::Start);
    type.On(msg::Update, &PlayerEnergy::Update);
    // Lets go of its bars, hero and spawner; no script sends it.
    type.On(msg::ClearRefs, [](PlayerEnergy& self) {
        self.energyBar = {};
        self.delayedEnergyBar = {};
        self.hero = {};
        self.volleySpawner = {};
    });
}

void PlayerEnergy::SpendSkill() { energy -= hero->energyLevel >= 3 ? 10 : 15; }

void PlayerEnergy::Awake() {
    hero = Require(tag::PlayerTag)->Get<HeroController>();
    volleySpawner = Get<VolleySpawner>();
    regenLevel = SaveApi::LoadOr(save::UpgradeLevel(kRegenUpgrade), 0);
}

void PlayerEnergy::Start() {
    energyBar = Require(tag::EnergyBarTag)->Get<UiProgressBar>();
    delayedEnergyBar = Require(tag::DelayedEnergyBarTag)->Get<UiProgressBar>();
    energy = maxEnergy;
    regenRate = RegenRate(regenLevel);
    // At level 2 this hero type refills at 6 * 1.25 = 7.5 a second.
    if (hero->heroType == kSpiritedHeroType) regenRate *= kSpiritedRegenFactor;
}

void PlayerEnergy::Update() {
    // The shown value is cut to a whole number, so a fractional energy redraws the bar on each
    // update; drawing stops once energy rests on a whole value, such as full.
    if (energy != static_cast<float>(shownEnergy)) {
        energyBar->SetValue(energy / maxEnergy);
        shownEnergy = static_cast<int>(energy);
    }
    delayedEnergyBar->SetValue(StepTrail(delayedEnergyBar->GetValue(), energyBar->GetValue()));
    // Must precede the test for zero: an overspent -3 becomes exactly 0 here, and so ends a held
    // skill.
    energy = Clamp(energy, 0.f, maxEnergy);
    if (energy == 0 && hero->holdB) hero->StartRoutine(msg::SkillReleaseSequence);
    // Drain and refill exclude each other. A drain rate of 10 costs 14 a second at upgrade level 0
    // and 10 from level 2.
    if (hero->damageTickOn)
        energy -= Time::Delta() * drainRate * DrainFactor(hero->upgradeLevelI);
    else if (energy < maxEnergy)
        energy += Time::Delta() * regenRate * RegenFactor();
}

// From a rate of 3.5, the boost gives 17.5, or 1.75 in the skill form; without it the form stops
// the refill.
float PlayerEnergy::RegenFactor() const {
    if (volleySpawner->EnergyBoost()) return hero->skillFormActive ? 0.5f : 5;
    return hero->skillFormActive ? 0 : 1;
}

}  // namespace cinder
