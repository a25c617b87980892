#pragma once

#include "platform/engine/script.h"

namespace cinder {

class HeroController;
class UiProgressBar;
class VolleySpawner;

/// The gauge that pays for skills. It starts every stage full. Callers check the cost; the spends do not.
class PlayerEnergy final : public Script {
public:
    static void Describe(ScriptType<PlayerEnergy>& type);

    void SpendA() { energy -= costA; }
    void SpendB() { energy -= costB; }
    void SpendC() { energy -= costC; }
    void SpendD() { energy -= costD; }
    void SpendQuarter() { energy -= 0.25f * costD; }
    /// The price of a blow that the skill form absorbs.
    void SpendSkill();

    // The gauge's size, costs and drain come with the hero's prefab.
    float energy = 0;
    float maxEnergy = 0;
    float costA = 0;  ///< The Ember skill, the spin and the slash flurries.
    float costB = 0;  ///< The burst of the Storm special.
    float costC = 0;  ///< The Storm skill.
    float costD = 0;  ///< The Spirit skill.

private:
    void Awake();
    void Start();
    void Update();
    float RegenFactor() const;

    float drainRate = 0;  ///< Per second, while the Spirit flame burns.
    float regenRate = 0;
    int regenLevel = 0;
    int shownEnergy = 0;  ///< The whole energy when the bar was last drawn.
    Ref<UiProgressBar> energyBar, delayedEnergyBar;
    Ref<HeroController> hero;
    Ref<VolleySpawner> volleySpawner;
};

}  // namespace cinder
