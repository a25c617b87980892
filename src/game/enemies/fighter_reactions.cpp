#include "game/enemies/drop_piece.h"
#include "game/enemies/fighter.h"
#include "game/enemies/hit_effects.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kHurtClips[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC,
                                   clip::EnemyClipHurtD};
/// So fast that the queued clip only leaves its pose behind.
constexpr float kSnapSpeed = 150;
constexpr float kStunTime = 0.2f, kFlinchTime = 0.62f;
constexpr float kHoldChance = 0.9f, kHoldTime = 6, kHoldGuardTime = 0.25f;

}  // namespace

void Fighter::DescribeReactions(ScriptType<Fighter>& type) {
    type.On(msg::DamageMessage, [](Fighter& self, int amount) { self.TakeBlow(Hit::Light, amount); });
    type.On(msg::DamageMessageB, [](Fighter& self, int amount) { self.TakeBlow(Hit::Heavy, amount); });
    // C, the hero's blow from the air, ends a hold, counts in the combo and defeats loudly, or seizes a kind that it
    // throws; D, a body thrown into the fighter, does none of these.
    type.On(msg::DamageMessageC, &Fighter::TakeAirBlow);
    type.On(msg::DamageMessageD, &Fighter::TakeBodyHit);
    type.On(msg::DamageMessageE, &Fighter::TakeHoldHit);
    type.On(msg::TakeTickDamage, &Fighter::TakeTickDamage);
    for (Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage}) type.On(burst, &Fighter::TakeTickDamageB);
    // A shock deals its tick itself; nothing sends that tick alone.
    type.On(msg::StunHitMessage, &Fighter::TakeStunHit);
    type.On(msg::ShockwaveDamageMessage, &Fighter::TakeShockwave);
    type.On(msg::ThrowGrabMessage, &Fighter::GrabbedRoutine);
    for (Message ticks : {msg::SpecialHitMessage, msg::HitParamMessage})
        type.On(ticks, [](Fighter& self, float seconds) { self.status.StartTickStatus(seconds); });
    type.On(msg::RelayStrikeMessage, [](Fighter& self, float seconds) { self.status.StartOverlayStatus(seconds); });
    type.On(msg::FirstHitMessage, &Fighter::PlayHitSounds);
    // The hero's counter insists on a receiver, and means nothing to a fighter.
    type.On(msg::CounterMessage, [](Fighter&) {});

    type.On(msg::OutOfReachRoutine, &Fighter::OutOfReachRoutine);
    type.On(msg::EnemyKnockBackRoutine, &Fighter::KnockBackRoutine);
    type.On(msg::EnemyGetUpRoutine, &Fighter::GetUpRoutine);
    type.On(msg::EnemyFlinchRoutine, &Fighter::FlinchRoutine);
    type.On(msg::EnemyHoldRoutine, &Fighter::HoldRoutine);
    type.On(msg::EnemyHoldGuardRoutine, &Fighter::HoldGuardRoutine);
}

void Fighter::TakeBlow(Hit hit, int amount) {
    EndHold();
    if (Blocks(hit, amount)) return;
    stage->AddComboHits();
    // The number shows as the blow lands, before the flight and any defeat notice: after a notice, its chance to
    // count the kill would have the stage count one defeat twice (a plainly wrong result).
    if (!LoseHitPoints(RollDamage(amount))) {
        if (alive) Defeat();
        Relaunch(traits.launches.blowDefeat);
    } else if ((!NeedsFooting(hit) || (body.grounded && !busy)) && StaysOnFeet(hit)) {
        ReactOnFeet();
    } else {
        // Footing is looked at once: the launch locks the unit, and a second look would launch it again over the
        // first, with a second number and second rolls for one blow (a plainly wrong result).
        Relaunch(traits.launches.blow);
    }
    if (traits.soundsOnBlows) PlayHitSounds();
}

void Fighter::TakeAirBlow(int amount) {
    if (traits.airBlowThrows)
        StartRoutine(GrabbedRoutine(amount));
    else
        TakeBlow(Hit::Air, amount);
}

void Fighter::TakeBodyHit(int amount) {
    if (Blocks(Hit::Body, amount)) return;
    const bool survives = LoseHitPoints(traits.quietBodyHits ? amount : RollDamage(amount));
    if (!survives) DefeatQuietly();
    Relaunch(survives ? traits.launches.bumped : traits.launches.bumpedDefeat, amount);
    if (traits.soundsOnBodyHits) PlayHitSounds();
}

