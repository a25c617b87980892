#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// What traps, pickups, stands and skill effects ask of the hero.
class CombatHero {
public:
    virtual ~CombatHero() = default;

    virtual Ref<GameObject> Model() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool IsIdle() const = 0;
    virtual bool IsDodging() const = 0;
    /// True while the channelled aura or the third special's field burns.
    virtual bool IsBurning() const = 0;
    virtual int SpecialDamage() const = 0;
    virtual int ProjectileDamage() const = 0;

    /// May start the slow-motion flash. It runs on the hero, so it outlives the caller.
    virtual void TryFlash() = 0;
    virtual void SpendSkill() = 0;
    virtual void ClearObjectRain() = 0;

    /// One flag for all stands and dropped blades: only the one that set it drives the shop panel.
    virtual bool IsOfferClaimed() const = 0;
    virtual void SetOfferClaimed(bool claimed) = 0;
    virtual int PendingCostume() const = 0;
    virtual void SetPendingCostume(int costume) = 0;
    virtual void SetOfferSource(Ref<GameObject> source) = 0;
};

/// What a boss's separate hit box asks of the boss.
class HealthOwner {
public:
    virtual ~HealthOwner() = default;

    virtual void LoseHealth(int amount) = 0;
    virtual void RestartHurtRoutine() = 0;
};

}  // namespace cinder
