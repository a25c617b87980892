#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/stage/stage_state.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

/// A shell burst that startles what stands in it.
class AreaBlast final : public Script {
public:
    static void Describe(ScriptType<AreaBlast>& type) {
        type.Field("blastAnimation", &AreaBlast::blastAnimation);
        type.Field("hitMask", &AreaBlast::hitMask);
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
        if (const auto effect = SpawnFor(0.6f, pool::EffectPool, prefab::AreaBlastEffect, Position()))
            effect->SetLocalScale({RandomSign(), 1, 1});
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
    }

private:
    static constexpr int kBurnSeconds = 4;

    void Blast() const {
        const Ref<CombatHero> hero = OnHero<CombatHero>();
        const auto hits = Physics::OverlapSphere(Position() + Vector3{0, 0.015f, -0.09f}, radius, hitMask);
        if (!hits.empty() && Random::Value() >= 0.9f) hero->TryFlash();
        const int amount = static_cast<int>(static_cast<float>(hero->SpecialDamage()) * 1.5f);
        for (const Ref<Collider>& hit : hits) {
            for (Message kind : {msg::DamageMessageC, msg::DamageMessageE, msg::HitCountMessage})
                hit->Send(kind, amount);
            hit->Send(msg::SpecialHitMessage, kBurnSeconds);
            if (Random::Value() > 0.9f) hit->Send(msg::ExtraHitMessage);
        }
    }

    float radius = 0.1f;
    LayerMask hitMask = kAllLayers;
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
                hit->Send(msg::SpecialHitMessage, kHitKind);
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

/// Announces a blast, then sets it off beside itself.
class TriggerSpawner final : public Script {
public:
    static void Describe(ScriptType<TriggerSpawner>& type) {
        type.Field("delay", &TriggerSpawner::delay);
        type.On(msg::SpawnedMessage, &TriggerSpawner::FireRoutine);
    }

private:
    Routine FireRoutine() {
        co_yield Seconds{delay};
        NotifyStage(msg::BlastNoticeMessage);
        Pool(pool::EffectPool).Spawn(prefab::AreaBlastPrefab, Position() + kRight * 0.08f);
        AudioController::Play(sound::BlastSound);
        ReturnToPool(Object());
    }

    float delay = 0;
};

}  // namespace

void RegisterAreaBlasts(ScriptRegistry& registry) {
    registry.Add<AreaBlast, AreaBlastB, RadialBlast, TriggerSpawner>();
}

}  // namespace cinder