void Fighter::TakeThrow(int amount) {
    if (Blocks(Hit::Throw, amount)) return;
    const bool survives = LoseHitPoints(traits.quietBodyHits ? amount : RollDamage(amount));
    if (!survives) DefeatQuietly();
    StopRoutine(msg::EnemyGetUpRoutine);
    BeginLaunch(survives ? traits.launches.thrown : traits.launches.thrownDefeat, amount);
    sweepPending = true;
}

void Fighter::TakeTickDamage(int amount) {
    if (Blocks(Hit::Tick, amount)) return;
    if (Random::Value() > 0.8f) stage->AddComboHits();
    stage->ExtendCombo();
    EndHold();
    StopHeldClips();
    ShowDamage(amount, Shown::Tick);
    if (LoseHitPoints(amount)) return;
    DefeatQuietly();
    Relaunch(traits.launches.blowDefeat);
}

void Fighter::TakeTickDamageB(int amount) {
    if (Blocks(Hit::Burst, amount)) return;
    stage->AddComboHits();
    ShowDamage(amount, Shown::Tick);
    if (LoseHitPoints(amount)) return;
    DefeatQuietly();
    EndHold();
    Relaunch(traits.launches.blowDefeat);
}

void Fighter::TakeStunHit(int amount) {
    if (!traits.stunnable || Blocks(Hit::Stun, amount)) return;
    EndHold();
    stunned = true;
    stunTimer = 0;
    status.ShowOverlay(true);
    if (FeelsNoStunDamage()) return;
    stage->AddComboHits();
    ShowDamage(amount, Shown::Tick);
    // The flight waits for the end of the stun.
    if (!LoseHitPoints(amount)) DefeatQuietly();
    if (traits.stunHitSound) AudioController::Play(traits.stunHitSound);
}

// A felled fighter takes the defeat flight: the stun's would stand it up again with no hit points (a plainly wrong
// result).
void Fighter::TakeShockwave() { BeginLaunch(alive ? traits.launches.stunned : traits.launches.stunnedDefeat); }

void Fighter::DefeatQuietly() {
    if (alive) NotifyDefeat();
}

void Fighter::ShowDamage(int amount, Shown shown) {
    body.wallBounceArmed = true;
    PooledEnemy::ShowDamage(amount, shown);
}

void Fighter::PlayHitSounds() { PlayFighterHitSounds(hp); }

void Fighter::ReactOnFeet() { RestartRoutine(msg::EnemyFlinchRoutine); }

Routine Fighter::FlinchRoutine() {
    flinching = true;
    Flinch();
    co_yield Seconds{kFlinchTime};
    flinching = false;
}

void Fighter::Flinch() {
    PuffHitDust(*hitDust, kFlinchDustRate);
    StopAttacks();
    // A kind with one hurt clip draws none.
    const ClipName hurt = kHurtClips[traits.hurtClips > 1 ? Random::Range(0, traits.hurtClips) : 0];
    bones->Stop(hurt);
    bones->Play(hurt);
    ClipState& stand = bones->PlayQueued(clip::EnemyClipRecover);
    if (traits.flinchSnapsUp) stand.speed = kSnapSpeed;
}

void Fighter::StopFlinch() {
    for (int i = 0; i < traits.hurtClips; ++i)
        if (bones->IsPlaying(kHurtClips[i])) {
            bones->Stop(kHurtClips[i]);
            break;
        }
    bones->Stop(clip::EnemyClipRecover);
}

void Fighter::StopReactions() {
    StopRoutine(msg::EnemyGetUpRoutine);
    StopRoutine(msg::OutOfReachRoutine);
}

void Fighter::ResetActions() {
    StopAttacks();
    StopReactions();
    StopRoutine(msg::EnemyKnockBackRoutine);
    EndHold();
    StopHeldClips();
    bones->StopAll();
    body.Reset();
    body.SnapToGround(*Object());
    aiEnabled = stunEntry = true;
    // A body thrown before it was seized sweeps on: only its landing ends that.
    busy = floored = stunned = false;
    stunTimer = 0;
}

void Fighter::Relaunch(const Launch& launch, int amount) {
    StopReactions();
    BeginLaunch(launch, amount);
}

