#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/stage/stage_state.h"
#include "platform/engine/animation.h"
#include "platform/engine/clip_player.h"

namespace cinder {
namespace {

/// A shell burst that startles what stands in it.
class AreaBlast final : public Script {
public:
    static void Describe(ScriptType<AreaBlast>& type) {
        type.Field("blastAnimation", &AreaBlast::blastAnimation);
        type.Field("hitMask", &AreaBlast::hitMask);
        type.On(msg::Start, [](AreaBlast&) { RequirePrefab(pool::EffectPool, prefab::AreaBlastEffect); });
        type.On(msg::SpawnedMessage, &AreaBlast::BlastRoutine);
    }

private:
    Routine BlastRoutine() {
        blastAnimation->Replay(clip::AreaBlastClip);
        co_yield Seconds{0.08f};
        Burst();
        co_yield ReturnAfter(0.38f, Object());
    }

    void Burst() const {
        const float side = RandomSign();
        if (const auto effect = SpawnFor(0.6f, pool::EffectPool, prefab::AreaBlastEffect, Position()))
            effect->SetLocalScale({side, 1, 1});
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position() + Vector3{0, 0.1f, -0.05f}, 0.15f, hitMask))
            hit->Send(msg::HitReactionMessage);
    }

    Ref<Animation> blastAnimation;
    LayerMask hitMask;
};

/// An area hit on the hero's side, set off by message.
class AreaBlastB final : public Script {
public:
    static void Describe(ScriptType<AreaBlastB>& type) {
        type.Field("radius", &AreaBlastB::radius);
        type.Field("hitMask", &AreaBlastB::hitMask);
        type.On(msg::Blast, &AreaBlastB::Blast);
        type.On(msg::ReleaseReferences, [](AreaBlastB& self) { self.hero = {}; });
    }

private:
    static constexpr int kBurnSeconds = 4;

    void Blast() {
        if (!hero) hero = OnHero<CombatHero>();
        const auto hits = Physics::OverlapSphere(Position() + Vector3{0, 0.015f, -0.09f}, radius, hitMask);
        // The flash runs on the hero: on a blast that its owner takes back within 0.2 s it would never reopen his gate.
        if (!hits.empty() && Random::Value() >= 0.9f) hero->TryFlash();
        const int amount = static_cast<int>(static_cast<float>(hero->SpecialDamage()) * 1.5f);
        for (const Ref<Collider>& hit : hits) {
            for (Message kind : {msg::DamageMessageC, msg::DamageMessageE, msg::HitCountMessage})
                hit->Send(kind, amount);
            hit->Send(msg::HitParamMessage, kBurnSeconds);
            if (Random::Value() > 0.9f) hit->Send(msg::ExtraHitMessage);
        }
    }

    float radius = 0.1f;
    LayerMask hitMask = kAllLayers;
    Ref<CombatHero> hero;
};

/// A patch of ground that blasts once, as it is set off, and strikes whoever stands in it from its side.
class GroundBlast final : public Script {
public:
    static void Describe(ScriptType<GroundBlast>& type) {
        using T = GroundBlast;
        type.Field("radius", &T::radius);
        type.Field("hitMask", &T::hitMask);
        type.Field("damage", &T::damage);
        type.On(msg::SpawnSetupMessage, &T::Blast);
    }

private:
    void Blast() const {
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), radius, hitMask))
            hit->Send(hit->Position().x < Position().x ? msg::HeroDamageMessageE : msg::HeroDamageMessageF, damage);
    }

    float radius = 0.1f;
    LayerMask hitMask;
    int damage = 0;
};

