/*
 * Five scripts that hurt or hold the hero, driven wholly by the messages their Describe functions
 * bind. The plate, the stinging ground and the snare on the ground keep a reference to the hero,
 * looked up by tag, and measure their distance to him frame by frame, so that look-up must precede
 * their first Update. The contact part waits for a trigger event instead, and the flying snare for
 * a target. Harm leaves as messages to whatever was hit, and the receiver settles what it costs.
 * Both snares are pooled and return themselves; the other three never do.
 */
#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/names/hero_cues.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

// What lies in wait for the hero on foot.
namespace cinder {
namespace {

/// A plate that springs its spikes at the hero, and at anyone else near. Its clip strikes and re-arms it.
class AnimatedTrap final : public Script {
public:
    static void Describe(ScriptType<AnimatedTrap>& type) {
        using T = AnimatedTrap;
        type.Field("trapRenderer", &T::trapRenderer);
        type.Field("triggerDistance", &T::triggerDistance);
        type.Field("hitRadius", &T::hitRadius);
        type.Field("hitMask", &T::hitMask);
        // Its clip is found only once the camera is: in a scene without one, it never springs.
        type.On(msg::Awake, [](T& self) {
            self.camera = Require<CameraController>(tag::CameraTag);
            self.animation = self.Get<Animation>();
        });
        type.On(msg::Start, [](T& self) {
            self.hero = Require(tag::PlayerTag);
            RequirePrefab(pool::StagePool, prefab::TrapBurstPrefab);
        });
        type.On(msg::Update, &T::CheckTrigger);
        type.On(msg::TrapStrikeRoutine, &T::StrikeRoutine);
        type.On(msg::Rearm, [](T& self) { self.SetArmed(true); });
    }

private:
    static constexpr int kHeroDamage = 10, kOtherDamage = 20;

    // A dodging hero does not use the plate up: it stays armed and tests again next frame, so a
    // dodge that ends within reach springs it. No damage is sent from here; that waits for
    // TrapStrikeRoutine.
    void CheckTrigger() {
        if (!armed || Distance(Position(), hero->Position()) >= triggerDistance || hero->Get<CombatHero>()->IsDodging())
            return;
        animation->Replay(clip::TrapStrikeClip);
        AudioController::Play(sound::TrapSoundA);
        // Disarming in the same frame keeps the next Update from replaying the clip from its
        // start. Only the Rearm message arms it again.
        SetArmed(false);
    }

    // Keeps the flag and the renderer in step, so a sprung plate is hidden until it is re-armed.
    // The sound plays on both changes.
    void SetArmed(bool value) {
        armed = value;
        trapRenderer->SetEnabled(armed);
        AudioController::Play(sound::TrapSoundB);
    }

    // The damage is dealt before the wait, so the 1.23 seconds hold back nothing but the closing
    // sound.
    Routine StrikeRoutine() {
        Strike();
        co_yield Seconds{1.23f};
        AudioController::Play(sound::TrapSoundC);
    }

    void Strike() const {
        camera->Shake();
        // The spawn may come back empty; the sounds and the damage then go ahead without the
        // burst.
        if (const auto burst = SpawnFor(0.6f, pool::StagePool, prefab::TrapBurstPrefab, Position() + kDown * 0.003f))
            burst->SetLocalScale(kOne * 1.3f);
        AudioController::Play(sound::StrikeImpactSound);
        AudioController::Play(sound::ImpactSoundB);
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), hitRadius, hitMask)) {
            // The side is judged from the hero, not from the collider being hit, so one strike
            // sends the same variant to all. With the plate at x 1.0 and the hero at 0.8 it is E,
            // with the hero at 1.2 it is F; equal x counts as E.
            hit->Send(Position().x >= hero->Position().x ? msg::HeroDamageMessageE : msg::HeroDamageMessageF,
                      kHeroDamage);
            // Colliders are not sorted into hero and others: each is sent both messages, 10 in the
            // first and 20 in this one.
            hit->Send(msg::DamageMessageC, kOtherDamage);
        }
    }

    Ref<Renderer> trapRenderer;
    // At a triggerDistance of 0 the plate never springs, because no distance is below 0, so
    // content has to set it.
    float triggerDistance = 0, hitRadius = 0;
    LayerMask hitMask = kAllLayers;
    Ref<GameObject> hero;
    Ref<CameraController> camera;
    Ref<Animation> animation;
    bool armed = true;
};

