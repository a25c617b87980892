/*
 * Turns damage messages into lost health and the hero's reaction to it. A blow passes Ignores,
 * BreakOff and Wound, and then ends in Flinch, KnockBack or Die, while a chip hit only lowers
 * health and shows its number. Launch sets up a knock-back, and CountBounce and KnockBackStep
 * carry it on until the bounces run out. They share knockBackA, for a fall he gets up from, and
 * knockBackB, for one that leaves him lying until Revive.
 */
#include <utility>

#include "game/hero/controller/hero_parts.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"

namespace cinder {
namespace {

// The lowest health a chip hit still touches: at 5 or less it is ignored altogether.
constexpr int kLeastHealthToChip = 6;
/// The next bounce's speed range, by the bounces left, from 1.
constexpr std::pair<float, float> kBounceSpeeds[] = {
    {1.2f, 1.3f}, {1.3f, 1.4f}, {1.5f, 1.6f}, {1.6f, 1.7f}, {1.6f, 1.7f}};

constexpr Vector3 kHurtFlashPosition{-0.0008997321f, 2.865494f, 0.1492181f};
constexpr HeroEffect kHitStar{
    .prefab = prefab::HeroHitFxPrefab, .offset = {0, 0.1f, 0}, .life = 0.4166667f, .tilted = false};
constexpr HeroEffect kReviveColumn{prefab::HeroPrefabReviveA, {0, 0.08f, -0.05f}, 2.1f};
constexpr HeroEffect kReviveBlast{prefab::HeroPrefabReviveB, {0, 0.05f, -0.05f}, 1.3f};
constexpr HeroEffect kReviveRing{prefab::HeroPrefabReviveC, {0, 0.05f, -0.05f}, 0.55f};
constexpr float kReviveBlastRadius = 1;

}  // namespace

void HeroHurt::Describe(PartType<HeroHurt> type) {
    type.Field("knockDriftZ", &HeroHurt::knockDriftZ);
    // The message alone fixes the kind of blow and its side; the sender passes nothing but the
    // damage.
    auto receive = [&type](Message message, Blow blow, float side) {
        type.OnValue<int>(message, [blow, side](HeroHurt& self, int damage) { self.TakeBlow(blow, side, damage); });
    };
    receive(msg::HeroDamageMessageA, Blow::Hit, 1);
    receive(msg::HeroDamageMessageB, Blow::Hit, -1);
    receive(msg::HeroDamageMessageC, Blow::Strike, 1);
    receive(msg::HeroDamageMessageD, Blow::Strike, -1);
    receive(msg::HeroDamageMessageE, Blow::Heavy, 1);
    receive(msg::HeroDamageMessageF, Blow::Heavy, -1);
    receive(msg::HeroDamageMessageI, Blow::Blast, 1);
    receive(msg::HeroDamageMessageH, Blow::Blast, -1);
    // Side -1 stands in for a direction here, so a knock-back from these two starts towards
    // positive x.
    receive(msg::HazardDamageMessage, Blow::Unguarded, -1);
    receive(msg::ZoneDamageMessage, Blow::Unguarded, -1);
    type.On(msg::HeroDamageMessageG, &HeroHurt::TakeChipHit);
    type.On(msg::HazardDamageMessageB, &HeroHurt::TakeChipHit);
    type.OnValue<float>(msg::ScaleKnockVelocity, [](HeroHurt& self, float factor) { self.knockVelocityX *= factor; });
    type.On(msg::ActionRoutine30, &HeroHurt::BlowAway);
    type.On(msg::HitReactionSequence, &HeroHurt::BlockDash);
    type.On(msg::HeroKnockBackRoutine, &HeroHurt::LeaveReach);
    type.On(msg::HeroGetUpRoutine, &HeroHurt::GetUp);
}

bool HeroHurt::IsImmune() const {
    return hero.specialActive || hero.skillImmune || hero.grabImmune || hero.captured || hero.skillFormActive;
}

bool HeroHurt::IsInFlurry() const { return IsPlayingAny({clip::AirSkillClip, clip::SkillRecoverClip}); }

// Unguarded blows get past everything here, immunity included. Besides immunity and a disabled
// stick, a blast is stopped only by reeling, so it can land in the middle of an action. Hit and
// Heavy fail against an action or a flurry but not against reeling, and Strike fails against all
// three.
bool HeroHurt::Ignores(Blow blow) const {
    if (blow == Blow::Unguarded) return false;
    if (IsImmune() || !hero.joystick->stickEnabled) return true;
    if (blow == Blow::Blast) return IsReeling();
    return hero.IsMidAction() || IsInFlurry() || (blow == Blow::Strike && IsReeling());
}

void HeroHurt::TakeBlow(Blow blow, float side, int damage) {
    if (Ignores(blow)) return;
    const bool light = blow == Blow::Unguarded || blow == Blow::Hit;
    if (blow == Blow::Blast) {
        AudioController::Play(sound::BlastHitSound);
        parts.stopper.Stop(stop::kDodgeCover);
    }
    if (blow == Blow::Strike || blow == Blow::Blast) View().Shake();
    BreakOff();
    parts.motor.DropAirState();
    // Flinch does not free a held hero, while Knock does, so an unguarded blow that only makes him
    // flinch has to end the grab here.
    if (blow == Blow::Unguarded) {
        parts.input.ClearQueue();
        parts.holds.KnockLoose();
    }

    // Wound must run first, since its answer picks the branch. A light blow makes him flinch only
    // on the ground; in the air it knocks him back like a heavy one.
    if (!Wound(damage, blow == Blow::Heavy))
        Die(damage, side);
    else if (light && hero.grounded)
        Flinch(damage, side);
    else
        KnockBack(damage, side);
}

// Leaves the running action and the combo alone, as neither BreakOff nor ShowDamageNumber is
// called. With 6 health, a hit of 9 gives Max(1, -3) = 1, and the next chip hit is then ignored
// because 1 is below kLeastHealthToChip.
void HeroHurt::TakeChipHit(int damage) {
    if (IsImmune() || !hero.joystick->stickEnabled || IsInFlurry() || hero.health->health < kLeastHealthToChip) return;
    // It never downs the hero, so it must not leave him standing at 0, where he could neither heal nor pause and
    // would be taken for fallen (a plainly wrong result).
    hero.health->health = Max(1, hero.health->health - damage);
    hero.health->Refresh();
    ShowChipDamageNumber(damage);
}

void HeroHurt::BreakOff() {
    hero.RestartRoutine(msg::HitReactionSequence);
    parts.stopper.Interrupt(stop::kOnHit);
    parts.motor.jumpStrikeActive = parts.motor.airSkillActive = false;
}

Routine HeroHurt::BlockDash() {
    hero.dashBlock = true;
    co_yield Seconds{0.2f};
    hero.dashBlock = false;
}

bool HeroHurt::Wound(int damage, bool shaken) {
    AudioController::Play(sound::HeldSound);
    AudioController::Play(sound::HurtSound);
    if (shaken) View().Shake();
    // A hero already fallen loses no more health, but the answer is still false, so TakeBlow goes
    // through Die again.
    if (!IsFallen()) hero.health->health -= damage;
    return !IsFallen();
}

void HeroHurt::ShowHurt(int damage) {
    hero.health->Refresh();
    if (Random::Value() > 0.5f) hero.stageState->PokeRandomEnemy();
    ShowDamageNumber(damage);
    parts.input.ClearQueue();
}

void HeroHurt::Flinch(int damage, float side) {
    ShowHurt(damage);
    StopClip(clip::HurtFrontClip);
    StopClip(clip::HurtBackClip);
    // A figure turned edge-on faces neither way, so no side of it is hurt.
    const float facing = hero.modelTransform->LocalScale().x;
    // The product is positive when the blow comes from the side the model is turned to: side -1
    // with a scale of -1 gives 1, the front clip. A held hero keeps the pose of the hold.
    if (!IsHeld() && facing != 0) Play(side * facing > 0 ? clip::HurtFrontClip : clip::HurtBackClip);
}

// Unlike a chip hit, this counts against the player: the combo ends and hitsTaken goes up.
void HeroHurt::ShowDamageNumber(int damage) {
    hero.stageState->EndCombo();
    ++hero.stageState->hitsTaken;
    ShowChipDamageNumber(damage, true);
}

void HeroHurt::ShowChipDamageNumber(int damage, bool star) {
    parts.fx.Popup(prefab::HeroDamageNumberPrefab, Concat(damage));
    if (star) parts.fx.Spawn(kHitStar);
    SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHurtFlashPosition);
    hero.stageState->heroHurtFlag = true;
}

