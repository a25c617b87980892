#pragma once

#include <functional>

#include "game/hero/controller/hero_part.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

/// The three moves that a full gauge pays for. Each freezes the world, then lets loose: a chain of great strikes, a
/// long power-up, or a storm that stands in for the hero.
class HeroSpecials : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroSpecials> type);

    void TrySpecial();
    bool IsPoweredUp() const { return poweredUp; }
    void EndPowerUp();
    /// A power-up whose routine was stopped by name ends with it: the aura and its hum go, the gauge fills again.
    void SettleStoppedPowerUp();
    void SilencePowerUp() { auraHum.Stop(); }
    /// The first special's last strike has landed and it has yet to let the hero go, on its own timing.
    bool IsClosing() const { return closing; }

    struct Strike;

private:
    Routine Freeze(PrefabName effect, float delay);
    void Thaw();
    void Undim();

    Routine SpecialRoutineA();
    /// `atItsClip` is the strike's own clip and what comes with it, played just after its burst.
    void GreatStrike(const Strike& strike, const std::function<void()>& atItsClip = {});
    void Burst(float size);
    void Streak(PrefabName prefab, Vector3 offset, float roll, Vector3 scale);
    void Pose(ClipName pose);
    Routine CrossSlashes();
    Routine LeapingStrike();
    Routine ClosingStrikes();
    Routine FourStreaks();

    Routine SpecialRoutineB();
    Routine PowerUp();
    Routine SpecialRoutineC();

    Ref<GameObject> freezeEffect, aura;
    AudioObject auraHum;
    bool poweredUp = false;
    bool poweringUp = false;  ///< The power-up has yet to lift the special's immunity.
    bool closing = false;
};

}  // namespace cinder
