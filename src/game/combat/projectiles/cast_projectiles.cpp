#include "game/combat/common.h"
#include "game/stage/camera_controller.h"

// Attacks that sweep a sphere along a line.
namespace cinder {
namespace {

/// A fast dart that hurts the parent of the collider it meets.
class SphereCastProjectile final : public Script {
public:
    static void Describe(ScriptType<SphereCastProjectile>& type) {
        using T = SphereCastProjectile;
        type.Field("hitMask", &T::hitMask);
        type.Field("direction", &T::direction);
        type.Field("speed", &T::speed);
        type.On(msg::Start, [](T&) { RequirePrefab(pool::EffectPool, prefab::TrailPiecePrefab); });
        type.On(msg::SpawnedMessage, [](T& self) { return ReturnAfter(kLifetime, self.Object()); });
        type.On(msg::Update, &T::Advance);
    }

private:
    static constexpr float kLifetime = 0.5f, kTrailInterval = 0.002f;

    void Advance() {
        Translate(direction * Time::Delta() * speed);
        if (Elapsed(trailTimer, kTrailInterval))
            Pool(pool::EffectPool).Spawn(prefab::TrailPiecePrefab, Position(), kTilt);
        const auto hit = Physics::SphereCast(Position() + kLeft * 0.18f, 0.1f, kRight, 0.23f, hitMask);
        if (!hit) return;
        if (const Ref<GameObject> parent = hit->collider->Object()->Parent()) parent->Send(msg::DamageMessage);
        ReturnToPool(Object());
    }

    LayerMask hitMask = kAllLayers;
    Vector3 direction = kRight;
    float speed = 3, trailTimer = 0;
};

/// A wheel that rolls through friend and foe until it is past a wall.
class SphereCastStrikeObject final : public Script {
public:
    static void Describe(ScriptType<SphereCastStrikeObject>& type) {
        using T = SphereCastStrikeObject;
        type.Field("hitMask", &T::hitMask);
        type.Field("speed", &T::speed);
        type.Field("damage", &T::damage);
        type.On(msg::SpawnedMessage, &T::Launch);
        type.On(msg::Update, &T::Advance);
        type.On(msg::Impact, &T::Impact);
    }

private:
    static constexpr float kWallMargin = 0.3f, kReach = 0.08f, kRadius = 0.09f;

    Routine Launch() {
        // Found once and kept for the later launches.
        if (!leftWall) leftWall = Require(object::LeftWallMarker);
        if (!rightWall) rightWall = Require(object::RightWallMarker);
        if (!camera) camera = CameraController::Find();
        RequirePrefab(pool::StagePool, prefab::FlashEffectPrefab);
        co_yield Seconds{1};
        live = true;
    }

    void Advance() {
        const bool rightwards = LocalScale().x < 0;
        const Vector3 heading = rightwards ? kRight : kLeft;
        Translate(heading * Time::Delta() * speed);
        const float x = Position().x;
        if (live && (x <= leftWall->Position().x - kWallMargin || x >= rightWall->Position().x + kWallMargin)) {
            live = false;
            ReturnToPool(Object());
        }
        for (const RaycastHit& hit :
             Physics::SphereCastAll(Position() - heading * kReach, kRadius, heading, 2 * kReach, hitMask))
            Strike(*hit.collider, rightwards);
    }

    void Strike(const Collider& victim, bool rightwards) const {
        const int amount = Random::Range(damage, damage + 2);
        if (victim.Layer() == layer::kHero) {
            victim.Send(rightwards ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, amount);
        } else {
            victim.Send(rightwards ? msg::HitSideBMessage : msg::HitSideAMessage);
            victim.Send(msg::DamageMessageD, amount);
        }
    }

    void Impact() const {
        RandomCameraShake(*camera);
        const Vector3 offset{LocalScale().x > 0 ? -0.06f : 0.06f, -0.093f, 0.028f};
        if (const auto dust = SpawnFor(0.6f, pool::StagePool, prefab::FlashEffectPrefab, Position() + offset))
            dust->SetLocalScale(kOne);
        AudioController::Play(sound::StrikeImpactSound);
    }