/// A vent that blasts whatever stands just in front of it, each time it is told to. It can drift left, too.
class RadialBlast final : public Script {
public:
    static void Describe(ScriptType<RadialBlast>& type) {
        using T = RadialBlast;
        type.Field("hitRadius", &T::hitRadius);
        type.Field("hitMask", &T::hitMask);
        type.On(msg::Start, [](T& self) { self.stage = StageState::Find(); });
        type.On(msg::Update, [](T& self) {
            if (self.moving) self.Translate(kLeft * Time::Delta() * self.speed);
        });
        type.On(msg::Blast, &T::Blast);
        type.On(msg::StopMoving, [](T& self) { self.moving = false; });
        type.On(msg::MoveLeftAt, [](T& self, float speed) {
            self.moving = true;
            self.speed = speed;
        });
    }

private:
    static constexpr int kDamage = 10, kHitKind = 4;
    static constexpr Vector3 kCentre{0, 0.015f, -0.09f};

    /// The box is measured from the target, not from what the sphere found; it ignores height.
    bool InBox(float halfWidth, float halfDepth) const {
        const Vector3 at = Position(), them = target->Position();
        return Abs(at.x - them.x) <= halfWidth && Abs(at.z - 0.07f - them.z) <= halfDepth;
    }

    void Blast() {
        if (!stage) stage = StageState::Find();
        const bool standIn = stage->altTargetB;
        if (!target)
            target = Require(standIn ? tag::AltTargetTagB : stage->altTargetA ? tag::FigureTagE : tag::PlayerTag);
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position() + kCentre, hitRadius, hitMask)) {
            if (standIn) {
                if (InBox(0.3f, 0.09f)) hit->Send(msg::DamageMessage, kDamage);
            } else if (InBox(0.19f, 0.11f)) {
                hit->Send(target->Position().x < Position().x ? msg::HeroDamageMessageE : msg::HeroDamageMessageF,
                          kDamage);
                hit->Send(msg::HitKindMessage, kHitKind);
            }
        }
        AudioController::Play(sound::BlastSound);
    }

    float hitRadius = 0.3f, speed = 0;
    LayerMask hitMask = kAllLayers;
    Ref<StageState> stage;
    Ref<GameObject> target;
    bool moving = false;
};

/// A hammer that its spawner swings: a slam in front of it, or a shock wave that spreads either way. Either hurts
/// the hero only while he stands in its box.
class SlamAttackSpawner final : public Script {
public:
    static void Describe(ScriptType<SlamAttackSpawner>& type) {
        using T = SlamAttackSpawner;
        type.Field("boneAnimator", &T::clips);
        type.Field("hitPoint", &T::hitPoint);
        type.Field("slamHold", &T::slamHold);
        type.Field("shockHold", &T::shockHold);
        type.Field("hitRadius", &T::hitRadius);
        type.Field("hitMask", &T::hitMask);
        type.On(msg::SpawnedMessage, [](T& self) {
            if (!self.hero) self.hero = Require(tag::PlayerTag);
            RequirePrefab(pool::EffectPool, prefab::SlamEffectPrefab);
            self.slamHitsOn = self.shockHitsOn = false;
        });
        type.On(msg::Update, &T::Update);
        type.On(msg::SlamAttack, &T::SlamAttack);
        type.On(msg::ShockAttack, &T::ShockAttack);
    }

private:
    static constexpr float kCheckInterval = 0.3f, kAfterHold = 1.25f;
    static constexpr ClipName kSlams[] = {clip::SlamClip1, clip::SlamClip2, clip::SlamClip3};
    static constexpr ClipName kSlamEnds[] = {clip::SlamEndClip1, clip::SlamEndClip2, clip::SlamEndClip3};

    void Update() {
        // One timer serves both checks.
        if (slamHitsOn && Elapsed(hitTimer, kCheckInterval)) HitCheck(hitPoint->Position(), 0.21f);
        if (shockHitsOn && Elapsed(hitTimer, kCheckInterval)) HitCheck(Position(), 0.35f);
    }

    Routine SlamAttack() {
        clips->StopAll();
        clips->Play(kSlams[Random::Range(0, 3)]);
        SpawnEffect(hitPoint->Position(), msg::SlamEffectMessage);
        StartRoutine(ArmSlamHits());
        co_yield Seconds{slamHold};
        for (std::size_t i = 0; i < std::size(kSlams); ++i)
            if (clips->IsPlaying(kSlams[i])) {
                clips->Play(kSlamEnds[i]);
                break;
            }
        slamHitsOn = false;
        co_yield Seconds{kAfterHold};
        Leave();
    }

