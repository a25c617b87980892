#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Heals, boosts, and what two hero types do by themselves.
class HeroVitals : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroVitals> type);

    void HealWithEffect(int amount);
    void UseBoostA();
    void UseBoostB();
    void TypeGifts();

private:
    int Boosted(int amount) const;
    void Heal(int amount);
    void Regenerate();
    void Smoulder();

    std::vector<float> healFactors;  ///< By `healLevel`, from 1.
    float regenTimer = 0;
    float smokeTimer = 0, smokeInterval = 0.1f, scorchTimer = 0;
};

}  // namespace cinder
