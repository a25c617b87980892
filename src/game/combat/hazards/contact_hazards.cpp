#include "game/combat/borrowed_shadow.h"
#include "game/combat/common.h"
#include "game/stage/camera_controller.h"

namespace cinder {
namespace {

/// Rolls towards -x and blows up under the hero; past the stage's exit it just goes.
class ContactBomb final : public Script {
public:
    static void Describe(ScriptType<ContactBomb>& type) {
        using T = ContactBomb;
        type.Field("speed", &T::speed);
        type.Field("contactMask", &T::contactMask);
        type.Field("contactRadius", &T::contactRadius);
        type.On(msg::Awake, [](T& self) {
            for (Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
                Require<AudioController>(controller);
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, [](T& self) {
            self.hero = Require(tag::PlayerTag);
            self.exit = Require(object::ExitMarker);
            RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
            RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        });
        type.On(msg::SpawnedMessage, [](T& self) { self.live = true; });
        type.On(msg::Update, &T::Update);
    }

private:
    static constexpr float kExitMargin = 0.1f;

    void Update() {
        Translate(kLeft * Time::Delta() * speed);
        CheckContact();
        if (Position().x < exit->Position().x - kExitMargin) Spend();
    }

    /// The box is measured from the hero's place, not from what the sphere found.
    bool HeroInReach() const {
        const Vector3 at = Position(), them = hero->Position();
        return them.x >= at.x - 0.13f && them.x <= at.x + 0.07f && them.y <= at.y + 0.04f &&
               Abs(them.z - at.z) <= 0.08f;
    }

    void CheckContact() {
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), contactRadius, contactMask)) {
            if (!HeroInReach()) continue;
            const int damage = Random::Range(5, 10);
            hit->Send(hero->Position().x >= Position().x ? msg::HeroDamageMessageH : msg::HeroDamageMessageI, damage);
            // Every collider is told, but one bomb blasts and shakes once: else one bomb goes off twice for two
            // colliders of one hero, and its second return to the pool is refused.
            if (!live) continue;
            SpawnBlast(Position());
            camera->Shake();
            Spend();
        }
    }

    void Spend() {
        if (!live) return;
        live = false;
        ReturnToPool(Object());
    }

    float speed = 0, contactRadius = 0;
    LayerMask contactMask;
    Ref<GameObject> hero, exit;
    Ref<CameraController> camera;
    bool live = false;
};

/// Drops from above with its shadow under it; it strikes the hero it touches, or breaks on the ground.
class ContactDamage final : public Script {
public:
    static void Describe(ScriptType<ContactDamage>& type) {
        using T = ContactDamage;
        type.On(msg::Start, [](T&) { RequirePrefab(pool::StagePool, prefab::ChipEffectPrefab); });
        type.On(msg::SpawnedMessage, &T::SpawnShadow);
        // Else a rock its pool takes back from outside leaves its shadow on the road for good.
        type.On(msg::DespawnedMessage, [](T& self) { self.shadow.Hide(); });
        type.On(msg::Update, &T::Update);
        type.On(msg::OnCollisionEnter, &T::OnCollisionEnter);
    }

private:
    static constexpr float kShadowY = 0.2f, kBreakHeight = 0.23f;
    static constexpr Vector3 kShadowScale{0.5f, 0.6f, 1};

    void SpawnShadow() { shadow.Show({Position().x, kShadowY, Position().z - 0.025f}); }

    void Update() {
        if (const Ref<GameObject> shade = shadow.Object()) {
            shade->SetX(Position().x - 0.004f);
            shade->SetLocalScale(kShadowScale);
        }
        if (Position().y > kBreakHeight) return;
        Pool(pool::EffectPool).Despawn(Object());
        const auto angle = Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(0, 360)));
        SpawnFor(0.165f, pool::StagePool, prefab::ChipEffectPrefab, Position(), angle);
    }

    void OnCollisionEnter(Ref<Collider> other) {
        if (other->Object()->Layer() != layer::kHero) return;
        const Ref<GameObject> hero = other->Object();
        Pool(pool::EffectPool).Despawn(Object());
        hero->Send(Position().x > hero->Position().x ? msg::HeroDamageMessageA : msg::HeroDamageMessageB, kDamage);
    }

    static constexpr int kDamage = 5;
    BorrowedShadow shadow;
};

/// Aimed at the hero when it appears, always downwards; it bursts on what it meets, on the ground, or after 4 s.
class DirectionalShot final : public Script {
public:
    static void Describe(ScriptType<DirectionalShot>& type) {
        using T = DirectionalShot;
        type.Field("speed", &T::speed);
        type.Field("hitMask", &T::hitMask);
        type.Field("hitRadius", &T::hitRadius);
        type.On(msg::SpawnedMessage, &T::AimRoutine);
        type.On(msg::Update, &T::Update);
        type.On(msg::Enlarge, [](T& self) { self.enlarged = true; });
        type.On(msg::Shrink, [](T& self) { self.enlarged = false; });
    }

private:
    static constexpr float kLifetime = 4, kSteepest = -0.1f;

    Routine AimRoutine() {
        RequirePrefab(pool::EffectPool, prefab::ShotBurstPrefab);
        const Ref<GameObject> hero = Require(tag::PlayerTag);
        exploded = false;
        direction = Object()->TransformDirection(hero->Position() - Position());
        direction.y = Min(direction.y, kSteepest);
        co_yield Seconds{kLifetime};
        Explode();
    }

    void Update() {
        if (!exploded) HitCheck();
        if (Position().y <= kGroundY) Explode();
        // The direction stays a unit vector, so that a paused step cannot stop the shot for good.
        direction = direction.Normalized();
        Translate(direction * speed * Time::Delta());
    }

    void HitCheck() {
        for (const Ref<Collider>& hit :
             Physics::OverlapSphere(Position(), hitRadius * (enlarged ? 1.2f : 1), hitMask)) {
            hit->Object()->Send(direction.x > 0 ? msg::HeroDamageMessageB : msg::HeroDamageMessageA,
                                Random::Range(2, 4));
            Explode();
        }
    }

    void Explode() {
        if (exploded) return;
        exploded = true;
        if (const auto burst = SpawnFor(0.5f, pool::EffectPool, prefab::ShotBurstPrefab, Position()))
            burst->SetScaleX(CoinFlip() ? 1 : -1);
        Pool(pool::EffectPool).Despawn(Object());
    }

    Vector3 direction;
    float speed = 0, hitRadius = 0;
    LayerMask hitMask;
    bool exploded = false, enlarged = false;
};

}  // namespace

void RegisterContactHazards(ScriptRegistry& registry) { registry.Add<ContactBomb, ContactDamage, DirectionalShot>(); }

}  // namespace cinder
