/*
 * Tests for colliders around each missile and sends damage to what it finds. The spawn message
 * sets up a launch and its timed return to the pool, and Update does the moving and striking. Two
 * of the missiles share a base whose armed flag limits them to one victim per launch. The flame
 * jet and the glob stand apart from it and can strike several colliders in one step.
 */
#include "game/combat/common.h"
#include "game/names/scene_objects.h"

// Missiles that test a small sphere around themselves.
namespace cinder {
namespace {

// The callers pass the missile's own position as the point, not a computed contact point.
void Strike(const Collider& victim, int damage, Vector3 point) {
    victim.Send(msg::DamageMessage, damage);
    victim.Send(msg::HitPointMessage, point);
}

/// Strikes the first thing that it touches, once per launch.
class SingleStrikeProjectile : public Script {
public:
    static void Describe(ScriptType<SingleStrikeProjectile>& type) {
        type.Field("speed", &SingleStrikeProjectile::speed);
        type.Field("hitMask", &SingleStrikeProjectile::hitMask);
    }

protected:
    static constexpr int kDamage = 10;

    Routine Arm(float lifetime) {
        // A strike clears this flag, so a missile reused from the pool must be armed again or it
        // would pass through everything.
        hitArmed = true;
        return ReturnAfter(lifetime, Object());
    }

    /// Whom it strikes in this step, if anyone; it is then back in its pool.
    Ref<Collider> TakeVictim(float radius) {
        if (!hitArmed) return {};
        const auto hits = Physics::OverlapSphere(Position(), radius, hitMask);
        if (hits.empty()) return {};
        hitArmed = false;
        ReturnToPool(Object());
        // This is the first collider in the query's list; nothing here looks for the nearest.
        return hits.front();
    }

    float speed = 1;

private:
    LayerMask hitMask = kAllLayers;
    bool hitArmed = false;
};

// The fixed numbers of one variant. The direction is only a starting value, and aimable decides
// whether SetDirection is handled at all.
struct ShotKind {
    float radius, lifetime;
    Vector3 direction;
    bool aimable;
};
// At the default speed of 1, the first shot covers about 1.5 units before its time is up. The
// second gets its direction from the field or from SetDirection.
constexpr ShotKind kShotA{0.1f, 1.5f, kLeft, false}, kShotB{0.12f, 2, {}, true};

/// A straight shot.
class SphereHitProjectile final : public SingleStrikeProjectile {
public:
    // The kind is kept by reference and so must outlive the projectile, as the namespace constants
    // do. The direction is copied, since each shot may change its own.
    explicit SphereHitProjectile(const ShotKind& kind) : kind(kind), direction(kind.direction) {}

    static void Describe(ScriptType<SphereHitProjectile>& type, const ShotKind& kind) {
        using T = SphereHitProjectile;
        type.Include<SingleStrikeProjectile>();
        type.Field("direction", &T::direction);
        type.On(msg::SpawnedMessage, [](T& self) { return self.Arm(self.kind.lifetime); });
        type.On(msg::Update, &T::Advance);
        if (kind.aimable) type.On(msg::SetDirection, [](T& self, Vector3 value) { self.direction = value; });
    }

private:
    void Advance() {
        // It moves before the test, so the sphere is checked at the new place.
        Translate(direction * Time::Delta() * speed);
        if (const auto victim = TakeVictim(kind.radius)) Strike(*victim, kDamage, Position());
    }

    const ShotKind& kind;
    Vector3 direction;
};

/// A mine that drifts towards the camera, turning slowly.
class ExplodingProjectile final : public SingleStrikeProjectile {
public:
    static void Describe(ScriptType<ExplodingProjectile>& type) {
        type.Include<SingleStrikeProjectile>();
        type.On(msg::Awake, [](ExplodingProjectile& self) {
            // This comes before the flag is set, so a failed lookup leaves woke false.
            Require<AudioController>(tag::AudioControllerTag);
            self.woke = true;
        });
        type.On(msg::Start, [](ExplodingProjectile&) {
            RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
            RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        });
        type.On(msg::SpawnedMessage, &ExplodingProjectile::Launch);
        type.On(msg::Update, &ExplodingProjectile::Advance);
    }

private:
    static constexpr float kLifetime = 9, kRadius = 0.1f, kDrift = 0.2f;

    Routine Launch() {
        if (!woke) return {};
        SetRotation(Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(0, 360))));
        const bool backwards = Random::Value() >= 0.5f;
        // The two ranges leave out everything between -11 and 12, so a mine never hangs without a
        // visible turn.
        spinRate = static_cast<float>(backwards ? Random::Range(-16, -11) : Random::Range(12, 17));
        return Arm(kLifetime);
    }