void HeroHurt::KnockBack(int damage, float side) {
    hero.knockBackA = true;
    Knock(damage, side);
}

// The layer changes at once, without the 0.8 seconds LeaveReach waits, and StayDown comes before
// Knock so that the flight already ends lying down.
void HeroHurt::Die(int damage, float side) {
    hero.SetLayer(layer::kDead);
    StayDown();
    Knock(damage, side);
    hero.RestartRoutine(msg::DeathSequence);
}

void HeroHurt::StayDown() {
    // A get-up under way would stand the fallen hero up again (a plainly wrong result).
    hero.StopRoutine(msg::HeroGetUpRoutine);
    // KnockBackStep reads knockBackB at the last touchdown and then starts no get-up.
    hero.knockBackA = false;
    hero.knockBackB = true;
}

void HeroHurt::Knock(int damage, float side) {
    hero.stageState->PokeRandomEnemy();
    parts.holds.KnockLoose();
    hero.health->Refresh();
    bounceArmed = true;
    // The push goes away from the blow: side 1 gives a speed between -0.4 and -0.3, to the left,
    // while Face gets the side itself.
    knockVelocityX = -side * Random::Range(0.3f, 0.4f);
    // Three bounces mean three flights: the launch speed first, then 1.3 to 1.4 with two left and
    // 1.2 to 1.3 with one left. The third landing ends it.
    Launch(3, Random::Range(1.5f, 1.6f));
    ShowDamageNumber(damage);
    parts.motor.Face(side);
}

