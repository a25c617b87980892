#include "game/enemies/fighter.h"

#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

constexpr float kWalkSpeed = 0.078f, kGaitClipSpeed = 1.2f, kGaitFade = 0.2f;
constexpr float kDashSpeed = 0.7f, kJumpDriftShare = 0.2f;
constexpr float kJumpSpeed = 1.6f;
constexpr float kDodgeReachX = 0.3f, kDodgeReachZ = 0.03f;
constexpr float kMoodLife = 1, kMoodScale = 1.3f;
/// Low enough that the floor lets a sunk fighter fall out of sight.
constexpr float kSunkGround = -2;

constexpr ClipName kBusyClips[] = {
    clip::EnemyClipDash,       clip::EnemyClipWindUpA, clip::EnemyClipAttackA, clip::EnemyClipWindUpB,
    clip::EnemyClipAttackB,    clip::EnemyClipWindUpC, clip::EnemyClipAttackC, clip::EnemyClipJump,
    clip::EnemyClipLand,       clip::EnemyClipStun,    clip::EnemyClipHeldA,   clip::EnemyClipHeldB,
    clip::EnemyClipGetUpEnd,   clip::EnemyClipGetUp,   clip::EnemyClipFallA,   clip::EnemyClipFallB,
    clip::EnemyClipDefeatDown,
};
constexpr ClipName kFlinchClips[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC,
                                     clip::EnemyClipHurtD, clip::EnemyClipRecover};

}  // namespace

void Fighter::Describe(ScriptType<Fighter>& type) {
    type.Include<PooledEnemy>();
    type.Field("rootMotion", &Fighter::rootMotion);
    type.Field("sweepMask", &Fighter::sweepMask);
    type.Field("dropSpriteName", &Fighter::dropSpriteName);
    type.Field("dropFlag", &Fighter::dropFlag);
    type.Field("counterEnabled", &Fighter::counterEnabled);
    type.Field("counterInterval", &Fighter::counterInterval);
    type.Field("counterChance", &Fighter::counterChance);
    type.Field("counterRiseChance", &Fighter::counterRiseChance);
    type.Field(
        "hopSpeed", [](Fighter & self) -> auto& { return self.body.hopSpeed; });

    type.On(msg::Awake, &Fighter::Awake);
    type.On(msg::Start, &Fighter::Start);
    type.On(msg::Update, &Fighter::Update);
    type.On(msg::AfterUpdate, &Fighter::DecideAction);

    type.On(msg::HitSideAMessage, [](Fighter& self) { self.TurnToBlow(1); });
    type.On(msg::HitSideBMessage, [](Fighter& self) { self.TurnToBlow(-1); });
    type.On(msg::TurnLeft, [](Fighter& self) { self.TurnToBlow(-1); });
    type.On(msg::TurnRight, [](Fighter& self) { self.TurnToBlow(1); });
    type.On(msg::RelayPreHitMessageA, [](Fighter& self) { self.body.SnapToGround(*self.Object()); });
    type.On(msg::SetFlinching, [](Fighter& self) { self.flinching = true; });
    // The stage's signal to every fighter: the floor has given way under them all.
    for (Message sink : {msg::SinkBelowGround, msg::FightersSignalMessage})
        type.On(sink, [](Fighter& self) { self.body.groundY = kSunkGround; });
    type.On(msg::ScatterMessage, &Fighter::EffectDelayRoutine);
    type.On(msg::EffectChoiceRoutine, &Fighter::EffectChoiceRoutine);
    type.On(msg::JumpBackZ, [](Fighter& self) { self.JumpBack(kBack, 1, 4.5f); });
    type.On(msg::JumpBackX, [](Fighter& self) { self.JumpBack(kLeft * 1.5f, 1.3f, 5.5f); });
    // A gate throws it out, perhaps from just above the ground.
    type.On(msg::UnitLaunchMessage, [](Fighter& self, float drift) {
        if (self.traits.gateThrowHops)
            self.StartRoutine(self.HopRoutine(kRight * drift + kBack));
        else if (self.CanJump())
            self.Jump(kRight * drift, 1.3f, 5.5f);
    });
    type.On(msg::HopBackRoutine,
            [](Fighter& self) { return self.HopRoutine(self.traits.hopsInPlace ? Vector3{} : kBack); });
    DescribeReactions(type);
}

