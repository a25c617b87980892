/*
 * Moves, turns or pulses objects, with each frame's step scaled by the frame time so that the pace
 * does not hang on the frame rate. Apart from the pop, messages only store state, and the Update
 * handlers do the moving from it. Where one class is registered under several names, a constant
 * given there sets the variant. None of these scripts ends its object's life; that is left to
 * others.
 */
#include "game/combat/common.h"
#include "game/names/units.h"
#include "game/stage/stage_state.h"
#include "platform/tween/tween.h"

// Scripts that only move or turn their object.
namespace cinder {
namespace {

// kStill is more than a value: LinearMoverB takes it as the sign of the velocity mover and picks
// its field names by it.
constexpr Vector3 kDriftRight{0.07f, 0, 0}, kDriftLeft{-0.07f, 0, 0}, kStill{};

/// Drifts slowly, and swells and shrinks when told to.
class PoppingMover final : public Script {
public:
    explicit PoppingMover(Vector3 velocity) : velocity(velocity) {}

    static void Describe(ScriptType<PoppingMover>& type) {
        using T = PoppingMover;
        type.Field("growEase", &T::growEase);
        type.Field("shrinkEase", &T::shrinkEase);
        type.On(msg::Update, [](T& self) { self.Translate(self.velocity * Time::Delta()); });
        for (Message name : {msg::StartPop, msg::SpawnedMessage}) type.On(name, &T::PopRoutine);
    }

private:
    static constexpr float kSize = 0.356f, kHalfTime = 0.6f;

    // Runs at each spawn and again on StartPop. The scale goes to nothing first, so the growth
    // starts there whatever size was left before.
    Routine PopRoutine() {
        SetLocalScale({});
        Tween::ScaleTo(Object(), {kSize, kSize, 0}, {.time = kHalfTime, .ease = growEase});
        // Waits as long as the growing tween lasts, so the shrinking one starts when it ends; the
        // whole pop takes 1.2 s. Afterwards the object still drifts, at scale zero.
        co_yield Seconds{kHalfTime};
        Tween::ScaleTo(Object(), {}, {.time = kHalfTime, .ease = shrinkEase});
    }

    Vector3 velocity;
    Ease growEase{}, shrinkEase{};
};

/// Runs left, or right when mirrored exactly.
class FacingPatrolMover final : public Script {
public:
    static void Describe(ScriptType<FacingPatrolMover>& type) {
        type.Field("direction", &FacingPatrolMover::direction);
        type.On(msg::Update, &FacingPatrolMover::Patrol);
        type.Field("patrolTimer", &FacingPatrolMover::patrolTimer);
        type.On(msg::ResetTimer, [](FacingPatrolMover& self) { self.patrolTimer = 0; });
    }

private:
    // The x of the direction is worked out anew each frame from the scale, so only y and z of the
    // field last. An x scale of -1 goes right; 1, and also -0.5, goes left.
    void Patrol() {
        direction.x = LocalScale().x == -1 ? 1.f : -1.f;
        Translate(direction * Time::Delta() * 0.95f);
        Elapsed(patrolTimer, patrolPeriod);
    }

    Vector3 direction{1, 0, 0};
    float patrolTimer = 0, patrolPeriod = 0.15f;
};

/// Stands still until it is told to shoot off to one side.
class LinearMoverA final : public Script {
public:
    static void Describe(ScriptType<LinearMoverA>& type) {
        type.On(msg::Update, &LinearMoverA::Slide);
        type.On(msg::StartLeft, [](LinearMoverA& self) { self.movingLeft = true; });
        type.On(msg::StartRight, [](LinearMoverA& self) { self.movingRight = true; });
    }

private:
    void Slide() const {
        // Equal flags mean no motion, whether neither message has come or both have.
        if (movingLeft != movingRight) Translate((movingLeft ? kLeft : kRight) * 5 * Time::Delta());
    }

    bool movingLeft = false, movingRight = false;
};

/// Moves at a set speed along a set direction; the plain mover heads left unless told, the velocity mover stands still.
class LinearMoverB final : public Script {
public:
    explicit LinearMoverB(Vector3 direction) : direction(direction) {}

