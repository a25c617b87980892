#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The roll: a moment out of reach, which turns into a finisher when it meets an enemy that is open to one.
class HeroDodge : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroDodge> type);

    void TrySkill();
    void CoolDown();
    void ReadyIn(float seconds) { hero.skillTimer = Cooldown() - seconds; }
    void GuardCounterProbe();
    void OpenFollowUpWindow();
    void EndCover();

private:
    float Cooldown() const { return ByLevel(upgradedCooldowns, hero.skillLevel, cooldown); }
    Routine Dodge();
    Routine LockTaps();
    Routine Cover();
    Routine FollowUpWindow();

    /// None may be shorter than `hitGuardTime`, or one dodge would guard for ever.
    float cooldown = 1;
    std::vector<float> upgradedCooldowns;
    bool counterArmed = true;
};

}  // namespace cinder
