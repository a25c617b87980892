#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The skill button: a short charge, after which the chosen special's skill goes off, stronger if the button is
/// still down.
class ChargeSkills : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<ChargeSkills> type);

    /// Puts out the aura that a held button keeps burning.
    void EndChannel();
    void CountRelease();

private:
    Routine GroundCharge(bool outOfAttack);
    Routine Cast(ClipName pose);
    Routine ReleaseThirdSkill(bool held, bool steered);
    Routine AirCharge();
    Routine AirSecondSkill(float chargeTime);
    void AirCast();
    Routine Release();

    float ChargeTime(ClipName pose) const;
    bool CanPayA() const;
    bool CanTakeFormEarly(float heldFor) const;
    void SecondSkill(bool held);

    float releaseTimer = 0;
};

}  // namespace cinder
