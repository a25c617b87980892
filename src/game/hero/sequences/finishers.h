#pragma once

#include <memory>

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The four ways of finishing a countered enemy. The victim is told of every blow, and plays its own side.
class HeroFinishers : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroFinishers> type);

    /// For the victim to run: the finisher goes on only as long as this does.
    Routine Run(int number, Ref<GameObject> target);
    /// The walls that a grab keeps the hero clear of.
    void FindWalls();
    void FrameStep();
    void EndImmunity();

private:
    Routine GrabAndPummel();
    Routine Pummel();
    Routine Mount();
    Routine LiftAndSlam();
    Routine Slam(ClipName swing, float side);
    Routine OverheadThrow();

    void Open(bool shockwave);
    void Grab();
    void StandClearOfWall();
    void SlamDust(float side);
    void MaybeFlash();
    void Abort();

    Ref<GameObject> victim, leftWall, rightWall;
    RunHandle finisher, flurry;
    bool cutShort = false;           ///< The victim was lost before the end.
    std::weak_ptr<bool> victimsRun;  ///< Expires with the run that the victim hosts.
};

}  // namespace cinder