void Fighter::BeginLaunch(const Launch& launch, int amount) {
    flightMarksDefeat = launch.marksDefeat;
    if (launch.marksDefeat) SetLayer(layer::kDefeated);
    aiEnabled = false;
    busy = floored = true;
    const float direction = launch.direction == Launch::Direction::FromTarget
                                ? Sign(Position().x - target->Position().x)
                            : launch.direction == Launch::Direction::Forwards ? FacingOrRight()
                                                                              : -Facing();
    body.BeginFlight(launch, direction, knockedOut);
    if (launch.facesTarget) Face(target->Position().x > Position().x ? 1.f : -1.f);
    // Out of a jump at once: its drift would otherwise carry the body on for a step of the flight.
    StopClipsOf(clip::EnemyClipJump);
    StopClipsOf(clip::EnemyClipLand);
    StopFlinch();
    if (launch.showsAmount) ShowDamage(amount, Shown::Tick);
    if (launch.dust) PuffHitDust(*hitDust, kLaunchDustRate);
    StopAttacks();
    if (launch.keepsClock)
        StartRoutine(OutOfReachRoutine());
    else if (launch.staggers)
        RestartRoutine(msg::EnemyKnockBackRoutine);
    else
        StartRoutine(msg::OutOfReachRoutine);
}

Routine Fighter::KnockBackRoutine() {
    co_yield Seconds{traits.outOfReachAfter};
    SetLayer(layer::kDead);
}

Routine Fighter::OutOfReachRoutine() {
    co_yield Seconds{traits.outOfReachAfter};
    if (flightMarksDefeat) LeaveReachDefeated();
    SetLayer(layer::kDead);
}

void Fighter::FlightStep() {
    const bool lastLanding = body.StepFlight();
    bones->Play(body.fallFaceUp || !traits.turnsOver ? clip::EnemyClipFallA : clip::EnemyClipFallB, PlayMode::StopAll);
    if (lastLanding)
        StartRoutine(LandingRoutine(body.knockedDown));
    else
        Translate(body.FlightVelocity() * Time::Delta());
}

Routine Fighter::LandingRoutine(bool defeated) {
    AudioController::Play(sound::EnemySoundLand);
    body.launched = body.knockedDown = sweepPending = false;
    if (defeated) {
        bones->Play(clip::EnemyClipDefeatDown, PlayMode::StopAll);
        SetLayer(layer::kDead);
        co_yield Seconds{0.15f};
        StartRoutine(VanishRoutine());
    } else {
        bones->Play(clip::EnemyClipGetUp, PlayMode::StopAll);
        if (traits.risesThroughAPose) bones->PlayQueued(clip::EnemyClipGetUpEnd).speed = kSnapSpeed;
        Landed();
        StartRoutine(msg::EnemyGetUpRoutine);
        co_yield Seconds{0.1f};
    }
    Translate(body.FlightVelocity() * Time::Delta());
}

Routine Fighter::GetUpRoutine() {
    co_yield Seconds{0.9f};
    floored = false;
    if (traits.mayDashAsItRises && Random::Value() < counterRiseChance) StartRoutine(DashRoutine());
    co_yield Seconds{0.26f};
    WakeUp();
    co_yield Seconds{0.2f};
    StandUp();
    if (traits.settleAfterRise <= 0) co_return;
    aiEnabled = false;
    co_yield Seconds{traits.settleAfterRise};
    aiEnabled = true;
}

void Fighter::StandUp() {
    busy = false;
    aiEnabled = true;
    SetLayer(LivingLayer());
}

Routine Fighter::VanishRoutine() {
    BeginBlinkOut();
    co_yield BlinkFaster(model->Get<Renderer>());
    Vanish();
}

void Fighter::Break() {
    bones->SetBoneVisible(object::EnemyBoneDefeatA, traits.breakShowsBones);
    if (traits.breaksBothBones) bones->SetBoneVisible(object::EnemyBoneDefeatB, traits.breakShowsBones);
    SetLayer(layer::kDead);
    knockedOut = true;
}

void Fighter::DropHead() { DropPiece::Spawn(Position(), Facing(), dropSpriteName, dropFlag); }

void Fighter::BreakOnDefeat(float odds, SoundId dropA, SoundId dropB) {
    if (Random::Value() <= odds) return;
    Break();
    if (Random::Value() <= 0.4f) {
        DropHead();
        AudioController::Play(CoinFlip() ? dropA : dropB);
    } else {
        SpawnDefeatObjects(Position());
    }
}

