#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/skills.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

using Hits = std::vector<Ref<Collider>>;

/// From the pivot of a flame or a bolt to the middle of what it strikes.
constexpr Vector3 kStrikeOffset{0, 0.015f, -0.09f};

/// A piece of a skill that strikes everything in a small sphere once, with the hero's strength.
class SkillPiece : public Script {
public:
    static void Describe(ScriptType<SkillPiece>& type) {
        type.Field("hitRadius", &SkillPiece::hitRadius);
        type.Field("hitMask", &SkillPiece::hitMask);
    }

protected:
    HeroController& Hero() {
        if (!hero) hero = Require(tag::PlayerTag)->Get<HeroController>();
        return *hero;
    }
    Hits Overlap(Vector3 offset = {}) const { return Physics::OverlapSphere(Position() + offset, hitRadius, hitMask); }

    // On the hero, not the piece: a piece put away within the flash's 0.2 s would leave the hero's gate shut for good
    // (a plainly wrong result).
    void MaybeFlash() {
        if (Random::Value() >= 0.8f) Hero().TryFlash();
    }
    static void Hurt(Collider& target, Message kind, int damage) {
        target.Send(kind, damage);
        target.Send(msg::HitCountMessage, damage);
    }
    static void MaybeIgnite(Collider& target, float chance, int seconds) {
        if (Random::Value() < chance) target.Send(msg::SpecialHitMessage, seconds);
    }

private:
    float hitRadius = 0.1f;
    LayerMask hitMask;
    Ref<HeroController> hero;
};

/// A flame of the Ember wave: strikes one target a step.
class HeroHitRelay final : public SkillPiece {
public:
    static void Describe(ScriptType<HeroHitRelay>& type) {
        type.Include<SkillPiece>();
        type.On(msg::SpawnedMessage, &HeroHitRelay::HitSequence);
    }

private:
    Routine HitSequence() {
        const int damage = Hero().hitRelayDamage;
        AudioController::Play(sound::RelayHitSound);
        const Hits hits = Overlap(kStrikeOffset);
        if (!hits.empty()) MaybeFlash();
        // A target destroyed meanwhile is passed over: an error there would spare the rest of the row (a plainly
        // wrong result).
        for (const Ref<Collider>& hit : hits) {
            if (hit) hit->Send(msg::RelayDamageMessage, damage);
            co_yield kNextFrame;
            if (!hit) continue;
            Hurt(*hit, msg::DamageMessageC, damage);
            MaybeIgnite(*hit, 0.33f, 7);
        }
    }
};

/// A fireball of the Ember rain: bursts when its picture reaches the ground.
class HeroHitRelayB final : public SkillPiece {
public:
    static void Describe(ScriptType<HeroHitRelayB>& type) {
        type.Include<SkillPiece>();
        // Found as it starts and as each use begins, so that a scene short of the burst stops there.
        type.On(msg::Start, [](HeroHitRelayB&) { RequirePrefab(pool::StagePool, prefab::SkillABurstPrefab); });
        type.On(msg::SpawnedMessage, &HeroHitRelayB::HitSequence);
    }

private:
    Routine HitSequence() {
        const int strength = Hero().tickDamageStat;
        RequirePrefab(pool::StagePool, prefab::SkillABurstPrefab);
        const int damage = Max(1, Random::Range(strength - 1, strength + 1));
        AudioController::Play(sound::HeroSoundB);
        co_yield Seconds{0.43f};
        Burst(damage);
        co_yield Seconds{0.25f};
        ReturnToPool(Object());
    }

    void Burst(int damage) const {
        for (const Ref<Collider>& hit : Overlap()) {
            Hurt(*hit, msg::BurstDamageMessage, damage);
            MaybeIgnite(*hit, 0.15f, 4);
        }
        Pool(pool::StagePool).Spawn(prefab::SkillABurstPrefab, Position())->SetLocalScale({RandomSign(), 1, 1});
        AudioController::Play(sound::HeroSoundB);
    }
};

/// The Spirit bolt. Its spawner says how strong it is.
class HeroHitRelayC final : public SkillPiece {
public:
    static void Describe(ScriptType<HeroHitRelayC>& type) {
        type.Include<SkillPiece>();
        type.On(msg::SpawnedMessage, &HeroHitRelayC::HitSequence);
        type.On(msg::StrikeStartMessage, &HeroHitRelayC::SetStrikeDamage);
        type.On(msg::StrikeStartMessageB, &HeroHitRelayC::SetReducedStrikeDamage);
    }

private:
    void SetStrikeDamage() { damage = Hero().attackStatC; }
    void SetReducedStrikeDamage() { damage = Hero().attackStatC / 3 * 3 / 2; }

    Routine HitSequence() {
        AudioController::Play(sound::SpiritBoltSound);
        Hero();  // found now, for the strength that its spawner is about to set
        co_yield Seconds{0.02f};
        const Hits hits = Overlap(kStrikeOffset);
        if (!hits.empty()) MaybeFlash();
        for (const Ref<Collider>& hit : hits) {
            hit->Send(msg::RelayStrikeMessage, 4);
            Hurt(*hit, msg::StunHitMessage, damage);
        }
    }

    int damage = 0;
};

}  // namespace

void RegisterHeroHitRelays(ScriptRegistry& registry) { registry.Add<HeroHitRelay, HeroHitRelayB, HeroHitRelayC>(); }

}  // namespace cinder