void Fighter::Awake() {
    // Its dust first: a prefab short of it stops before it draws how it first walks.
    hitDust = FindChild(object::HitDust)->Get<ParticleSystem>();
    bounceDust = FindChild(object::BounceDust)->Get<ParticleSystem>();
    PooledEnemy::Awake();
    status.overlay = FindChild(object::StatusOverlay)->Get<Renderer>();
    body.groundTolerance = traits.groundTolerance;
    body.speeds = traits.speeds;
    if (traits.steadySpeed > 0) moveSpeed = traits.steadySpeed;
}

void Fighter::Start() {
    // Its walls before the hero and what it spawns: one stopped for want of either would otherwise walk off the stage
    // (a plainly wrong result).
    leftBound = Require(object::LeftWallMarker);
    rightBound = Require(object::RightWallMarker);
    PooledEnemy::Start();
    if (traits.member.findsPrefabsAtStart) RequireFamilyPrefabs();
    const auto setSpeed = [this](ClipName clip, float speed) {
        for (const ClipName each : {clip, SecondOf(clip)})
            if (bones->HasClip(each)) bones->State(each).speed = speed;
    };
    setSpeed(clip::EnemyClipGetUp, traits.getUpSpeed);
    setSpeed(clip::EnemyClipDash, 1.5f);
    setSpeed(clip::EnemyClipLand, 1.5f);
    for (const ClipName attack : {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC,
                                  clip::EnemyClipAttackA, clip::EnemyClipAttackB, clip::EnemyClipAttackC})
        setSpeed(attack, traits.windUpSpeed);
    roaming.restInterval = traits.restInterval;
    roaming.actionInterval = traits.actionInterval;
}

void Fighter::ResetLife() {
    PooledEnemy::ResetLife();
    bones->SetBoneVisible(object::EnemyBoneDefeatA, !traits.breakShowsBones);
    bones->SetBoneVisible(object::EnemyBoneDefeatB, !traits.breakShowsBones);
    // A life starts seen, out of any stun and still: one despawned mid-blink, mid-stun or mid-dash would otherwise come
    // back unseen, skip its next stun's entry, or slide off on the old dash (plainly wrong results). So do the
    // `stunEntry` and `dashDirection` resets below.
    model->Get<Renderer>()->SetEnabled(true);
    // Its flight goes with its life: else one despawned in the air would come back still flying (a plainly wrong
    // result).
    body.Reset();
    // A fighter sunk through the floor comes back out of the pool standing on it: kept sunk, it would come back out
    // of reach below the floor (a plainly wrong result).
    body.groundY = kGroundY;
    aiEnabled = stunEntry = true;
    // Its thrown sweep goes with its life: kept, a fighter despawned mid-throw would come back knocking over every
    // fighter it touched (a plainly wrong result).
    busy = floored = stunned = knockedOut = sweepPending = holdGuard = false;
    dashDirection = stunTimer = 0;
}

void Fighter::LeaveGroup() {
    ReleaseHoldEffect();
    PooledEnemy::LeaveGroup();
}

void Fighter::Update() {
    bar.Update(hp, maxHp);
    if (counterEnabled && !(traits.pursuitHoldsDodgeTimer && IsPursuing())) DodgeCheck();
    if (const int tick = traits.burns ? status.DueTick(*stage, hp) : 0) TakeTickDamage(tick);
    if (status.Running()) status.Update(Position(), look.status);
    if (stunned) UpdateStun();
    MoveWithClips();
    UpdateTarget();
    if (sweepPending) ShoveOthers(*Object(), Facing(), sweepMask);
    if (body.InFlight()) {
        if (!body.grounded) body.wasAirborne = true;
        if (Layer() == layer::kTarget) SetLayer(layer::kLaunched);
    }
    clipBusy = PlaysBusyClip();
    if (body.InFlight())
        FlightStep();
    else if (!busy && clipBusy && rootMotion)
        RootMotionStep();
    else if (traits.fallsFastInClips && !busy && !clipBusy && !body.grounded)
        Translate(kUp * (body.verticalSpeed * Time::Delta()));  // on top of what its walk carries
    // A jump ordered since the last step has its clip playing, but has yet to leave the ground: landing now would
    // play its landing before its take-off.
    if (body.Settle(*Object()) && !body.IsTakingOff()) TouchGround();
}

