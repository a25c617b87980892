#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The spin that a held attack charges, and the sweeps to both sides that it shares with the flurries.
class HeroSpin : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroSpin> type);

    void HoldCheck();
    void Release();
    void ArmFailFeedback() { skillFailArmed = true; }
    void DropEffect();
    /// Half damage ahead, and behind in the next frame.
    void SweepBothSides(Message onGround) { hero.StartRoutine(SweepRoutine(onGround)); }

private:
    Routine Charge();
    Routine Spin();
    Routine SpinSweeps();
    Routine SweepRoutine(Message onGround);
    Routine FiveSweeps();
    Routine ThreeSweeps();
    bool IsSpinning() const;

    std::vector<float> spinHoldBonuses;  ///< By `chainLevel`, from 1.
    Ref<GameObject> activeEffect;
    bool skillFailArmed = true;
    int sweepHitCount = 0;  ///< Struck ahead by the last sweep made while the spin showed.
};

}  // namespace cinder
