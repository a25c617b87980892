/*
 * Flies a pooled rocket by keeping steering and movement apart. Update works out a target angle
 * and a speed and turns the rocket gradually towards that angle. AfterUpdate then pushes it along
 * its own left, follows the hero's depth and tests for a hit. Random timers decide when the aim,
 * the disturbance and the speed are refreshed, so the state they leave behind is reused on the
 * steps between.
 */
#include <cmath>

#include "game/combat/common.h"
#include "platform/engine/camera.h"

namespace cinder {
namespace {

/// Fires at intervals that it draws anew each time, after what it does then.
struct RandomTimer {
    // Stays true on later calls until Restart, which drops any overshoot instead of carrying it
    // into the next wait.
    bool Due() {
        timer += Time::Delta();
        return timer >= interval;
    }
    void Restart() {
        timer = 0;
        Redraw();
    }
    void Redraw() { interval = range.Draw(); }

    FloatRange range;
    float timer = 0, interval = 0;
};

/// A rocket that steers for the hero's place on the screen, thrown off course now and then.
class HomingProjectile final : public Script {
public:
    static void Describe(ScriptType<HomingProjectile>& type) {
        using T = HomingProjectile;
        type.Field("forwardSpeed", &T::speedRange);
        type.Field("depthFollowRate", &T::depthFollowRate);
        type.Field("turnRate", &T::turnRate);
        type.Field("offsetRelaxRate", &T::offsetRelaxRate);
        // The range sits inside the timer, so the accessor must return a reference; a plain auto
        // return would hand the field a copy.
        type.Field(
            "aimInterval", [](T & self) -> auto& { return self.aimTimer.range; });
        type.Field(
            "offsetInterval", [](T & self) -> auto& { return self.offsetTimer.range; });
        type.Field(
            "speedInterval", [](T & self) -> auto& { return self.speedTimer.range; });
        // The first wait is set directly, which is why Prepare redraws the other two timers but
        // not this one. Until it runs out, forwardSpeed is still 0 and a new rocket moves only in
        // depth.
        type.Field(
            "firstSpeedInterval", [](T & self) -> auto& { return self.speedTimer.interval; });
        type.Field("trailInterval", &T::trailInterval);
        type.Field("hitRadius", &T::hitRadius);
        type.Field("hitMask", &T::hitMask);
        type.Field("lifetime", &T::lifetime);
        type.Field("damage", &T::damage);
        type.On(msg::Start, &T::Prepare);
        type.On(msg::SpawnedMessage, &T::Launch);
        type.On(msg::Update, &T::Steer);
        type.On(msg::AfterUpdate, &T::Fly);
        type.On(msg::Vanish, [](T& self) { ReturnToPool(self.Object()); });
        type.On(msg::EmitTrail,
                [](T& self) { Pool(pool::EffectPool).Spawn(prefab::HomingTrailPrefab, self.Position(), kTilt); });
    }

private:
    /// In pixels from the hero's feet: where the aim settles.
    static constexpr Vector2 kRestOffset{0, 100};

    void Prepare() {
        viewCamera = Camera::Main();
        RequirePrefab(pool::EffectPool, prefab::HomingTrailPrefab);
        // Without a hero it still draws its waits and flies on; only what needs the hero fails.
        hero = FindWithTag(tag::PlayerTag);
        aimTimer.Redraw();
        offsetTimer.Redraw();
    }

    Routine Launch() {
        Object()->SetEulerAngles({kTiltDegrees, 0, static_cast<float>(Random::Range(30, 150))});
        return ReturnAfter(lifetime, Object());
    }

    void Steer() {
        if (aimTimer.Due()) {
            const Vector3 toHero =
                viewCamera->WorldToScreenPoint(hero->Position()) - viewCamera->WorldToScreenPoint(Position());
            // With x before y, atan2 measures from up instead of from the right. A hero 100 pixels
            // to the right and level, with the offset at (0, 100), gives atan2(100, 100), or 45
            // degrees.
            aimAngle = std::atan2(toHero.x + aimOffset.x, toHero.y + aimOffset.y) * kDegreesPerRadian;
            aimTimer.Restart();
        }
        // This runs after the aim is taken, so a new throw first counts at the next aim. The
        // vertical part is never under 599 pixels, up or down.
        if (offsetTimer.Due()) {
            aimOffset.x = static_cast<float>(Random::Range(-500, 500));
            const bool below = Random::Range(1, 3) == 1;
            aimOffset.y = static_cast<float>(below ? Random::Range(-999, -599) : Random::Range(600, 1000));
            offsetTimer.Restart();
        }
        // The throw fades by a share of what is left: at rate 2 and a step of 0.02, a y of 600
        // becomes 600 - 500 * 0.04 = 580.
        aimOffset = Lerp(aimOffset, kRestOffset, Time::Delta() * offsetRelaxRate);
        if (speedTimer.Due()) {
            forwardSpeed = speedRange.Draw();
            speedTimer.Restart();
        }
        if (Elapsed(trailTimer, trailInterval)) StartRoutine(msg::EmitTrail);
        // The angle is subtracted because aimAngle grows clockwise: 45 becomes -125.
        const auto aim = Quaternion::Euler(kTiltDegrees, 0, -80 - aimAngle);
        Object()->SetLocalRotation(Slerp(Object()->LocalRotation(), aim, Time::Delta() * turnRate));
    }

    void Fly() const {
        Translate(kLeft * Time::Delta() * forwardSpeed);
        // The added 0.1 makes the depth settle slightly past the hero's own z.
        Translate(kForward * (hero->Position().z - Position().z + 0.1f) * Time::Delta() * depthFollowRate);
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), hitRadius, hitMask)) {
            // The message depends on the side the hero is on; an equal x counts as not being to
            // the left.
            hit->Send(hero->Position().x < Position().x ? msg::HeroDamageMessageE : msg::HeroDamageMessageF, damage);
            ReturnToPool(Object());
        }
    }

    FloatRange speedRange;
    float depthFollowRate = 0, turnRate = 0, offsetRelaxRate = 0, trailInterval = 0, hitRadius = 0, lifetime = 0;
    LayerMask hitMask = kAllLayers;
    int damage = 0;

    Ref<Camera> viewCamera;
    Ref<GameObject> hero;
    RandomTimer aimTimer, offsetTimer, speedTimer;
    Vector2 aimOffset;
    float aimAngle = 0;  ///< Clockwise from the screen's up.
    float forwardSpeed = 0, trailTimer = 0;
};

}  // namespace

void RegisterHomingProjectile(ScriptRegistry& registry) { registry.Add<HomingProjectile>(); }

}  // namespace cinder
