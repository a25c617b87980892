/*
 * Casts spheres from the hero, tells each collider struck about the blow, and feeds the gauge and
 * the experience from the same hits. `BackSweep` and `FinisherSweep` only build a cast and a blow
 * for `Strike`, which does the telling, while `Touches` and `ProbeForCounter` look without sending
 * anything. `SkillProc` makes no cast: it rolls a chance and hands over to `HeroSkillEffects`.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"
#include "platform/engine/physics.h"

namespace cinder {

void Striker::Describe(PartType<Striker> type) {
    type.Field("sweepRadius", &Striker::sweepRadius);
    type.Field("sweepDistance", &Striker::sweepDistance);
    type.Field("sweepBackOffset", &Striker::sweepBackOffset);
    type.Field("sweepMask", &Striker::sweepMask);
    type.Field("probeMask", &Striker::probeMask);
    type.Field("procChances", &Striker::procChances);
}

Message Striker::SideMessage(float direction) { return direction > 0 ? msg::HitSideBMessage : msg::HitSideAMessage; }

int Striker::Strike(const HeroCast& cast, const HeroBlow& blow) {
    // Facing right (1) with a distance of -0.2 gives -1: the sphere goes 0.2 to the left and its
    // victims get `HitSideAMessage`.
    const float direction = Facing() * Sign(cast.distance);
    const Message damage = hero.grounded ? blow.onGround : msg::DamageMessageC;
    const std::vector<RaycastHit> hits =
        Physics::SphereCastAll(Origin(cast), cast.radius, kRight * direction, Abs(cast.distance), sweepMask);
    bool answered = false;
    for (const RaycastHit& hit : hits) {
        const Collider& struck = *hit.collider;
        // With a prop struck first and an enemy second, the camera stays still unless
        // `answersPastProps` is set. `answered` keeps it to one kick a strike.
        if (!answered && (&hit == &hits.front() || blow.answersPastProps) && struck.Layer() != layer::kProp) {
            answered = true;
            if (blow.shakes) RandomCameraShake(View());
            View().KickZoom15();
        }
        struck.Send(SideMessage(direction));
        struck.Send(damage, blow.amount);
        if (blow.burns) struck.Send(msg::SpecialHitMessage, kBurnSeconds);
        if (blow.counts) struck.Send(msg::HitCountMessage, blow.amount);
        parts.gauge.GainPerHit();
        // Props and the defeated still fill the gauge and count in the result, but give no try for
        // experience.
        if (struck.Layer() != layer::kProp && struck.Layer() != layer::kDefeated) parts.stats.TryGainExperience();
    }
    return static_cast<int>(hits.size());
}

bool Striker::Touches(const HeroCast& cast) const {
    return Physics::SphereCast(Origin(cast), cast.radius, kRight * Facing(), cast.distance, sweepMask).has_value();
}

Ref<GameObject> Striker::ProbeForCounter() const {
    const std::optional<RaycastHit> hit =
        Physics::SphereCast(Origin(Blade()), sweepRadius + 0.07f, kRight * Facing(), sweepDistance * 0.3f, probeMask);
    return hit ? hit->collider->Object() : nullptr;
}

int Striker::BackSweep(Message onGround) {
    return Strike({0, kChestHeight, sweepRadius * 1.5f, -0.2f}, {hero.sweepDamage / 2, onGround});
}

void Striker::FinisherSweep(float side) {
    // A side of -1 flips the offset as well as the distance, so the cast behind mirrors the one
    // ahead.
    Strike({sweepBackOffset * side, kChestHeight, sweepRadius * 1.5f, sweepDistance * side},
           {.amount = hero.sweepDamage, .onGround = msg::DamageMessageC, .counts = false, .answersPastProps = true});
}

std::vector<Ref<GameObject>> Striker::Around(float radius, float height) const {
    std::vector<Ref<GameObject>> found;
    // An object with several colliders in range is listed once for each.
    for (Ref<Collider> collider : Physics::OverlapSphere(hero.Position() + kUp * height, radius, sweepMask))
        found.push_back(collider->Object());
    return found;
}

void Striker::GroundExtras() {
    if (!hero.grounded) return;
    if (hero.modelVisible) parts.fx.KickUpDust();
    if (hero.strikeMessageOn) hero.Send(msg::StrikeExtraMessage);
}

void Striker::SkillProc(float chanceFactor) {
    constexpr float kSingleDropChance = 0.65f;
    // Levels count from 1 and the table from 0. A level of 0 or one past the table's end does
    // nothing, so an empty table turns this off.
    if (hero.procLevel < 1 || hero.procLevel > std::ssize(procChances)) return;
    const float chance = procChances[hero.procLevel - 1] * chanceFactor;
    // A table chance of 0.2 with a factor of 0.5 needs a roll below 0.1.
    if (Random::Value() >= chance) return;
    HeroSkillEffects& effects = *hero.skillEffects;
    if (Chosen(SpecialMove::A)) {
        effects.AirBurst();
    } else if (Chosen(SpecialMove::B)) {
        if (Random::Value() < kSingleDropChance)
            effects.DropStrike();
        else
            hero.StartRoutine(effects.FallingStrikeRoutineB());
    } else if (Chosen(SpecialMove::C)) {
        effects.StrikeProc();
    }
}

}  // namespace cinder
