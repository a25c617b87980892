#include "game/combat/common.h"
#include "game/names/enemies.h"

// What enemies and allies let loose that then hurts by itself.
namespace cinder {
namespace {

/// Thrown to one side, it strikes the first thing that it meets. Coming down onto the ground it rolls on, or breaks;
/// one let loose along the ground flies on.
class ThrownShot final : public Script {
public:
    static void Describe(ScriptType<ThrownShot>& type) {
        type.Field("launch", &ThrownShot::launch);
        type.Field("gravity", &ThrownShot::gravity);
        type.Field("radius", &ThrownShot::radius);
        type.Field("rolls", &ThrownShot::rolls);
        type.Field("damage", &ThrownShot::damage);
        type.Field("hitMask", &ThrownShot::hitMask);
        type.On(msg::GoLeftMessage, [](ThrownShot& self) { return self.FlightRoutine(-1); });
        type.On(msg::GoRightMessage, [](ThrownShot& self) { return self.FlightRoutine(1); });
    }

private:
    static constexpr float kLifetime = 2;

    Routine FlightRoutine(float direction) {
        Object()->SetScaleX(direction);
        Vector3 velocity{launch.x * direction, launch.y, 0};
        for (float time = 0; time < kLifetime && !Strike(direction > 0); time += Time::Delta()) {
            co_yield kNextFrame;
            velocity.y -= gravity * Time::Delta();
            Translate(velocity * Time::Delta());
            if (velocity.y >= 0 || Position().y > kGroundY + radius) continue;
            if (!rolls) break;
            Object()->SetY(kGroundY + radius);
        }
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, Position());
        ReturnToPool(Object());
    }

    bool Strike(bool rightwards) const {
        const auto hits = Physics::OverlapSphere(Position(), radius, hitMask);
        if (hits.empty()) return false;
        const Collider& victim = *hits.front();
        if (victim.Layer() == layer::kHero) {
            victim.Send(rightwards ? msg::HeroDamageMessageB : msg::HeroDamageMessageA, damage);
        } else {
            victim.Send(rightwards ? msg::HitSideBMessage : msg::HitSideAMessage);
            victim.Send(msg::DamageMessage, damage);
        }
        return true;
    }

    Vector2 launch;  ///< Its first velocity, when thrown to the right.
    float gravity = 0, radius = 0;
    bool rolls = false;
    int damage = 0;
    LayerMask hitMask;
};

/// A mark on the ground that erupts after a warning, and throws the hero off it.
class GroundStrike final : public Script {
public:
    static void Describe(ScriptType<GroundStrike>& type) {
        type.Field("warning", &GroundStrike::warning);
        type.Field("linger", &GroundStrike::linger);
        type.Field("radius", &GroundStrike::radius);
        type.Field("damage", &GroundStrike::damage);
        type.Field("sound", &GroundStrike::eruptionSound);
        type.Field("centre", &GroundStrike::centre);
        type.On(msg::SpawnedMessage, &GroundStrike::StrikeRoutine);
    }

private:
    Routine StrikeRoutine() const {
        co_yield Seconds{warning};
        AudioController::Play(eruptionSound);
        const Vector3 at = Position() + centre;
        for (const Ref<Collider>& hit : Physics::OverlapSphere(at, radius, LayerMask::Of(layer::kHero)))
            hit->Send(hit->Position().x < at.x ? msg::HeroDamageMessageC : msg::HeroDamageMessageD, damage);
        co_yield ReturnAfter(linger, Object());
    }

    float warning = 0, linger = 0, radius = 0;
    int damage = 0;
    SoundId eruptionSound;
    Vector3 centre;  ///< Where it strikes, from where it was spawned.
};

/// Hurts the hero near it as its object goes back to the pool: the blast of something that goes off by itself.
class BlastOnReturn final : public Script {
public:
    static void Describe(ScriptType<BlastOnReturn>& type) {
        type.Field("radius", &BlastOnReturn::radius);
        type.Field("damage", &BlastOnReturn::damage);
        type.On(msg::DespawnedMessage, &BlastOnReturn::GoOff);
    }

private:
    void GoOff() const {
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), radius, LayerMask::Of(layer::kHero)))
            hit->Send(hit->Position().x < Position().x ? msg::HeroDamageMessageC : msg::HeroDamageMessageD, damage);
    }

    float radius = 0;
    int damage = 0;
};

}  // namespace

void RegisterEnemyShots(ScriptRegistry& registry) { registry.Add<ThrownShot, GroundStrike, BlastOnReturn>(); }

}  // namespace cinder