    static void Describe(ScriptType<LinearMoverB>& type, Vector3 direction) {
        // The velocity mover's prefabs name its velocity and its speed factor.
        const bool velocityMover = direction == kStill;
        type.Field(velocityMover ? "velocity" : "direction", &LinearMoverB::direction);
        type.Field(velocityMover ? "speedScale" : "speed", &LinearMoverB::speed);
        type.On(msg::Update, [](LinearMoverB& self) { self.Translate(self.direction * Time::Delta() * self.speed); });
    }

private:
    Vector3 direction;
    float speed = 0;
};

/// Lets an effect fall behind, for one life, on a stage that scrolls.
class TrailingEffect final : public Script {
public:
    static void Describe(ScriptType<TrailingEffect>& type) {
        using T = TrailingEffect;
        // The speed would otherwise carry over from the last life. A cue therefore counts only if
        // it comes after the spawn message.
        type.On(msg::SpawnedMessage, [](T& self) { self.speed = 0; });
        type.On(msg::AnchorCueMessage, [](T& self, float value) { self.speed = value; });
        type.On(msg::Update, [](T& self) { self.Translate(kLeft * self.speed * Time::Delta()); });
    }

private:
    float speed = 0;
};

/// Moves with the stage's scrolling scenery, up to four times as fast once boosted.
class BoostMover final : public Script {
public:
    static void Describe(ScriptType<BoostMover>& type) {
        type.On(msg::Awake, [](BoostMover& self) { self.stageState = StageState::Find(); });
        type.On(msg::Update, &BoostMover::Update);
        for (Message name : {msg::StartMoving, msg::AnchorCueMessage})
            type.On(name, [](BoostMover& self) { self.moving = true; });
        for (Message name : {msg::StartBoost, msg::RideCueMessageB})
            type.On(name, [](BoostMover& self) { self.boosting = true; });
    }

private:
    static constexpr float kTopFactor = 4, kAcceleration = 3;

    // The boost builds up even while the object is not moving. From 1 it gains 3 a second and so
    // tops out after one second. The limit is tested before the step, so the last step may end a
    // little above 4: at 60 frames a second, 3.99 becomes 4.04.
    void Update() {
        if (moving) Translate(kRight * speedFactor * Time::Delta() * stageState->moverSpeedFactor);
        if (boosting && speedFactor < kTopFactor) speedFactor += Time::Delta() * kAcceleration;
    }

    Ref<StageState> stageState;
    float speedFactor = 1;
    bool moving = false, boosting = false;
};

constexpr bool kRandomSpin = true, kSetSpin = false;

// Turns at a steady speed, which is either drawn at Awake or read from a field. A spawn does not
// draw again, so a pooled object keeps its speed from life to life.
class Spinner final : public Script {
public:
    // The flag matters only to Describe, which chooses by it where the speed comes from.
    explicit Spinner(bool) {}

    static void Describe(ScriptType<Spinner>& type, bool random) {
        if (random)
            type.On(msg::Awake, [](Spinner& self) { self.spinSpeed = static_cast<float>(Random::Range(-80, -200)); });
        else
            type.Field("spinSpeed", &Spinner::spinSpeed);
        type.On(msg::Update, [](Spinner& self) { self.Rotate(kForward * self.spinSpeed * Time::Delta()); });
    }

private:
    float spinSpeed = 0;
};

/// Rolls the way its parent faces, if the parent's x scale is exactly 1 or -1.
class ParentRelativeSpinner final : public Script {
public:
    static void Describe(ScriptType<ParentRelativeSpinner>& type) {
        type.On(msg::Update, &ParentRelativeSpinner::SpinWithParent);
    }

private:
    void SpinWithParent() const {
        // Read every frame, so the roll reverses as soon as the parent is mirrored; the object
        // needs a parent. A scale of 1 turns at -1600 a second and -1 at 1600, while 0.5 gives no
        // roll at all.
        const float facing = Object()->Parent()->LocalScale().x;
        if (Abs(facing) == 1) Rotate(kForward * -1600 * facing * Time::Delta());
    }
};

}  // namespace

void RegisterMovers(ScriptRegistry& registry) {
    registry.Add<PoppingMover, kDriftRight>("TweenMover");
    registry.Add<PoppingMover, kDriftLeft>("MoverWithPulse");
    registry.Add<Spinner, kRandomSpin>("SpinMover");
    registry.Add<Spinner, kSetSpin>("SpinMoverB");
    registry.Add<LinearMoverB, kLeft>("LinearMoverB");
    registry.Add<LinearMoverB, kStill>("VelocityMover");
    registry.Add<FacingPatrolMover, LinearMoverA, TrailingEffect, BoostMover, ParentRelativeSpinner>();
}

}  // namespace cinder
