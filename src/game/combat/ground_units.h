#pragma once

// What the pooled ground units need of the director of the stage that sends them.
namespace cinder {

/// On the `StageStateTag` object. The units count themselves in and out; their hits earn an award.
class GroundUnitDirector {
public:
    /// One more hit taken by a ground unit.
    virtual void AwardOnce() = 0;

    int groundAlive = 0, groundSpawned = 0;

protected:
    ~GroundUnitDirector() = default;
};

}  // namespace cinder