    LayerMask hitMask;
    float speed = 0;
    int damage = 7;
    Ref<GameObject> leftWall, rightWall;
    Ref<CameraController> camera;
    bool live = false;
};

/// Shuttles between two limits and strikes what is under it, in every step.
class PatrolHazard : public Script {
public:
    static void Describe(ScriptType<PatrolHazard>& type) {
        type.Field("patrolSpeed", &PatrolHazard::patrolSpeed);
        type.Field("speedScale", &PatrolHazard::speedScale);
        type.Field("hitMask", &PatrolHazard::hitMask);
        type.On(msg::Start, [](PatrolHazard& self) {
            self.hero = Require(tag::PlayerTag);
            self.stage = Require(tag::StageStateTag);
        });
    }

protected:
    /// Each limit turns it round once per pass.
    void Patrol(float place, float low, float high) {
        if (place >= high && turnAtHigh) Turn(true);
        if (place <= low && turnAtLow) Turn(false);
    }

    void Move(Vector3 axis) const { Translate(axis * patrolSpeed * Time::Delta() * speedScale, Space::World); }

    /// What lies under it, unless the hero is above it or more than `window` below. The hero is measured only once
    /// the cast has met something.
    std::optional<RaycastHit> CastDown(float window) const {
        auto hit =
            Physics::SphereCast(Position() + kLeft * 0.01f, 0.05f, Object()->TransformDirection(kDown), 1, hitMask);
        if (!hit) return {};
        const float drop = Position().y - hero->Position().y;
        if (drop < 0 || drop > window) return {};
        return hit;
    }

    /// The damage is drawn after the victim has flinched.
    template <class Damage>
    void Strike(const RaycastHit& hit, Message fromLeft, Message fromRight, Damage damage) const {
        hit.collider->Send(msg::HeroHitReactMessage);
        const int amount = damage();
        hit.collider->Send(hit.point.x < hit.collider->Position().x ? fromLeft : fromRight, amount);
        stage->Send(msg::StageHitNoticeMessage);
    }

private:
    void Turn(bool atHigh) {
        patrolSpeed = -patrolSpeed;
        turnAtLow = atHigh;
        turnAtHigh = !atHigh;
    }

    float patrolSpeed = 0, speedScale = 0;
    LayerMask hitMask = kAllLayers;
    Ref<GameObject> hero, stage;
    bool turnAtLow = true, turnAtHigh = true;
};

/// Patrols left and right.
class CapsuleCastProjectile final : public PatrolHazard {
public:
    static void Describe(ScriptType<CapsuleCastProjectile>& type) {
        type.Include<PatrolHazard>();
        type.Field("leftLimit", &CapsuleCastProjectile::leftLimit);
        type.Field("rightLimit", &CapsuleCastProjectile::rightLimit);
        type.On(msg::Update, &CapsuleCastProjectile::Update);
        // A step of its own, so that a strike that fails does not hold it in place.
        type.On(msg::AfterUpdate, [](CapsuleCastProjectile& self) { self.Move(kRight); });
    }

private:
    void Update() {
        Patrol(Position().x, leftLimit->Position().x, rightLimit->Position().x);
        // From its right it lands as the hero's sideless chip hit.
        if (const auto hit = CastDown(Physics::kFar))
            Strike(*hit, msg::HeroDamageMessageH, msg::HeroDamageMessageG, [] { return Random::Range(3, 6); });
    }

    Ref<GameObject> leftLimit, rightLimit;
};

/// Patrols up and down, turning a little with its height.
class SteeringProjectile final : public PatrolHazard {
public:
    static void Describe(ScriptType<SteeringProjectile>& type) {
        type.Include<PatrolHazard>();
        type.Field("topLimit", &SteeringProjectile::topLimit);
        type.Field("bottomLimit", &SteeringProjectile::bottomLimit);
        type.On(msg::Update, &SteeringProjectile::Update);
        type.On(msg::AfterUpdate, &SteeringProjectile::Steer);
    }

private:
    static constexpr float kHeightWindow = 0.14f, kTopYaw = 60, kYawRange = 5;

    void Update() {
        Patrol(Position().y, bottomLimit->Position().y, topLimit->Position().y);
        if (const auto hit = CastDown(kHeightWindow))
            Strike(*hit, msg::HeroDamageMessageD, msg::HeroDamageMessageC, [] { return 1; });
    }

    /// Moves in a step of its own, as the saw does, and turns with its height.
    void Steer() {
        Move(kUp);
        const float top = topLimit->Position().y, bottom = bottomLimit->Position().y;
        const float yaw = kTopYaw - kYawRange * (top - Position().y) / (top - bottom);
        Object()->SetLocalEulerAngles(Object()->LocalEulerAngles().WithY(yaw));
    }

    Ref<GameObject> topLimit, bottomLimit;
};

}  // namespace

void RegisterCastProjectiles(ScriptRegistry& registry) {
    registry.Add<SphereCastProjectile, SphereCastStrikeObject, CapsuleCastProjectile, SteeringProjectile>();
}

}  // namespace cinder
