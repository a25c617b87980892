#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// The hero's two boosts. Each lasts 30 s, cancels the other, opens with a volley of sparks and then gives off
/// more whenever its window is opened. The sparks hurt nobody.
class VolleySpawner final : public Script {
public:
    static void Describe(ScriptType<VolleySpawner>& type);

    /// Starts the attack boost.
    void EnterModeA() { Enter(attack, energy); }
    /// Starts the energy boost.
    void EnterModeB() { Enter(energy, attack); }
    bool AttackBoost() const { return attack.sweepOn; }
    bool EnergyBoost() const { return energy.sweepOn; }

    /// Each opens its boost's window for a second.
    Routine WindowRoutineC() { return WindowRoutine(&attack); }
    Routine WindowRoutineD() { return WindowRoutine(&energy); }

private:
    struct Look;
    struct Mode {
        const Look& look;
        RunHandle volley{}, sweep{};
        bool volleyOn = false, sweepOn = false, windowOpen = false;
        float markValue = 0, shotValue = 0, sweepTimer = 0, lastOffset = 0;
    };
    static const Look kAttackLook, kEnergyLook;

    void Enter(Mode& mode, Mode& other);
    Routine VolleyRoutine(Mode* mode);
    Routine SweepRoutine(Mode* mode);
    Routine WindowRoutine(Mode* mode);
    void Update();
    void StepVolley(Mode& mode);
    void StepSweep(Mode& mode);

    Mode attack{kAttackLook}, energy{kEnergyLook};
    float shotTimers[2] = {}, markTimer = 0;
};

}  // namespace cinder