void HeroHurt::BlowAway() {
    hero.verticalFrozen = false;
    parts.motor.driftLeft = true;
    parts.motor.Face(1);
    StayDown();
    knockVelocityX = -Random::Range(0.4f, 0.5f);
    Launch(5, Random::Range(1.7f, 1.9f));
}

void HeroHurt::Launch(int bounces, float speed) {
    hero.actionLock = true;
    bouncesLeft = bounces;
    bounceSpeed = speed;
    // On the ground the first jump is left to KnockBackStep, which finds him grounded with bounces
    // left.
    if (!hero.grounded) parts.motor.Jump(speed);
    curled = false;
    StopClip(clip::HurtFrontClip);
    hero.RestartRoutine(msg::HeroKnockBackRoutine);
}

// Takes him out of reach while he is still tumbling. GetUp or Revive brings him back, and each new
// launch restarts the wait.
Routine HeroHurt::LeaveReach() {
    co_yield Seconds{0.8f};
    hero.SetLayer(layer::kDead);
}

void HeroHurt::CountBounce() {
    // He still stands on the ground when the blow lands, so a landing counts only once he has been
    // seen in the air. Without this the launch itself would use up a bounce.
    if ((hero.knockBackA || hero.knockBackB) && !hero.grounded) airborneSinceKnock = true;
    if (!hero.grounded || !airborneSinceKnock || !bounceArmed) return;
    AudioController::Play(sound::BounceSound);
    airborneSinceKnock = bounceArmed = false;
    curled = !curled;
    // The last landing needs no new speed, and a count above the table's length would read past
    // its end, so in both cases bounceSpeed stays as it was.
    if (--bouncesLeft < 1 || bouncesLeft > static_cast<int>(std::size(kBounceSpeeds))) return;
    const auto [least, most] = kBounceSpeeds[bouncesLeft - 1];
    bounceSpeed = Random::Range(least, most);
}

