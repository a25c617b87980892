/*
 * Turns the saved levels, the costume's row of stats and the hero's type into damage numbers and a
 * critical chance. `Load` has to come first, since the later computations read the bonuses it
 * fills in. The results are written to the hero and its stage state, so a changed bonus or row
 * shows there only after the next computation. Experience gained per hit is added here too.
 */
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/combat/volley_spawner.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"

namespace cinder {
namespace {

// Values of `hero.heroType` that earn a bonus in the computations below.
enum HeroType { kFirstSkillType = 0, kRainType = 5, kThirdSkillType = 9, kStrongType = 11, kLuckyType = 12 };
// Columns of a costume's row in `GlobalSettings::EntryStats`.
enum CostumeStat { kStrengthStat = 1, kSkillStat = 3, kLuckStat = 4 };

constexpr int kBaseStat = 5;
constexpr float kBoostDamageFactor = 1.3f;

// Drops the fraction: 5 at a factor of 0.7 gives 3, not 4.
int Scaled(int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); }
/// Halves go to the even neighbour.
int RoundedShare(int value, float share) { return static_cast<int>(std::nearbyint(static_cast<float>(value) * share)); }

}  // namespace

void HeroStats::Describe(PartType<HeroStats> type) {
    type.Field("baseCrit", &HeroStats::baseCrit);
    type.Field("xpPerHit", &HeroStats::xpPerHit);
}

// A level that was never saved counts as 0 and so gives no bonus. A saved level A of 7 gives 7 *
// 0.3 = 2.1, so a strength bonus of 2.
void HeroStats::Load() {
    strengthBonus = Scaled(SaveApi::LoadOr(save::savedLevelA, 0), 0.3f);
    attackBonus = Scaled(SaveApi::LoadOr(save::savedLevelB, 0), 0.7f);
    critBonus = Scaled(SaveApi::LoadOr(save::savedLevelC, 0), 0.5f);

    // Pairs each saved upgrade's number with the hero's field that takes it; the numbers have
    // gaps, so they can't be replaced by a running index.
    const std::pair<int, int*> upgrades[] = {
        {3, &hero.chainLevel}, {5, &hero.skillLevel},     {8, &hero.healLevel},    {10, &hero.gaugeLevel},
        {11, &hero.procLevel}, {13, &hero.upgradeLevelG}, {14, &hero.energyLevel}, {15, &hero.upgradeLevelI}};
    for (const auto& [number, level] : upgrades) *level = SaveApi::LoadOr(save::UpgradeLevel(number), 0);
}

// The costume is recorded in any case, but the row moves only to one that has stats; otherwise the
// row in use stays.
void HeroStats::ApplyCostumeStats(int number) {
    hero.costume = number;
    if (GlobalSettings::IsCostume(number)) statRow = number;
    ComputeHeroStats();
}

void HeroStats::ComputeHeroStats() {
    // The favoured type's factor comes before the floor, so no result falls below 1.
    auto stat = [this](int value, HeroType favoured, float factor) {
        return Max(1, hero.heroType == favoured ? Scaled(value, factor) : value);
    };
    const int skill = GlobalSettings::EntryStats(statRow)[kSkillStat];
    // With an attack bonus of 10 and a skill of 4 the base is 19, and the first skill type gets 19
    // * 1.3 = 24. Its tick damage starts from 10 / 5 + 2 + 1 = 5.
    const int base = attackBonus + skill + kBaseStat;
    hero.hitRelayDamage = stat(base, kFirstSkillType, 1.3f);
    hero.tickDamageStat = stat(attackBonus / 5 + 2 + RoundedShare(skill, 0.2f), kFirstSkillType, 1.3f);
    hero.attackStatC = stat(base, kThirdSkillType, 1.3f);
    hero.skillTickDamage = stat(attackBonus / 2 + 2 + RoundedShare(skill, 0.3f), kThirdSkillType, 1.2f);
    hero.projectileDamage = stat(base, kRainType, 1.3f);
    hero.stageState->tickDamage = hero.tickDamageStat;
}

int HeroStats::Strength() const {
    return strengthBonus + GlobalSettings::EntryStats(statRow)[kStrengthStat] + kBaseStat;
}

float HeroStats::CritChance() const {
    return baseCrit * static_cast<float>(critBonus + GlobalSettings::EntryStats(statRow)[kLuckStat] + kBaseStat);
}

// Each factor truncates in turn: a strength of 9 becomes 11 with the boost and then 13 for the
// strong type, where one combined factor would give 14.
void HeroStats::ApplyCritChance() {
    int damage = Strength();
    if (hero.Get<VolleySpawner>()->AttackBoost()) damage = Scaled(damage, kBoostDamageFactor);
    if (hero.heroType == kStrongType) damage = Scaled(damage, 1.2f);
    hero.sweepDamage = Max(1, damage);
    hero.stageState->critChance = CritChance() * (hero.heroType == kLuckyType ? 1.3f : 1);
}

// The first call is needed for the sweep's damage; the chance it stores is then overwritten.
void HeroStats::ApplyLandingCritChance() {
    ApplyCritChance();
    hero.stageState->critChance = CritChance();
}

// The level cap is tested here and not in `AddExperience`, which adds for whoever calls it. A draw
// of 3 doubles the gain.
void HeroStats::TryGainExperience() {
    if (hero.experience->level >= hero.experience->maxLevel) return;
    AddExperience(Random::Range(1, 4) == 3 ? 2 * xpPerHit : xpPerHit);
}

void HeroStats::AddExperience(int amount) {
    // Held at the top: a count that wrapped would read as all experience lost.
    for (int* count : {&hero.experience->expTotal, &hero.experience->exp})
        *count = static_cast<int>(Clamp<int64_t>(int64_t{*count} + amount, INT_MIN, INT_MAX));
}

}  // namespace cinder
