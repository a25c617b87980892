#include <utility>

#include "game/combat/common.h"
#include "game/combat/projectiles/puff_trail.h"
#include "platform/engine/clip_player.h"

namespace cinder {
namespace {

/// Flies along the ground, trailing smoke, towards where the hero stood at its launch.
class AimedBomb : public Script {
public:
    static void Describe(ScriptType<AimedBomb>& type) {
        type.Field("speed", &AimedBomb::speed);
        type.Field("hitMask", &AimedBomb::hitMask);
        type.Field("hitRadius", &AimedBomb::hitRadius);
    }

protected:
    static constexpr float kFuse = 4;
    static constexpr Vector3 kPuffScale{0.45f, 0.45f, 0.28f};

    /// Before its first launch the blast is live already and the bomb is not.
    AimedBomb(float firstSmokeInterval, bool live) : live(live), smokeInterval(firstSmokeInterval) {}

    /// Finds the depth band, which the two bombs look for at different points of their launch, and keep from then on.
    void FindDepthBand() {
        if (!depthLimitFar) depthLimitFar = Require(object::BackLimitMarker);
        if (!depthLimitNear) depthLimitNear = Require(object::FrontLimitMarker);
    }

    /// Found in the first life and kept for the later ones.
    void FindHero() {
        if (!hero) hero = Require(tag::PlayerTag);
    }

    /// `leftScale` is the sign of the x scale at which the picture faces left.
    void Aim(float leftScale) {
        const Vector3 toHero = hero->Position() - Position();
        velocity = toHero.WithY(0).Normalized();
        Object()->SetScaleX(Abs(LocalScale().x) * (toHero.x <= 0 ? leftScale : -leftScale));
    }

    void Move() const { Translate(velocity * Time::Delta() * speed, Space::World); }

    void Smoke() {
        if (!Elapsed(smokeTimer, smokeInterval)) return;
        smokeInterval = Random::Range(0.15f, 0.2f);
        StartRoutine(msg::EmitTrail);
    }

    /// One puff now, two more a moment later, and done a step after; each bomb says where they stand and how they
    /// look.
    Routine EmitTrail(std::optional<FloatRange> x, FloatRange y, Message tint) {
        const Message drift = LocalScale().x > 0 ? msg::DriftLeft : msg::DriftRight;
        co_yield EmitPuffs(Object(), {x, y, kPuffScale, drift, tint});
        co_yield kNextFrame;
    }

    bool LeftDepthBand() {
        const float z = Position().z;
        if (z <= depthLimitFar->Position().z && z >= depthLimitNear->Position().z) return false;
        smokeTimer = 0;
        StopRoutine(msg::EmitTrail);
        return true;
    }

    /// True only the first time in a life, so that it explodes once.
    bool Disarm() { return std::exchange(live, false); }

    std::vector<Ref<Collider>> Touching() const { return Physics::OverlapSphere(Position(), hitRadius, hitMask); }

    Ref<GameObject> hero;
    Vector3 velocity;
    bool live;

private:
    float speed = 0, hitRadius = 0;
    LayerMask hitMask;
    Ref<GameObject> depthLimitFar, depthLimitNear;
    float smokeTimer = 0, smokeInterval;
};

/// A thrown bomb that strikes one victim. With `effectMode` it is that bomb's harmless explosion.
class EnemyBomb final : public AimedBomb {
public:
    EnemyBomb() : AimedBomb(0, false) {}

    static void Describe(ScriptType<EnemyBomb>& type) {
        type.Include<AimedBomb>();
        type.Field("effectMode", &EnemyBomb::effectMode);
        type.On(msg::SpawnedMessage, &EnemyBomb::Launch);
        type.On(msg::Update, &EnemyBomb::Advance);
        type.On(msg::Detonate, &EnemyBomb::Detonate);
        type.On(msg::ExplodeMessage, &EnemyBomb::DetonateWithFlash);
        type.On(msg::Vanish, [](EnemyBomb& self) { ReturnToPool(self.Object()); });
        type.On(msg::EmitTrail, [](EnemyBomb& self) {
            return self.EmitTrail(FloatRange{0, self.LocalScale().x > 0 ? -0.01f : 0.01f}, {0, 0.02f}, msg::TintGrey);
        });
    }

private:
    static constexpr float kHitInterval = 0.15f, kExplosionTime = 0.9f, kExplosionScale = 0.0006f;
    static constexpr Vector3 kExplosionOffset{0, -0.0322f, -0.045251f};

