/*
 * Carries out the steps of a hit, both taken and dealt. RollDamage settles the amount and passes
 * it to ShowDamage, which places the number and effects and leaves the spot in `blowSpot` for the
 * sparks. Neither touches the hit points: the caller has to give the returned amount to
 * LoseHitPoints, and to call NotifyDefeat when that says false. Sweep is the other direction,
 * sending damage messages to whoever is struck. Awake has to run first, as it finds the stage,
 * camera and model the others use.
 */
#include "game/enemies/enemy.h"

#include "game/combat/effects.h"
#include "game/combat/tint_controller.h"
#include "game/enemies/hit_effects.h"
#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {

void Enemy::Describe(ScriptType<Enemy>& type) {
    type.Field("hp", &Enemy::hp);
    type.Field("attackPower", &Enemy::attackPower);
    type.Field("attackMask", &Enemy::attackMask);
    type.Field("facingScale", &Enemy::facingScale);
    type.Field("critMultiplier", &Enemy::critMultiplier);
    type.Field("bar", &Enemy::bar);
    type.Field(
        "statusRenderer", [](Enemy & self) -> auto& { return self.status.overlay; });
    type.On(msg::Awake, &Enemy::Awake);
}

void Enemy::Awake() {
    stage = StageState::Find();
    camera = CameraController::Find();
    model = FindChild(object::ModelChild);
    bones = model->Get<BoneAnimation>();
    status.tint = Get<TintController>();
}

void Enemy::ScaleHitPoints(float factor) {
    // The fraction is dropped: 15 points at 1.25 become 18, not 18.75.
    hp = static_cast<int>(static_cast<float>(hp) * factor);
    if (scalesMaxHp) maxHp = static_cast<int>(static_cast<float>(maxHp) * factor);
}

float Enemy::Facing() const { return model->LocalScale().x * facingScale > 0 ? 1 : -1; }

float Enemy::Heading() const {
    const float heading = model->LocalScale().x * facingScale;
    return heading == 0 ? 0 : Sign(heading);
}

// Facing multiplies by `facingScale` again, so the direction comes back whatever that factor's
// sign: -1 with -0.5 sets 0.5, and the product -0.25 reads as left.
void Enemy::Face(float direction) { model->SetScaleX(Sign(direction) * facingScale); }

int Enemy::RollDamage(int amount) {
    // A look that does not roll criticals makes no draw at all.
    const bool critical = look.rollsCritical && Random::Value() < stage->critChance;
    const int damage = critical ? static_cast<int>(critMultiplier * static_cast<float>(amount)) : amount;
    ShowDamage(damage, critical ? Shown::Critical : Shown::Plain);
    return damage;
}

void Enemy::ShowDamage(int amount, Shown shown) {
    const bool critical = shown == Shown::Critical;
    Vector3 landing{look.spread != 0 ? Random::Range(-look.spread, look.spread) : 0, 0, look.depth};
    if (look.rise != 0) landing.y = Random::Range(-look.rise, look.rise);
    // Kept for the sparks, including those of an earlier burst still to come. A tick moves it too.
    blowSpot = landing;
    Vector3 offset{0, shown == Shown::Tick ? look.tickNumberHeight : look.numberHeight, -0.01f};
    Vector3 numberFrom = landing;
    if (critical && look.criticalLeaps) {
        camera->Shake();
        offset = {0, Random::Range(0.13f, 0.2f), -0.2f};
        // A leaping number starts over the figure itself, not at the blow's spot; the effects and
        // sparks still use that spot.
        numberFrom = {};
    }
    const Quaternion tilt = model->Rotation();
    // With the model turned half round about its upright axis, a spot 0.1 to the right puts the
    // number 0.1 to the left if `spreadTurns` is set, and leaves it on the right if not.
    const Vector3 numberAt =
        look.spreadTurns ? Position() + tilt * (numberFrom + offset) : Position() + numberFrom + tilt * offset;
    const Ref<GameObject> number = SpawnDamageNumber(amount, numberAt, tilt, critical);
    bar.NoteHit();
    // A tick has moved the bar and shown its number by now, and goes no further.
    if (shown == Shown::Tick) return;
    if (number && look.shownToBoth) {
        model->Send(msg::DamageShownMessage);
        Send(msg::DamageShownMessage);
    } else if (number) {
        (critical && look.criticalToModel ? model : Object())->Send(msg::DamageShownMessage);
    }
    SpawnHitEffects(Position() + landing + kUp * look.hitHeight, pool::StagePool, kHitStarTime, look.hitRays);
    // After the hit effects for every kind: they draw nothing, so the order shows nowhere.
    RollSparks(critical);
}

