#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Taking blows: the flinch, the bouncing knock-back, getting up, dying and being revived.
/// A `side` is where the blow comes from: 1 right, -1 left.
class HeroHurt : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroHurt> type);

    /// Ends whatever the hero was doing.
    void BreakOff();
    /// Takes the health, and says whether the hero lives. A heavy blow shakes the view as the hero cries out.
    bool Wound(int damage, bool shaken = false);
    void ShowHurt(int damage);
    void KnockBack(int damage, float side);
    void Die(int damage, float side);
    Routine Revive();

    /// Is the hero beyond the reach of any guarded blow or hold?
    bool IsImmune() const;
    bool IsReeling() const { return hero.actionLock || hero.knockBackA || hero.knockBackB; }

    void CountBounce();
    void KnockBackStep();

private:
    enum class Blow { Unguarded, Hit, Heavy, Strike, Blast };

    bool Ignores(Blow blow) const;
    bool IsInFlurry() const;
    void TakeBlow(Blow blow, float side, int damage);
    void TakeChipHit(int damage);
    void Flinch(int damage, float side);
    void ShowDamageNumber(int damage);
    /// The number and the flash; the star only when it comes with a flinch or a fall.
    void ShowChipDamageNumber(int damage, bool star = false);
    void StayDown();
    void Knock(int damage, float side);
    void Launch(int bounces, float speed);
    void BlowAway();
    Routine BlockDash();
    Routine LeaveReach();
    Routine GetUp();
    /// One frame of the knock-back's slide, away from the blow and in depth.
    void Drift();

    float knockVelocityX = 0;
    float knockDriftZ = 0;  ///< Depth speed of the knock-back; set by content.
    int bouncesLeft = 0;
    float bounceSpeed = 0;
    bool bounceArmed = false, airborneSinceKnock = false;
    bool curled = false;  ///< Each bounce changes the pose.
};

}  // namespace cinder
