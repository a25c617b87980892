#pragma once

#include "platform/engine/maths.h"

namespace cinder {

class Reader;

/// Redraws the waits between attacks. A null function keeps the wait as it is.
struct Pace {
    float (*nextRest)() = nullptr;
    float (*nextAction)() = nullptr;
};

/// Decides where an enemy wants to go between attacks, and when the next attack is due. It moves nothing itself.
///
/// Close to the target it backs away, at middle range it wanders, from afar it chases. The holder of the attack token
/// charges after each rest; the others attack only what has come within reach.
class Roaming {
public:
    /// `Approach` and `StandOff` are the walks that end in an attack; only the second lets a side change go on.
    enum class Mode { None, BackAway, Wander, Chase, Approach, StandOff };

    /// In content: the distances below which it backs away, between which it wanders, and above which it chases.
    void Read(Reader& reader);
    void PickWanderDirection();
    /// The next rest and the next chance to attack end at once.
    void PrimeTimers() { restTimer = actionTimer = kPrimed; }

    /// Which wait ran out.
    struct RanOut {
        bool rest = false, action = false;
    };
    /// Advances both waits. `ranOut` hears of each that runs out, the rest first, straight after that wait's own draws:
    /// so whatever it draws comes before the roll of a chance to attack that runs out in the same step.
    template <typename OnRanOut>
    void AdvanceTimers(bool hasToken, bool resting, const Pace& pace, OnRanOut&& ranOut) {
        Advance(hasToken, resting);
        if (EndRest(pace)) ranOut(RanOut{.rest = true});
        if (EndAction(hasToken, pace)) ranOut(RanOut{.action = true});
    }
    void AdvanceTimers(bool hasToken, bool resting, const Pace& pace) {
        AdvanceTimers(hasToken, resting, pace, [](RanOut) {});
    }
    void ChooseMode(float distance);
    bool IsInReach(float distance) const { return reachesAnywhere || distance < wanderFrom; }
    bool IsRoaming() const { return mode == Mode::BackAway || mode == Mode::Wander || mode == Mode::Chase; }
    /// This step's direction in a roaming mode; zero while it pauses.
    Vector3 Aim(Vector3 toTarget);
    /// Says whether to run, as it always does when `hurried`.
    bool ChooseGait(bool hurried);
    void BeginAttack() { charging = actionLocked = false; }

    Mode mode = Mode::None;
    bool charging = false;      ///< The token's holder is running in to attack.
    bool actionLocked = false;  ///< It will attack as soon as the target is in reach.
    bool wandering = true;      ///< Not pausing.
    bool running = false;
    float restInterval = 1, actionInterval = 1;
    bool pauses = true;  ///< It stands still now and then.
    /// Without the token, a chance to attack is taken only on a roll above this; at 0 every chance is taken.
    float lockAbove = 0;
    int runOneIn = 2;                     ///< Each gait draw picks the run one time in this many.
    bool drawsGait = true;                ///< Otherwise it runs only when it charges or hurries, and never draws.
    bool redrawsGaitInterval = false;     ///< After each gait draw, the next interval is drawn too: it is always 2 s.
    bool drawsGaitIntervalFirst = false;  ///< The same draw, made before the gait's own.
    bool reachesAnywhere = false;  ///< Without the token it takes a chance to attack however far off the target is.
    bool chaseEndsPause = true;    ///< Otherwise a pause that began in another mode holds it still through the chase.
    bool chaseRuns = true;         ///< Otherwise it chases in the gait it last drew.

private:
    struct Timer {
        /// Advances, and starts over when it has run out.
        bool Elapse();

        float interval, time = 0;
    };

    static constexpr float kPrimed = 10;

    void Advance(bool hasToken, bool resting);
    bool EndRest(const Pace& pace);
    bool EndAction(bool hasToken, const Pace& pace);

    void DriftInDepth();
    Vector3 BackAway(Vector3 toTarget);
    Vector3 Wander();

    float backAwayBelow = 0, wanderFrom = 0, wanderTo = 0, chaseAbove = 0;
    float restTimer = 0, actionTimer = 0;
    Timer depthTimer{0.5f}, pauseTimer{1.5f}, turnTimer{1}, gaitTimer{2};
    float depthOffset = 0;
    Vector3 wanderDirection;
};

}  // namespace cinder
