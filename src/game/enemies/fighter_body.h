#pragma once

#include "game/combat/hop.h"

namespace cinder {

/// One way of being knocked through the air.
struct Launch {
    enum class Direction { FromTarget, Backwards, Forwards };
    using Bounces = std::array<int, 3>;  ///< One is drawn.

    bool defeat = false;
    bool marksDefeat = false;  ///< It flies on the layer of the defeated.
    FloatRange speed{0.15f, 0.3f};
    bool drifts = false;  ///< A body that broke flies faster and strays in depth; a whole one flies straight.
    Bounces fromGround{5, 3, 4}, fromAir{2, 3, 2};
    bool high = false;
    /// It takes off at the hop speed even from the ground, rather than at the speed drawn for its first bounce.
    bool alwaysHops = false;
    const HopTable* takeOff = nullptr;  ///< Its own take-off speeds, over those that `high` picks.
    Direction direction = Direction::FromTarget;
    bool facesTarget = false;  ///< It turns to its target as it takes off, whichever way it faced.
    bool showsAmount = false;  ///< A second number, without a second loss of hit points.
    bool dust = true;
    bool flash = false;       ///< The member's own burst.
    bool keepsClock = false;  ///< Later hits do not put off the moment at which it falls out of reach.
    /// A knock back from its feet: its clock runs on through whatever stops its reactions, until the next such knock.
    bool staggers = false;
};

/// Take-off speeds of a flight, low or high, and of each bounce after it.
struct BounceSpeeds {
    //                              bounces left: 0   1   2             3             4             5
    HopTable low{{{}, {}, {1.5f, 1.6f}, {1.5f, 1.6f}, {1.6f, 1.7f}, {1.7f, 1.9f}}};
    HopTable high{{{}, {}, {1.5f, 1.6f}, {1.5f, 1.6f}, {1.9f, 2.0f}, {2.0f, 2.2f}}};
    HopTable bounce{{{}, {1.0f, 1.1f}, {1.1f, 1.2f}, {1.3f, 1.4f}, {1.4f, 1.5f}, {1.5f, 1.6f}}};
};

/// The take-off speeds of a flight that a finisher ends.
inline constexpr HopTable kFinishTakeOff{{{}, {}, {1.5f, 1.6f}, {1.7f, 1.8f}, {1.6f, 1.7f}, {1.8f, 1.9f}}};

/// A fighter's height above the ground: gravity, jumps, and flights with their bounces. It moves nothing sideways.
class FighterBody {
public:
    bool InFlight() const { return launched || knockedDown; }
    bool IsTakingOff() const { return launchPending || hopPending; }
    /// Forgets any flight or jump; keeps the tuning.
    void Reset();

    /// `direction` is 1 or -1.
    void BeginFlight(const Launch& launch, float direction, bool broken);
    /// Arms the next bounce. Says whether this is the last landing instead.
    bool StepFlight();
    Vector3 FlightVelocity() const { return {knockbackX, verticalSpeed, knockbackZ}; }
    /// Takes off at the next touch of the ground.
    void Jump(float speed, float fall);

    void Fall();
    /// Applies pending take-offs. Says whether the body has just bounced.
    bool Rebound();
    /// Turns a flight back, once per hit. `onFootToo`: a wall met on its feet uses up that once as well.
    void HitWall(bool onFootToo = false);
    /// Says whether the object is on the ground, and puts it there exactly.
    bool Settle(GameObject& object);
    void SnapToGround(GameObject& object);

    float groundY = kGroundY;
    float groundTolerance = 0;
    float gravity = 9, verticalSpeed = 0;
    float hopSpeed = 0;  ///< Upwards, for a hit taken in the air; a hop back leaves it at 1.3.
    bool gravityOn = true, grounded = false, hopPending = false;
    bool launched = false;     ///< In a flight that it survives.
    bool knockedDown = false;  ///< In its last flight.
    bool wasAirborne = false;
    bool fallFaceUp = false;
    bool wallBounceArmed = true;
    BounceSpeeds speeds;
    bool floating = false;  ///< Falls slowly until its next bounce.

private:
    void PickSpeed(const HopTable& table);

    float knockbackX = 0, knockbackZ = 0;
    float launchSpeed = 0;
    int bouncesLeft = 0;
    bool launchPending = false, bouncePending = false;
};

}  // namespace cinder