void Fighter::DecideAction() {
    body.Fall();
    if (!busy) {
        FaceTarget();
        if (!IsPursuing()) {
            ChooseGait();
            if (aiEnabled && hp >= 1 && targetStatus) ChooseMode();
        }
    }
    if (body.Rebound()) {
        AudioController::Play(sound::EnemySoundBounce);
        // It turns over from the pose it lands in, which a blow in this very step may already have changed.
        if (bones->IsPlaying(clip::EnemyClipFallA)) body.fallFaceUp = false;
        if (bones->IsPlaying(clip::EnemyClipFallB)) body.fallFaceUp = true;
        if (CoinFlip()) bounceDust->Play();
    }
    const float x = Position().x;
    if (body.wallBounceArmed && (x <= leftBound->Position().x || x >= rightBound->Position().x)) {
        toMark.reset();
        body.HitWall(traits.wallSpentOnFoot);
    }
    if (traits.hold.endsWithItsClips && !IsHeld()) ReleaseHoldEffect(false);
}

ClipName Fighter::SecondOf(ClipName clip) const {
    for (const StanceClip& pair : traits.stanceClips)
        if (pair.plain == clip) return pair.second;
    return clip;
}

ClipName Fighter::Stance(ClipName clip) const { return secondStance ? SecondOf(clip) : clip; }

bool Fighter::PlaysClipOf(ClipName clip) const { return bones->IsPlaying(clip) || bones->IsPlaying(SecondOf(clip)); }

void Fighter::StopClipsOf(ClipName clip) {
    bones->Stop(clip);
    bones->Stop(SecondOf(clip));
}

bool Fighter::PlaysBusyClip() const {
    return bones->IsPlayingAny(kBusyClips) || (traits.flinchHolds && bones->IsPlayingAny(kFlinchClips)) ||
           bones->IsPlayingAny(traits.busyClips);
}

void Fighter::ChooseGait() {
    if (traits.gaitWaitsOutClips && clipBusy) return;
    const bool running = roaming.ChooseGait(toMark.any());
    if (moveVector.x == 0 && moveVector.z == 0) return bones->CrossFade(Stance(clip::EnemyClipIdle), kGaitFade);
    bones->CrossFade(Stance(running ? clip::EnemyClipRun : clip::EnemyClipWalk), kGaitFade);
    if (traits.steadySpeed <= 0) moveSpeed = running ? RunSpeed() : kWalkSpeed;
    // Turned edge-on, it walks neither with nor against its facing.
    if (IsEdgeOn()) return;
    MatchGaitDirection(clip::EnemyClipRun, kGaitClipSpeed);
    if (traits.walkTurnsWithStep) MatchGaitDirection(clip::EnemyClipWalk, kGaitClipSpeed);
    if (traits.advanceTurnsWithStep) MatchGaitDirection(traits.advanceTurnsWithStep, 1);
}

void Fighter::MatchGaitsDirection() {
    MatchGaitDirection(clip::EnemyClipRun, kGaitClipSpeed);
    MatchGaitDirection(clip::EnemyClipWalk, kGaitClipSpeed);
}

void Fighter::MatchGaitDirection(ClipName gait, float speed) {
    if (moveVector.x == 0) return;
    // Both stances keep step, should the armour fall mid-stride.
    for (const ClipName each : {gait, SecondOf(gait)}) bones->State(each).speed = speed * Sign(moveVector.x) * Facing();
}

void Fighter::MoveWithClips() {
    if (dashDirection != 0 && !body.InFlight()) {
        Translate(Vector3{dashDirection, body.verticalSpeed, 0} * (Time::Delta() * kDashSpeed));
        bones->Play(Stance(clip::EnemyClipDash));
    }
    if (bones->IsPlaying(clip::EnemyClipJump))
        Translate(jumpDrift.WithY(body.verticalSpeed) * (Time::Delta() * kJumpDriftShare));
}

void Fighter::StepLastFlight() {
    const bool down = body.knockedDown;
    body.knockedDown = true;
    FlightStep();
    // A step, not a flight: one that is not down goes on as it was.
    if (!down) body.knockedDown = false;
}

void Fighter::RootMotionStep() {
    const float slide = body.grounded ? -Facing() * rootMotion->LocalScale().x * RootMotionShare() : 0;
    Translate(Vector3{slide, body.verticalSpeed, 0} * Time::Delta());
    if (traits.fallsFastInClips && !body.grounded) Translate(kUp * (body.verticalSpeed * Time::Delta()));
}

void Fighter::TouchGround() {
    if (bones->IsPlaying(clip::EnemyClipJump)) bones->Play(Stance(clip::EnemyClipLand));
}

void Fighter::TurnToBlow(float direction) {
    clipBusy = true;
    Face(direction);
}

Seconds Fighter::WindUp(ClipName windUp) {
    roaming.BeginAttack();
    bones->Play(Stance(windUp), PlayMode::StopAll);
    return {bones->Length(windUp) / bones->State(windUp).speed};
}

