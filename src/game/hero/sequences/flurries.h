#pragma once

#include <span>

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// Dashing flurries of slashes: down from the air, along the ground, and at the end of a finisher.
class HeroFlurries : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroFlurries> type);

    Routine FinisherFlurry();
    void ClosingBurst(SpecialMove special);
    /// Ends the dash in a pose.
    void Skid(ClipName pose);

    struct Style;
    struct Beat;

private:
    Routine AirFlurry(const Style* style);
    Routine GroundFlurry();
    void Begin(const Style& style);
    /// A flurry that leads into the aura is free, and harmless.
    bool IsFeint(const Style& style) const;
    Routine Slashes(const Style* style, std::span<const Beat> beats, Message glow, float lastWait);
};

}  // namespace cinder
