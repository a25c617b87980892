#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Every way of leaving the ground, and the four ways of meeting it again.
class HeroJumps : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroJumps> type);

    void Dash();
    void PopOut(float height);
    /// Hangs in the air for a moment.
    void Hover();
    /// Is the hero in a jump, and free to start the dive or an air skill?
    bool CanStartAirMove() const;

private:
    bool CanJump() const;
    void Hop();
    void TakeOff(float speed, unsigned stops);
    Routine LeaveGround();
    Routine HoverRoutine();
    Routine Dive();

    Routine Landing();
    void TouchDown();
    void DiveLanding();
    void FormStomp();
    void FlurryLanding();
    void StrikeAround(float radius, bool burns);
};

}  // namespace cinder
