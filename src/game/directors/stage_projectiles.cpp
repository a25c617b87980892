/*
 * Moves two kinds of pooled projectile, times a warning-then-hit effect and sounds a cue at
 * spawns. The two projectiles share the flight, the hit mask and the timed despawn of
 * StageProjectile, and differ in how they look for something to strike. As the objects are pooled,
 * SpawnedMessage has to set up a fresh run: it restarts clips, sets the despawn time or starts the
 * effect's routine, while HitEffect clears its look on the way out. RegisterStageProjectiles makes
 * the four concrete scripts known to the registry.
 */
#include "game/directors/prelude.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// Flies along its own left until its time is up; hitting something does not stop it.
class StageProjectile : public Script {
public:
    static void Describe(ScriptType<StageProjectile>& type) {
        type.Field("speed", &StageProjectile::speed);
        type.Field("hitMask", &StageProjectile::hitMask);
    }

protected:
    void Fly() const { Translate(kLeft * speed * Time::Delta()); }
    void DespawnAfter(float seconds) const { Pool(pool::EffectPool).DespawnAfter(Object(), seconds); }

    float speed = 0;
    LayerMask hitMask = kAllLayers;
};

/// Tells whatever is just ahead that it was struck, every step.
class RaycastProjectile final : public StageProjectile {
public:
    static void Describe(ScriptType<RaycastProjectile>& type) {
        type.Include<StageProjectile>();
        type.Field("animationA", &RaycastProjectile::animationA);
        type.Field("animationB", &RaycastProjectile::animationB);
        type.On(msg::SpawnedMessage, &RaycastProjectile::Launch);
        type.On(msg::Update, &RaycastProjectile::Update);
    }

private:
    void Launch() const {
        // Stopping first makes a reused projectile play its clips from the start, even if they
        // were still running when it was despawned.
        animationA->StopAll();
        animationA->Play(clip::ProjectileClipA);
        animationB->StopAll();
        animationB->Play(clip::ProjectileClipB);
        DespawnAfter(3);
    }

    void Update() const {
        Fly();
        // Nothing remembers a past hit, so a collider that stays within reach gets the message
        // again on every update; each cast reports one collider at most.
        if (const auto hit = Physics::SphereCast(Position(), 0.05f, kLeft, 0.03f, hitMask))
            hit->collider->Send(msg::StruckMessage);
    }

    Ref<Animation> animationA, animationB;
};

/// Hurts everything around it, every step, while it passes the player's vehicle.
class TargetedProjectile final : public StageProjectile {
public:
    static void Describe(ScriptType<TargetedProjectile>& type) {
        type.Include<StageProjectile>();
        type.Field("radius", &TargetedProjectile::radius);
        type.On(msg::Awake, [](TargetedProjectile& self) { self.target = FindWithTag(tag::PartnerGTag); });
        type.On(msg::SpawnedMessage, [](TargetedProjectile& self) { self.DespawnAfter(1.5f); });
        type.On(msg::Update, &TargetedProjectile::Update);
    }

private:
    void Update() const {
        constexpr int kDamage = 10;
        Fly();
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position() + kUp * 0.015f, radius, hitMask)) {
            // The gap is measured from the projectile to the target, not to the collider found, so
            // one result holds for the whole sphere: with the target 0.2 aside and 0.05 deep every
            // collider in it takes 10, with it 0.31 aside none does.
            const Vector3 gap = target->Position() - Position();
            if (Abs(gap.x) <= 0.3f && Abs(gap.z) <= 0.09f) hit->Send(msg::TargetedHitMessage, kDamage);
        }
    }

    float radius = 0.5f;
    Ref<GameObject> target;
};

/// Shows a warning, then the hit, then returns to its pool.
class HitEffect final : public Script {
public:
    static void Describe(ScriptType<HitEffect>& type) {
        type.Field("rendererA", &HitEffect::rendererA);
        type.Field("rendererB", &HitEffect::rendererB);
        type.Field("rendererC", &HitEffect::rendererC);
        type.Field("effectAnimation", &HitEffect::effectAnimation);
        type.Field("firstDelay", &HitEffect::firstDelay);
        type.Field("secondDelay", &HitEffect::secondDelay);
        type.Field("playSound", &HitEffect::playSound);
        type.On(msg::SpawnedMessage, &HitEffect::EffectRoutine);
        type.On(msg::DespawnedMessage, &HitEffect::ResetLook);
    }

private:
    Routine EffectRoutine() {
        // With delays of 0.5 and 1 the hit shows at 0.5 seconds and the object goes back to its
        // pool at 1.5.
        co_yield Seconds{firstDelay};
        ShowHit(true);
        effectAnimation->Play(clip::HitEffectClip);
        if (playSound) AudioController::Play(sound::HitEffectSound);
        co_yield Seconds{secondDelay};
        Pool(pool::EffectPool).Despawn(*this);
    }

    void ResetLook() const {
        // Undone at despawn, so that the next spawn from the pool opens with the warning again.
        ShowHit(false);
        effectAnimation->Stop(clip::HitEffectClip);
    }

    void ShowHit(bool hit) const {
        rendererA->SetEnabled(!hit);
        rendererC->SetEnabled(!hit);
        rendererB->SetEnabled(hit);
    }

    Ref<Renderer> rendererA, rendererB, rendererC;
    Ref<Animation> effectAnimation;
    float firstDelay = 0, secondDelay = 0;
    bool playSound = true;
};

/// Sounds a cue at each spawn.
class SpawnSound final : public Script {
public:
    static void Describe(ScriptType<SpawnSound>& type) {
        type.On(msg::SpawnedMessage, [](SpawnSound&) { AudioController::Play(sound::SpawnCueSound); });
    }
};

}  // namespace

void RegisterStageProjectiles(ScriptRegistry& registry) {
    registry.Add<RaycastProjectile, TargetedProjectile, HitEffect, SpawnSound>();
}

}  // namespace cinder