    Routine Launch() {
        const Ref<ClipPlayer> bones = Get<ClipPlayer>();
        if (effectMode) {
            RequirePrefab(pool::EffectPool, prefab::BombFlashPrefab);
            bones->StopAll();
            bones->Play(clip::BombIntroClip);
            bones->PlayQueued(clip::BombLoopClip);
            co_return;
        }
        live = true;
        FindHero();
        RequirePrefab(pool::EffectPool, prefab::BombExplosionPrefab);
        RequirePrefab(pool::StagePool, prefab::RunDustPrefab);
        FindDepthBand();
        bones->Play(clip::BombLoopClip);
        hitArmed = true;
        Aim(1);
        co_yield Seconds{kFuse};
        Explode();
    }

    void Advance() {
        if (effectMode) return;
        if (hitArmed && Elapsed(hitTimer, kHitInterval)) CheckHit();
        Move();
        Smoke();
        // Once only: a bomb that struck in the step it left the band would burst again from the pool (a plainly wrong
        // result).
        if (LeftDepthBand()) Explode();
    }

    void CheckHit() {
        const auto hits = Touching();
        if (hits.empty()) return;
        const bool fromLeft = Position().x <= hero->Position().x;
        hits.front()->Send(fromLeft ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, Random::Range(6, 9));
        hitArmed = false;
        Explode();
    }

    void Explode() {
        if (!Disarm()) return;
        ReturnToPool(Object());
        const auto explosion =
            Pool(pool::EffectPool).Spawn(prefab::BombExplosionPrefab, Position() + kExplosionOffset, kTilt);
        explosion->SetLocalScale(kOne * kExplosionScale);
        explosion->Send(msg::ExplodeMessage);
    }

    void Detonate() {
        Get<ClipPlayer>()->StopAll();
        Blast();
    }

    void Blast() {
        Get<ClipPlayer>()->Play(clip::BombExplodeClip);
        StartRoutine(ReturnAfter(kExplosionTime, Object()));
    }

    Routine DetonateWithFlash() {
        Blast();
        co_yield Seconds{0.06f};
        Pool(pool::EffectPool).Spawn(prefab::BombFlashPrefab, Position() - kExplosionOffset, kTilt);
    }

    bool effectMode = false, hitArmed = false;
    float hitTimer = 0;
};

/// A ball of ink that bursts on everything it touches.
class AreaBlastObject final : public AimedBomb {
public:
    AreaBlastObject() : AimedBomb(0.15f, true) {}

    static void Describe(ScriptType<AreaBlastObject>& type) {
        type.Include<AimedBomb>();
        type.On(msg::SpawnedMessage, &AreaBlastObject::Launch);
        type.On(msg::Update, &AreaBlastObject::Advance);
        type.On(msg::EmitTrail, [](AreaBlastObject& self) {
            return self.EmitTrail(std::nullopt, {0, -0.02f}, msg::TintViolet);
        });
    }

private:
    static constexpr int kDamage = 5;

    Routine Launch() {
        FindDepthBand();
        RequirePrefab(pool::StagePool, prefab::RunDustPrefab);
        RequirePrefab(pool::EffectPool, prefab::BlastExplosionPrefab);
        FindHero();
        live = true;
        Aim(-1);
        co_yield Seconds{kFuse};
        Explode();
    }

    void Advance() {
        if (live) {
            for (const Ref<Collider>& hit : Touching()) {
                hit->Send(velocity.x <= 0 ? msg::HeroDamageMessageA : msg::HeroDamageMessageB, kDamage);
                Explode();
            }
            Smoke();
        }
        if (LeftDepthBand() && Object()->IsActive()) Explode();
        Move();
    }

    void Explode() {
        if (!Disarm()) return;
        const auto splash = SpawnFor(0.5f, pool::EffectPool, prefab::BlastExplosionPrefab, Position() + kDown * 0.01f);
        const float side = RandomSign();
        if (splash) splash->SetScaleX(side);
        ReturnToPool(Object());
    }
};

}  // namespace

void RegisterBombs(ScriptRegistry& registry) { registry.Add<EnemyBomb, AreaBlastObject>(); }

}  // namespace cinder