void Fighter::UpdateStun() {
    if (stunEntry) {
        status.ClearTint();
        StopAttacks();
        StopReactions();
        EnterStun();
        if (traits.criesWhenStunned)
            AudioController::Play(Random::Value() >= 0.5f ? sound::EnemySoundCryB : sound::EnemySoundCryA);
        stunEntry = false;
    }
    body.launched = body.knockedDown = busy = false;
    body.verticalSpeed = 0;
    bones->Play(clip::EnemyClipStun);
    stunTimer += Time::Delta();
    if (stunTimer < kStunTime) return;
    stunTimer = 0;
    stunned = false;
    stunEntry = true;
    // Even mid-finisher: no finisher holds it back, as the hero deals no stun while he finishes.
    BeginLaunch(hp < 1 ? traits.launches.stunnedDefeat : traits.launches.stunned);
    bones->Play(traits.turnsOver ? clip::EnemyClipFallB : clip::EnemyClipFallA, PlayMode::StopAll);
    status.StartOverlayStatus(traits.overlayAfterStun);
}

Routine Fighter::GrabbedRoutine(int amount) {
    StopAttacks();
    bones->Play(clip::EnemyClipFallA);
    body.gravityOn = false;
    const float side = Sign(targetStatus->modelTransform->LocalScale().x);
    SetPosition(target->Position() + Vector3{0.01f * side, 0.08f, 0});
    Face(side);
    co_yield Seconds{0.19f};
    body.gravityOn = true;
    Face(-side);
    TakeThrow(amount);
}

bool Fighter::IsHeld() const { return PlaysClipOf(clip::EnemyClipHeldA) || PlaysClipOf(clip::EnemyClipHeldB); }

void Fighter::TakeHoldHit(int amount) {
    const HoldStyle& style = traits.hold;
    if (style.stopsAttacks) StopAttacks();
    const bool refused = body.InFlight() || (style.refusedWhileDown && busy) || (style.refusedInAir && !body.grounded);
    if (!refused && IsHeld() && holdGuard) {
        // A kind that cannot be thrown lets such a hit pass it by.
        if (style.throwsInGrace && Class().FindReceiver(msg::ThrowGrabMessage))
            StartRoutine(msg::ThrowGrabMessage, amount);
        return;
    }
    const bool holds = !refused && !IsHeld() && Random::Value() <= kHoldChance;
    if (!refused && IsHeld() && style.breaksQuietly) ReleaseHoldEffect(false);
    EndHold();
    if (holds) {
        // Restarted: mends a plainly wrong result, a cut-short hold's own end stopping this one before its 6 s.
        RestartRoutine(msg::EnemyHoldRoutine);
        return;
    }
    if (!refused) StopHeldClips();
    TakeAirBlow(amount);
}

Routine Fighter::HoldRoutine() {
    EnterHold();
    RestartRoutine(msg::EnemyHoldGuardRoutine);
    // Also hides a shock's overlay: mends a plainly wrong result, the overlay staying on for good once its status ends.
    status.Clear();
    StopAttacks();
    bones->Play(Stance(CoinFlip() ? clip::EnemyClipHeldA : clip::EnemyClipHeldB));
    // Mends a plainly wrong result: an effect that a cut-short hold left would otherwise stay for good.
    ReleaseHoldEffect();
    holdEffect = Pool(pool::StagePool).Spawn(prefab::EnemyPrefabHold, Position() + kBack * 0.02f);
    if (traits.hold.loud) AudioController::Play(sound::EnemySoundHold);
    co_yield Seconds{kHoldTime};
    StopHeldClips();
    ReleaseHoldEffect();
}

Routine Fighter::HoldGuardRoutine() {
    holdGuard = true;
    co_yield Seconds{kHoldGuardTime};
    holdGuard = false;
}

void Fighter::EndHold() {
    if (!traits.hold.loud && !IsHeld()) return;
    StopRoutine(msg::EnemyHoldRoutine);
    ReleaseHoldEffect();
}

void Fighter::StopHeldClips() {
    StopClipsOf(clip::EnemyClipHeldA);
    StopClipsOf(clip::EnemyClipHeldB);
}

void Fighter::ReleaseHoldEffect(bool sounded) {
    if (!holdEffect) return;
    holdEffect->Send(msg::ReleaseHoldEffectMessage);
    // Mends a plainly wrong result: a kept handle would later release an effect the pool has since handed to another
    // unit.
    holdEffect = {};
    if (traits.hold.loud && sounded) AudioController::Play(sound::EnemySoundRelease);
}

}  // namespace cinder