    Routine ShockAttack() {
        clips->StopAll();
        clips->Play(clip::ShockClip);
        StartRoutine(ShockWaveSeries());
        StartRoutine(ArmShockHits());
        co_yield Seconds{shockHold};
        clips->Play(clip::ShockEndClip);
        shockHitsOn = false;
        co_yield Seconds{kAfterHold};
        Leave();
    }

    /// Back to the effects pool, the only one it is spawned from.
    void Leave() const { Pool(pool::EffectPool).Despawn(Object()); }

    Routine ShockWaveSeries() {
        SpawnEffect(Position(), msg::ShockEffectMessage);
        co_yield Seconds{0.3f};
        SpawnEffect(Position() + Vector3{-0.15f, 0, -0.02f}, msg::ShockEffectMessage);
        co_yield Seconds{0.3f};
        SpawnEffect(Position() + Vector3{0.15f, 0, -0.02f}, msg::ShockEffectMessage);
    }

    Routine ArmSlamHits() {
        co_yield Seconds{0.4f};
        slamHitsOn = true;
    }

    Routine ArmShockHits() {
        co_yield Seconds{0.6f};
        shockHitsOn = true;
    }

    /// With no effect to spare the swing goes on: stopped there, the hammer would never go back to its pool.
    static void SpawnEffect(Vector3 at, Message kind) {
        if (const auto effect = Pool(pool::EffectPool).Spawn(prefab::SlamEffectPrefab, at, kTilt)) effect->Send(kind);
    }

    /// The box is measured from the hero's place, not from what the sphere found.
    void HitCheck(Vector3 centre, float halfWidth) const {
        const Vector3 them = hero->Position();
        for (const Ref<Collider>& hit : Physics::OverlapSphere(centre, hitRadius, hitMask))
            if (Abs(centre.x - them.x) <= halfWidth && Abs(Position().y - them.y) <= 0.05f &&
                Abs(centre.z - them.z) <= 0.1f)
                hit->Send(msg::HeroDamageMessageG, Random::Range(3, 5));
    }

    Ref<ClipPlayer> clips;
    Ref<GameObject> hitPoint, hero;
    float slamHold = 0, shockHold = 0, hitRadius = 0, hitTimer = 0;
    LayerMask hitMask = kAllLayers;
    bool slamHitsOn = false, shockHitsOn = false;
};

/// Announces a blast, then sets it off beside itself.
class TriggerSpawner final : public Script {
public:
    static void Describe(ScriptType<TriggerSpawner>& type) {
        type.Field("delay", &TriggerSpawner::delay);
        type.Field("blastPrefab", &TriggerSpawner::blastPrefab);
        type.On(msg::Awake, [](TriggerSpawner& self) { self.stageObject = FindWithTag(tag::StageStateTag); });
        type.On(msg::Start, [](TriggerSpawner& self) { RequirePrefab(pool::EffectPool, self.blastPrefab); });
        type.On(msg::SpawnedMessage, &TriggerSpawner::FireRoutine);
    }

private:
    Routine FireRoutine() {
        if (delay > 0) co_yield Seconds{delay};  // none at all sets it off in the step it comes
        // To the stage it woke in; one missing then fails here, before the blast.
        stageObject->Send(msg::BlastNoticeMessage);
        Pool(pool::EffectPool).Spawn(blastPrefab, Position() + kRight * 0.08f);
        AudioController::Play(sound::BlastSound);
        ReturnToPool(Object());
    }

    float delay = 0;
    PrefabName blastPrefab = prefab::AreaBlastPrefab;
    Ref<GameObject> stageObject;
};

}  // namespace

void RegisterAreaBlasts(ScriptRegistry& registry) {
    registry.Add<AreaBlast, AreaBlastB, GroundBlast, RadialBlast, SlamAttackSpawner, TriggerSpawner>();
}

}  // namespace cinder