void HeroHurt::KnockBackStep() {
    if (!hero.knockBackA && !hero.knockBackB) return;
    if (!hero.grounded || bouncesLeft > 0) {
        if (hero.grounded) {
            // CountBounce disarms itself at each landing, so the next one counts only because it
            // is armed again here.
            bounceArmed = true;
            parts.motor.Jump(bounceSpeed);
        }
        PlayAlone(curled ? clip::KnockBackClipB : clip::KnockBackClipA);
        Drift();
        return;
    }
    AudioController::Play(sound::KnockDownSound);
    knockVelocityX = 0;
    if (hero.knockBackB) {
        PlayAlone(clip::LieDownClip);
        Drift();  // the fallen hero's last step still slides in depth
    } else {
        hero.StartRoutine(msg::HeroGetUpRoutine);
    }
    // Clearing both flags makes the touchdown above run once. actionLock stays set until GetUp or
    // Revive lifts it.
    hero.knockBackA = hero.knockBackB = false;
}

void HeroHurt::Drift() { hero.Translate(Vector3{knockVelocityX, 0, knockDriftZ} * Time::Delta()); }

Routine HeroHurt::GetUp() {
    parts.figure.KeepWeaponOut();
    PlayAlone(clip::KnockDownClip);
    co_yield Seconds{0.48f};
    StopClip(clip::KnockDownClip);
    Play(clip::GetUpClip);
    // He can act again while GetUpClip still plays, though Dash and TrySpecial refuse during that
    // clip. Reach returns only 1.1 seconds later, at the end of the routine.
    hero.actionLock = false;
    parts.figure.KeepWeaponOut();
    co_yield Seconds{0.4f};
    hero.StartRoutine(msg::LandingSequence);
    co_yield Seconds{0.7f};
    // Back within reach from wherever the blows left the hero, but not from inside a partner, the skill form or a
    // finisher's or special's hold: there it would lay him open to blows meant to miss him (a plainly wrong result).
    if (!InPartner() && !hero.skillFormActive && !hero.skillImmune) hero.SetLayer(layer::kHero);
}

Routine HeroHurt::Revive() {
    hero.stageState->reviveUsed = true;
    parts.fx.Spawn(kReviveColumn);
    parts.slowMotion.Dim(1);
    co_yield Seconds{0.1f};
    Play(clip::ReviveClip);
    AudioController::Play(sound::HeroSoundRevive);
    co_yield Seconds{2};

    // Health is filled before the locks are lifted, so he is never free to act while still at the
    // health he fell with.
    hero.health->health = hero.health->maxHealth;
    hero.actionLock = hero.knockBackB = false;
    hero.StartRoutine(msg::LandingSequence);
    parts.fx.Spawn(kReviveBlast);
    View().Shake();
    SendFacingMessageB();
    hero.stageState->PlayFigureClip(1);
    parts.stats.ApplyCritChance();
    for (Ref<GameObject> near : parts.striker.Around(kReviveBlastRadius))
        near->Send(msg::DamageMessageC, hero.sweepDamage);
    // The fader keeps its slow speed until the hero is back within reach.
    parts.slowMotion.Undim(false);
    co_yield Seconds{0.15f};
    parts.fx.Spawn(kReviveRing);
    co_yield Seconds{0.15f};
    // Control comes back 0.3 seconds before the hero layer does, which leaves the player a moment
    // to move off.
    hero.joystick->Enable();
    co_yield Seconds{0.3f};
    hero.SetLayer(layer::kHero);
    parts.slowMotion.RestFader();
}

}  // namespace cinder