/// Ground that stings whoever stands in it while the hero is over it, until it has taken its hits and fades.
class HazardZone final : public Script {
public:
    static void Describe(ScriptType<HazardZone>& type) {
        using T = HazardZone;
        type.Field("zoneRenderer", &T::zoneRenderer);
        type.Field("zoneAnimation", &T::zoneAnimation);
        type.Field("health", &T::health);
        type.Field("damageInterval", &T::damageInterval);
        type.Field("damageRadius", &T::damageRadius);
        type.Field("damageLayers", &T::damageLayers);
        type.On(msg::Start, [](T& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::Update, &T::Update);
        // Only counts; the next Update acts on it. A zone with health 3 starts to fade after its
        // third hit, and one left at 0 fades from its first frame.
        type.On(msg::TakeHit, [](T& self) { --self.health; });
    }

private:
    static constexpr float kReachX = 0.22f, kReachZ = 0.12f;

    void Update() {
        if (health < 1) FadeOut();
        if (!active) return;
        // The timer runs wherever the hero is, so a pulse may fall due just as he steps in, or be
        // spent while he is away.
        damageTimer += Time::Delta();
        if (damageTimer < damageInterval) return;
        // Starts from zero and drops the overshoot: with an interval of 0.5 and frames of 0.2,
        // pulses come 0.6 apart.
        damageTimer = 0;
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), damageRadius, damageLayers)) {
            // Measured from the hero, whoever the sphere found.
            const Vector3 at = Position(), them = hero->Position();
            // Height is ignored and the limits themselves still count. As the test is the same for
            // each collider, a pulse reaches all of them or none: a hero 0.2 off in x but 0.15 off
            // in z spares everyone in the sphere.
            if (Abs(at.x - them.x) > kReachX || Abs(at.z - them.z) > kReachZ) continue;
            // Drawn anew for each collider, so two caught by one pulse can take different amounts.
            hit->Send(msg::ZoneDamageMessage, Random::Value() >= 0.5f ? 2 : 1);
        }
    }

    // Runs on each frame once health is gone, and does nothing more after the renderer is off.
    // Nothing sets active again, so a spent zone stays spent.
    void FadeOut() {
        active = false;
        if (!zoneRenderer->IsEnabled()) return;
        zoneAnimation->Stop(clip::PopupFigureClip);
        // Alpha falls by 1 a second, so the fade lasts about one second. The last step may pass
        // below 0, which is why the end is tested with <= and not with equality.
        if (fadeColor.a > 0) fadeColor.a -= Time::Delta();
        zoneRenderer->color = fadeColor;
        if (fadeColor.a <= 0) zoneRenderer->SetEnabled(false);
    }

    Ref<Renderer> zoneRenderer;
    Ref<BoneAnimation> zoneAnimation;
    int health = 0;
    float damageInterval = 0, damageRadius = 0, damageTimer = 0;
    LayerMask damageLayers = kAllLayers;
    Ref<GameObject> hero;
    bool active = true;
    Color fadeColor{0.5f, 0.5f, 0.5f, 1};
};

/// A part of a hazard that pricks the hero's side at every touch, and tells its parent.
class ContactDamageRelay final : public Script {
public:
    static void Describe(ScriptType<ContactDamageRelay>& type) {
        type.On(msg::OnTriggerEnter, &ContactDamageRelay::OnContact);
    }

private:
    void OnContact(Ref<Collider> other) const {
        if (other->Layer() != layer::kHero) return;
        // The upper bound is excluded, so the amount is 1 or 2.
        const int amount = Random::Range(1, 3);
        // The part has to sit under a parent object, which hears of the contact before the hero is
        // hurt.
        Object()->Parent()->Send(msg::ContactHitMessage);
        other->Send(msg::HazardDamageMessage, amount);
    }
};

/// A snare in flight. Told where to go, it glides there and opens.
class AnimatedPropA final : public Script {
public:
    static void Describe(ScriptType<AnimatedPropA>& type) {
        type.Field("easeType", &AnimatedPropA::easeType);
        type.On(msg::SpawnedMessage, &AnimatedPropA::Prepare);
        type.On(msg::MoveTo, &AnimatedPropA::MoveRoutine);
    }

private:
    static constexpr float kFlightTime = 0.857f;

    void Prepare() const {
        const Ref<Animation> animation = FindChild(object::PropChildName)->Get<Animation>();
        RequirePrefab(pool::EffectPool, prefab::PropBurstPrefab);
        animation->Play(clip::PropIdleClip);
    }

    Routine MoveRoutine(Vector3 target) {
        // Taken before the glide, while the position is still the start; it is -1 for a target to
        // the right or straight ahead in depth, and is used again after the wait.
        const float facing = target.x >= Position().x ? -1.f : 1.f;
        Object()->SetScaleX(facing);
        // A tween left from an earlier move would otherwise pull against the new one.
        Tween::StopTweens(Object());
        Tween::MoveTo(Object(), target, {.time = kFlightTime, .ease = easeType});
        // The same constant times the glide and this wait, so the burst opens at the target;
        // change them together.
        co_yield Seconds{kFlightTime};
        // Lands 0.01 further along the flight: going right, facing is -1, which turns left into
        // right.
        Pool(pool::EffectPool).Spawn(prefab::PropBurstPrefab, Position() + kLeft * 0.01f * facing);
        ReturnToPool(Object());
    }

