#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The blade's attacks: the four-step combo, the launcher, the thrusts and the air wheel.
class HeroCombos : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroCombos> type);

    struct Step;

    /// Draws the weapon with a somersault in the air and cancels the combo; an upward press stays queued.
    void DrawWeapon();

private:
    void Open(unsigned cancels, bool keepsUpward = false);
    void Swing();
    Routine ComboStep(const Step* step);
    void ComboCut(const Step& step);
    Routine Launcher();
    Routine FollowThrough();
    void LaunchingCut(float height, float factor);
    Routine HeavyFromRest();
    Routine Heavy(unsigned cancels);
    Routine Stabs();
    /// The air wheel's body, as the hero's `DrawWeapon`.
    Routine AirWheel();
    /// Four sweeps of a third of the sweep damage, the last a heavier blow.
    Routine ThirdSweeps();
    Routine FourSweeps(Value light, Value last);
};

}  // namespace cinder
