#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Derives the hero's damage from the saved levels, the costume and the hero's type.
class HeroStats : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroStats> type);

    void Load();
    void ApplyCostumeStats(int number);
    /// The skills' damage.
    void ComputeHeroStats();
    /// The blade's damage and the critical chance.
    void ApplyCritChance();
    /// The same without the lucky type's bonus.
    void ApplyLandingCritChance();
    int Strength() const;
    /// The saved level A's share of the blade's strength.
    int StrengthBonus() const { return strengthBonus; }

    void TryGainExperience();
    void AddExperience(int amount);

private:
    float CritChance() const;

    float baseCrit = 0;
    int xpPerHit = 0;
    int strengthBonus = 0, attackBonus = 0, critBonus = 0;
    /// The last costume worn that has stats. The first until then: a saved costume outside 1 to 45 would otherwise
    /// leave no row, and the first stat computation would crash.
    int statRow = 1;
};

}  // namespace cinder