    Ease easeType = Ease::QuadIn;
};

/// A snare on the ground. A hero who steps on it takes it, and it holds him until he finishes it; untouched, it fades.
class AnimatedPropB final : public Script {
public:
    static void Describe(ScriptType<AnimatedPropB>& type) {
        using T = AnimatedPropB;
        type.Field("looks", &T::looks);
        type.Field("appearAnimation", &T::appearAnimation);
        type.Field("spriteA", &T::spriteA);
        type.Field("spriteB", &T::spriteB);
        type.Field("heldEffect", &T::heldEffect);
        type.Field("holdAnimation", &T::holdAnimation);
        type.Field("lifeTime", &T::lifeTime);
        type.Field("fadeRate", &T::fadeRate);
        type.On(msg::SpawnedMessage, &T::AppearRoutine);
        type.On(msg::Update, &T::Update);
        type.On(msg::CatchMessage, &T::Pickup);
        type.On(msg::Finish, &T::Finish);
        type.On(msg::ItemTimeoutRoutine, &T::TimeoutRoutine);
    }

private:
    static constexpr float kReach = 0.08f;

    Routine AppearRoutine() {
        hero = Require(tag::PlayerTag);
        RequirePrefab(pool::EffectPool, prefab::ItemBurstPrefab);
        SetShown(true);
        // A life that ended in a fade left both sprites transparent, so a reused snare needs its
        // alpha back.
        spriteA->color.a = spriteB->color.a = 1;
        spriteA->SetSprite(PickOne(looks));
        Object()->SetScaleX(RandomSign());
        appearAnimation->Play(clip::ItemAppearClip);
        AudioController::Play(sound::ItemSound);
        StartRoutine(msg::ItemTimeoutRoutine);
        co_yield kNextFrame;
        armed = true;
    }

    Routine TimeoutRoutine() {
        co_yield Seconds{lifeTime};
        // A hidden sprite means the snare has been taken, and a taken one must not fade out of the
        // hero's hold.
        if (!spriteA->IsEnabled()) co_return;
        armed = false;
        fading = true;
    }

    void Update() {
        if (fading) FadeStep(*spriteB, fadeRate);
        // Only spriteA's step decides the end. Both start at alpha 1 and use one rate, so spriteB,
        // stepped just before, is done by then too.
        if (fading && FadeStep(*spriteA, fadeRate)) {
            fading = false;
            ReturnToPool(Object());
        }
        // Only reports the touch, on each frame he is in reach while it is armed; the snare
        // changes state when CatchMessage comes back.
        if (armed && Distance(Position(), hero->Position()) < kReach) hero->Send(msg::ItemTouchMessage, Object());
    }

    // Calls off both ways to expire, the fade under way and the pending timeout, so that from here
    // only Finish returns it to the pool.
    void Pickup() {
        fading = false;
        StopRoutine(msg::ItemTimeoutRoutine);
        // Moves under the hero in x and z but keeps its own height, so the effect stays at ground
        // level even if he is above it.
        SetPosition(hero->Position().WithY(Position().y));
        SetShown(false);
        heldEffect->SetActiveRecursively(true);
        holdAnimation->Play(clip::ItemPickupClip);
        holdAnimation->PlayQueued(clip::ItemHoldClip);
    }

    void Finish() const {
        holdAnimation->StopAll();
        heldEffect->SetActiveRecursively(false);
        if (const auto burst = SpawnFor(0.66f, pool::EffectPool, prefab::ItemBurstPrefab, Position() + kUp * 0.04f))
            burst->SetLocalScale(kOne * 1.2f);
        ReturnToPool(Object());
    }

    void SetShown(bool shown) const {
        spriteA->SetEnabled(shown);
        spriteB->SetEnabled(shown);
    }

    std::vector<SpriteName> looks;
    Ref<Animation> appearAnimation, holdAnimation;
    Ref<Sprite> spriteA, spriteB;
    Ref<GameObject> heldEffect, hero;
    float lifeTime = 0, fadeRate = 0;
    bool armed = false, fading = false;
};

}  // namespace

void RegisterTraps(ScriptRegistry& registry) {
    registry.Add<AnimatedTrap, HazardZone, ContactDamageRelay, AnimatedPropA, AnimatedPropB>();
}

}  // namespace cinder