void Enemy::RollSparks(bool critical) {
    if (look.sparks == Sparks::None) return;
    const bool mayBurst = critical && look.sparks == Sparks::BurstOnCritical;
    // A critical hit that may burst gives one spark above 0.5 and a burst otherwise. Any other hit
    // gives one spark above `sparkAbove`, about two in five at 0.6, or none.
    if (Random::Value() > (mayBurst ? 0.5f : look.sparkAbove))
        SpawnSpark(Position() + blowSpot);
    else if (mayBurst)
        StartRoutine(SparkBurstRoutine());
}

Routine Enemy::SparkBurstRoutine() {
    // A blow that lands meanwhile moves the sparks still to come to its own spot.
    for (int i = 0; i < 3; ++i) {
        SpawnSpark(Position() + blowSpot);
        co_yield Seconds{0.1f};
    }
}

bool Enemy::LoseHitPoints(int damage) {
    // The last blow may take it below zero: 5 less 8 leaves -3, and later blows keep it there.
    // They return false again, so the result alone does not mark the moment of defeat.
    if (hp >= 1) hp -= damage;
    return hp >= 1;
}

void Enemy::NotifyDefeat() {
    // Set before the message goes out, so that its receivers already find the enemy knocked down.
    alive = false;
    Send(msg::DefeatedMessage);
    camera->Shake();
}

void Enemy::Sweep(const Strike& strike, float direction) const {
    const bool right = direction > 0;
    // Starting 0.15 behind, a level sweep of 0.4 carries the sphere's centre 0.25 past the
    // attacker. `direction` has to be 1 or -1, since it scales the offset too.
    const Vector3 origin = Position() + Vector3{-strike.behind * direction, strike.height, 0};
    const Message fromLeft = strike.heavy ? msg::HeroDamageMessageF : msg::HeroDamageMessageB;
    const Message fromRight = strike.heavy ? msg::HeroDamageMessageE : msg::HeroDamageMessageA;
    bool first = true;
    for (const RaycastHit& hit :
         Physics::SphereCastAll(origin, strike.radius, {direction, strike.rise, 0}, strike.distance, attackMask)) {
        const bool announce = first && strike.announcesFirstHit;
        // The first hit uses this up whatever its layer, so an ally that comes later in the list
        // is not announced.
        first = false;
        const Collider& victim = *hit.collider;
        // Called once for each hero or ally struck, so a hit on another layer makes no draw.
        const auto damage = [&] {
            return strike.damageTo > strike.damageFrom ? Random::Range(strike.damageFrom, strike.damageTo)
                                                       : attackPower;
        };
        if (victim.Layer() == layer::kHero) {
            // A blow travelling right reaches its victim from the left.
            victim.Send(right ? fromLeft : fromRight, damage());
        } else if (victim.Layer() == layer::kAlly) {
            if (announce) victim.SendRequired(msg::FirstHitMessage);
            victim.Send(right ? msg::HitSideBMessage : msg::HitSideAMessage);
            victim.Send(msg::DamageMessage, damage());
        } else {
            continue;
        }
        if (strike.countsHits) victim.Send(msg::HitCountMessage, 1);
    }
}

}  // namespace cinder