    void Advance() {
        if (!woke) return;
        // World space keeps the drift straight while the mine is tilted and spinning. At the
        // default speed, 0.2 units a second for 9 seconds comes to 1.8 units.
        Translate(kBack * kDrift * Time::Delta() * speed, Space::World);
        Rotate(kForward * Time::Delta() * spinRate);
        if (const auto victim = TakeVictim(kRadius)) {
            // The blast is moved 0.1 along the direction of drift, so it shows nearer the camera
            // than the mine.
            SpawnBlast(Position() + kBack * 0.1f);
            Strike(*victim, kDamage, Position());
        }
    }

    float spinRate = 0;
    bool woke = false;  ///< Only once it has found the sound controller; else it neither drifts, strikes nor leaves.
};

/// A jet of flame that stays where it is put and burns five times a second.
class SphereHitProjectileC final : public Script {
public:
    static void Describe(ScriptType<SphereHitProjectileC>& type) {
        type.Field("hitCentre", &SphereHitProjectileC::hitCentre);
        type.Field("hitMask", &SphereHitProjectileC::hitMask);
        type.Field("damage", &SphereHitProjectileC::damage);
        type.On(msg::SpawnedMessage, &SphereHitProjectileC::Launch);
        type.On(msg::Update, &SphereHitProjectileC::Advance);
    }

private:
    // Ten checks of 0.2 seconds take 2 seconds, so the extra 0.03 leaves room for the last one
    // before the jet goes.
    static constexpr float kLifetime = 2.03f, kRadius = 0.2f, kInterval = 0.2f;

    Routine Launch() {
        // Without this reset, a reused jet would start with the time left over from its last use
        // and burn early.
        checkTimer = 0;
        return ReturnAfter(kLifetime, Object());
    }

    void Advance() {
        if (!Elapsed(checkTimer, kInterval)) return;
        // The sphere sits on a separate object, so the flame can burn away from the jet's own
        // origin.
        const auto hits = Physics::OverlapSphere(hitCentre->Position(), kRadius, hitMask);
        // Only one collider gets this per check, however many are burnt, so a prop that answers it
        // with a sound plays it once.
        if (!hits.empty()) hits.front()->Send(msg::FirstHitMessage);
        for (const Ref<Collider>& hit : hits) {
            // The sign of the x scale tells which way the jet faces. Facing the positive way deals
            // the exact damage; otherwise it is drawn around it, between 4 and 6 for the default
            // 5.
            if (LocalScale().x > 0)
                hit->Send(msg::HeroDamageMessageE, damage);
            else
                hit->Send(msg::HeroDamageMessageF, Random::Range(damage - 1, damage + 1));
        }
    }

    Ref<GameObject> hitCentre;
    LayerMask hitMask;
    int damage = 5;
    float checkTimer = 0;
};

/// A small glob that strikes everything it meets in one step.
class SphereHitProjectileD final : public Script {
public:
    static void Describe(ScriptType<SphereHitProjectileD>& type) {
        type.Field("direction", &SphereHitProjectileD::direction);
        type.Field("hitMask", &SphereHitProjectileD::hitMask);
        type.On(msg::SpawnedMessage, &SphereHitProjectileD::Launch);
        type.On(msg::Update, &SphereHitProjectileD::Advance);
    }

private:
    // With a direction of length 1, the glob travels at most about 0.45 * 2 = 0.9 units.
    static constexpr float kLifetime = 2, kRadius = 0.05f, kSpeed = 0.45f;
    static constexpr int kDamage = 5;

    Routine Launch() {
        moving = true;
        return ReturnAfter(kLifetime, Object());
    }

    void Advance() {
        if (moving) Translate(direction * Time::Delta() * kSpeed, Space::World);
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), kRadius, hitMask)) {
            Strike(*hit, kDamage, Position());
            ReturnToPool(Object());
        }
    }

    Vector3 direction;
    LayerMask hitMask = kAllLayers;
    // Holds the glob still until its first launch; the sphere test in Advance does not depend on
    // it.
    bool moving = false;
};

}  // namespace

void RegisterSphereProjectiles(ScriptRegistry& registry) {
    // The constant given here reaches both the constructor and Describe, so one class serves as
    // two scripts with different messages and numbers.
    registry.Add<SphereHitProjectile, kShotA>("SphereHitProjectileA");
    registry.Add<SphereHitProjectile, kShotB>("SphereHitProjectileB");
    registry.Add<SphereHitProjectileC, SphereHitProjectileD, ExplodingProjectile>();
}

}  // namespace cinder
