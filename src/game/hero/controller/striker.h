#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// A sphere pushed along the way the hero faces; a negative distance pushes it backwards.
struct HeroCast {
    float behind, height, radius, distance;
};

/// What each collider in a cast is told.
struct HeroBlow {
    Value amount;
    Message onGround;  ///< From the air every blow is `DamageMessageC`.
    bool counts = true;
    bool shakes = true;
    bool burns = false;
    /// The camera answers the first collider struck that is not a prop, not only the very first one.
    bool answersPastProps = false;
};

/// Finds what the hero's blows reach, and tells it.
class Striker : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<Striker> type);

    static constexpr float kChestHeight = 0.08f;
    /// How long a burning blow goes on hurting.
    static constexpr int kBurnSeconds = 4;

    /// The blade's own reach.
    HeroCast Blade(float height = kChestHeight) const { return {sweepBackOffset, height, sweepRadius, sweepDistance}; }
    /// Gives the number of colliders struck.
    int Strike(const HeroCast& cast, const HeroBlow& blow);
    bool Touches(const HeroCast& cast) const;
    /// The nearest enemy that is open to a finisher.
    Ref<GameObject> ProbeForCounter() const;
    /// Half damage, behind the hero.
    int BackSweep(Message onGround);
    /// A finisher's blow on bystanders: 1 strikes ahead, -1 behind.
    void FinisherSweep(float side);
    std::vector<Ref<GameObject>> Around(float radius, float height = 0) const;

    /// Which way a blow travels, as its victim is told.
    static Message SideMessage(float direction);
    /// The dust of a grounded strike.
    void GroundExtras();
    /// May set off the chosen skill for free.
    void SkillProc(float chanceFactor = 1);

private:
    Vector3 Origin(const HeroCast& cast) const { return Ahead({-cast.behind, cast.height, 0.005f}); }

    float sweepRadius = 0, sweepDistance = 0, sweepBackOffset = 0;
    LayerMask sweepMask = kAllLayers, probeMask = kAllLayers;
    std::vector<float> procChances;  ///< By `procLevel`, from 1.
};

}  // namespace cinder
