/*
 * Turns the distance to a target, the attack token and passing time into a mode, a direction and a
 * gait. The rest wait and the action wait each end in a flag, `charging` or `actionLocked`, which
 * holds that wait's timer still until `BeginAttack` clears both. `ChooseMode` sets the mode that
 * `Aim` reads, and the depth, pause and turn timers advance only in steps whose mode uses them.
 */
#include "game/enemies/roaming.h"

#include "game/combat/common.h"

namespace cinder {
namespace {

constexpr float kWanderFactors[] = {-1, -0.5f, 0.5f, 1};

}  // namespace

bool Roaming::Timer::Elapse() { return Elapsed(time, interval); }

void Roaming::Read(Reader& reader) {
    reader.Field("backAwayBelow", backAwayBelow);
    reader.Field("wanderFrom", wanderFrom);
    reader.Field("wanderTo", wanderTo);
    reader.Field("chaseAbove", chaseAbove);
}

// No factor is zero, so a wander direction moves it along both axes, at half or full strength on
// each.
void Roaming::PickWanderDirection() {
    wanderDirection = {kWanderFactors[Random::Range(0, 4)], 0, kWanderFactors[Random::Range(0, 4)]};
}

void Roaming::Advance(bool hasToken, bool resting) {
    if (hasToken && resting && !charging) restTimer += Time::Delta();
    if (!hasToken && !actionLocked) actionTimer += Time::Delta();
}

bool Roaming::EndRest(const Pace& pace) {
    if (restTimer < restInterval) return false;
    charging = true;
    restTimer = 0;
    if (pace.nextRest) restInterval = pace.nextRest();
    return true;
}

bool Roaming::EndAction(bool hasToken, const Pace& pace) {
    if (actionTimer < actionInterval) return false;
    // The wait is used up even when the roll fails: with `lockAbove` at 0.3, a roll of 0.2 sets no
    // lock and a whole new interval must pass. At 0, or with the token, no number is drawn.
    if (!hasToken && (lockAbove <= 0 || Random::Value() > lockAbove)) actionLocked = true;
    actionTimer = 0;
    if (pace.nextAction) actionInterval = pace.nextAction();
    return true;
}

// A distance on a bound or in a gap between bands keeps the current mode, so it does not flicker
// at an edge. With bounds 1, 2, 4 and 5, an enemy that wanders at 3 and drifts to 4.5 still
// wanders, and chases only beyond 5.
void Roaming::ChooseMode(float distance) {
    if (distance < backAwayBelow)
        mode = Mode::BackAway;
    else if (distance > wanderFrom && distance < wanderTo)
        mode = Mode::Wander;
    else if (distance > chaseAbove)
        mode = Mode::Chase;
}

Vector3 Roaming::Aim(Vector3 toTarget) {
    if (mode == Mode::BackAway) return BackAway(toTarget);
    if (mode == Mode::Wander) return Wander();
    // Any mode but the two above ends up here, `None` included.
    if (chaseRuns) running = true;
    if (chaseEndsPause) wandering = true;
    DriftInDepth();
    return wandering ? Vector3{toTarget.x, 0, depthOffset + toTarget.z} : Vector3{};
}

void Roaming::DriftInDepth() {
    if (!depthTimer.Elapse()) return;
    depthOffset = static_cast<float>(Random::Range(-1, 2));
    depthTimer.interval = Random::Range(0.3f, 1.f);
}

Vector3 Roaming::BackAway(Vector3 toTarget) {
    DriftInDepth();
    if (pauses && pauseTimer.Elapse()) {
        wandering = Random::Range(0, 10) != 0;
        pauseTimer.interval = Random::Range(0.5f, 1.f);
    }
    return wandering ? Vector3{-toTarget.x, 0, depthOffset - toTarget.z} : Vector3{};
}

Vector3 Roaming::Wander() {
    if (turnTimer.Elapse()) {
        PickWanderDirection();
        turnTimer.interval = 1.5f;
    }
    if (pauses && pauseTimer.Elapse()) {
        wandering = Random::Range(0, 2) != 0;
        pauseTimer.interval = 2;
    }
    return wandering ? wanderDirection : Vector3{};
}

bool Roaming::ChooseGait(bool hurried) {
    if (!drawsGait) return running = charging || hurried;
    // The gait timer stands still during a charge. A run forced by a charge or by hurry outlasts
    // it, until a later draw picks the walk.
    if (!charging && gaitTimer.Elapse()) {
        if (drawsGaitIntervalFirst) gaitTimer.interval = static_cast<float>(Random::Range(2, 3));
        running = Random::Range(0, runOneIn) == 0;
        if (redrawsGaitInterval) gaitTimer.interval = static_cast<float>(Random::Range(2, 3));
    }
    if (charging || hurried) running = true;
    return running;
}

}  // namespace cinder