void Fighter::Land(ClipName blow, const Strike& strike) {
    bones->Play(Stance(blow), PlayMode::StopAll);
    Sweep(strike, Facing());
    roaming.mode = Roaming::Mode::Wander;
}

void Fighter::StopAttacks() { StopRoutine(msg::EnemyAttackRoutine); }

void Fighter::DodgeCheck() {
    counterTimer += Time::Delta();
    if (counterTimer <= counterInterval || clipBusy || busy || IsPursuing() || (traits.heldBarsDodge && IsHeld()))
        return;
    if (!TargetWithin(kDodgeReachX, kDodgeReachZ)) return;
    // Only a hero who faces it draws a dodge.
    if (!FacesAgainstHero() || !hero->anyClipFlag) return;
    if (Random::Value() < counterChance) StartRoutine(DodgeRoutine());
    counterTimer = 0;
}

// Nothing stops a dodge once begun, not even what stops its attacks: a roll stopped midway would go on sliding it,
// out of reach, for good (a plainly wrong result).
Routine Fighter::DodgeRoutine() {
    if (traits.dodgeStopsAttacks) StopAttacks();
    SetLayer(layer::kDead);
    co_yield DashRoutine();
    SetLayer(LivingLayer());
}

Routine Fighter::DashRoutine() {
    dashDirection = FacingOrRight();
    co_yield Seconds{Random::Range(0.4f, 0.65f)};
    dashDirection = 0;
    StopClipsOf(clip::EnemyClipDash);
    if (!traits.jumps) co_return;
    bones->State(Stance(clip::EnemyClipLand)).speed = 2.5f;
    bones->Play(Stance(clip::EnemyClipLand));
}

bool Fighter::FacesAgainstHero() const {
    // Either turned edge-on faces neither way.
    const float heroSide = hero->Model()->LocalScale().x, ownSide = model->LocalScale().x;
    return (heroSide > 0 && ownSide < 0) || (heroSide < 0 && ownSide > 0);
}

bool Fighter::CanJump() const { return traits.jumps && !busy && !PlaysClipOf(clip::EnemyClipLand); }

void Fighter::PlayJump(Vector3 drift, float clipSpeed) {
    StopAttacks();
    jumpDrift = drift;
    bones->State(clip::EnemyClipJump).speed = clipSpeed;
    bones->Play(clip::EnemyClipJump);
}

void Fighter::Jump(Vector3 drift, float clipSpeed, float gravity) {
    PlayJump(drift, clipSpeed);
    body.Jump(kJumpSpeed, gravity);
}

void Fighter::JumpBack(Vector3 drift, float clipSpeed, float gravity) {
    if (!CanJump() || !body.grounded) return;
    Jump(drift, clipSpeed, gravity);
    BeginHop(false);
}

Routine Fighter::HopRoutine(Vector3 drift) {
    if (!CanJump()) co_return;
    PlayJump(drift, 1.3f);
    BeginHop(true);
    body.hopSpeed = 0.8f;
    body.gravity = 4.5f;
    body.hopPending = true;
    co_yield kNextFrame;
    body.hopSpeed = 1.3f;
}

bool Fighter::IsEdgeOn() const { return model->LocalScale().x == 0; }

void Fighter::SpawnEffectE() {
    if (IsEdgeOn()) return;
    const MoodPlace& place = traits.moods;
    if (const auto mood = SpawnAttachedFor(kMoodLife, prefab::EnemyPrefabEffectE, Object(),
                                           {place.angerAhead * Facing(), place.height, 0.07f}))
        mood->SetLocalScale(kOne * kMoodScale);
}

void Fighter::SpawnEffectF() {
    if (IsEdgeOn()) return;
    const MoodPlace& place = traits.moods;
    if (const auto mood = SpawnAttachedFor(kMoodLife, prefab::EnemyPrefabEffectF, Object(),
                                           {place.alarmAhead * Facing(), place.height, 0.07f}))
        mood->SetLocalScale(kOne.WithX(place.alarmTurnedBack ? -Facing() : Facing()) * kMoodScale);
}

Routine Fighter::EffectDelayRoutine() {
    co_yield Seconds{Random::Range(0.5f, 1.f)};
    SpawnEffectE();
}

Routine Fighter::EffectChoiceRoutine() {
    co_yield Seconds{0.4f};
    if (Random::Value() > 0.5f)
        SpawnEffectF();
    else
        SpawnEffectE();
}

}  // namespace cinder
