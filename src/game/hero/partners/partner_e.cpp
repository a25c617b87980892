/*
 * Plays a runner who passes obstacles along a course, is knocked down when her health runs out,
 * and charges through the last stretch. Steering moves leadPoint, and she follows it; her height
 * is worked out apart from that in VerticalStep. Each Update settles height, landings and
 * obstacles first, then the bounces of a knock-down, the move and the shadow. Jumps are passed on
 * as requests that the next VerticalStep takes up. Which clip is playing also acts as state:
 * clipDuck avoids the low bar, clipHurt suspends steering and clipCharge turns obstacles into
 * things to smash. VerticalStep waits for physicsOn, which LaunchRoutine switches on.
 */
#include "game/hero/partners/partner_e.h"

#include <utility>

#include "game/combat/effects.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr int kObstacleDamage = 15;
// The windows are distances in x from a marker. The lane obstacles reach twice as far behind the
// marker as the others, and kLaneSplit divides the lanes in z.
constexpr float kWindow = 0.1f, kLaneWindowEnd = 0.2f, kLaneSplit = -0.293f, kHurdleClearance = 0.1f;
constexpr float kDepthFactor = 1.5f, kLanding = 0.01f;
// The drift is a speed along x, negative for left: over the two seconds of kDownWait it comes to
// about 1.2 units.
constexpr float kHurtPushBack = 0.15f, kKnockDrift = -0.6f, kInvulnerableTime = 1, kDownWait = 2;
// Must match the number of rows in kBounceSpeeds, since PickBounceSpeed uses it as the upper bound
// of its index.
constexpr int kBounces = 5;
constexpr float kHitStopWindow = 0.12f;
constexpr int kDownLayer = 14;
constexpr Vector3 kHitFlashPoint{-0.0008997321f, 2.865494f, 0.1492181f};
constexpr Vector3 kShadowOffset{-0.008f, 0, 0.002f};
constexpr ClipName kTumbling[] = {clip::clipJump, clip::clipTumbleA, clip::clipTumbleB, clip::clipDown};

/// The impulse of each knock-down bounce, by the bounces left.
constexpr FloatRange kBounceSpeeds[] = {{1.3f, 1.4f}, {1.4f, 1.5f}, {1.6f, 1.7f}, {1.6f, 1.7f}, {1.7f, 1.8f}};

}  // namespace

void PartnerControllerE::Describe(ScriptType<PartnerControllerE>& type) {
    using Self = PartnerControllerE;
    for (const auto& [name, field] : {std::pair{"speed", &Self::speed},
                                      {"dustInterval", &Self::dustInterval},
                                      {"dustOffsetX", &Self::dustOffsetX},
                                      {"dustOffsetZ", &Self::dustOffsetZ},
                                      {"jumpCooldown", &Self::jumpCooldown},
                                      {"duckCooldown", &Self::duckCooldown},
                                      {"groundY", &Self::groundY},
                                      {"jumpImpulse", &Self::jumpImpulse},
                                      {"normalGravity", &Self::normalGravity},
                                      {"knockGravity", &Self::knockGravity}})
        type.Field(name, field);
    type.Field("sweepMask", &Self::sweepMask);
    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Start, &Self::Start);
    type.On(msg::Update, &Self::Update);
    type.On(msg::Duck, &Self::Duck);
    type.On(msg::ArmFinale, [](Self& self) { self.finaleArmed = true; });
    // Idle means that none of the jump, tumble or down clips is playing, so she counts as idle
    // while running too.
    type.On(msg::UpdateIdleFlag, [](Self& self) { self.isIdle = !self.figure->IsPlayingAny(kTumbling); });
    type.On(msg::AvatarFinaleMessage, [](Self& self) { self.runOver = true; });
    type.On(msg::StopSmashLoop, [](Self& self) { self.StopLoop(self.smashLoopSound); });
    type.On(msg::Land, &Self::Land);
    // Routines registered by message can be restarted or stopped by name, which TakeHitRoutine
    // relies on.
    type.On(msg::InvulnerableRoutine, &Self::InvulnerableRoutine);
    type.On(msg::LaunchRoutine, &Self::LaunchRoutine);
    type.On(msg::HitStopRoutine, [](Self& self) {
        // The stick stays off: she is down.
        self.steering.joystick->Disable();
        return self.screen.HitStop(&self, self.cameraController, kHitStopWindow, sound::sfxHitStopA,
                                   sound::sfxHitStopB);
    });
    type.On(msg::ShowDamage, &Self::ShowDamage);
    type.On(msg::DamageNoticeMessage, [](Self& self) { self.model->Send(msg::DamageShownMessage); });
    type.On(msg::HazardDamageMessage, &Self::TakeHit);
    type.On(msg::HealMessage, &Self::Heal);
}

// Finds the markers that CheckObstacles and Update read on every pass, so each must be in the
// scene.
void PartnerControllerE::Awake() {
    stageState = StageState::Find();
    cameraController = CameraController::Find();
    limits.Find();
    leadPoint = Require(object::RunnerLeadPoint);
    lowBar = Require(object::LowBarMarker);
    hurdle = Require(object::HurdleMarker);
    nearLaneObstacle = Require(object::NearLaneObstacleMarker);
    farLaneObstacle = Require(object::FarLaneObstacleMarker);
    finaleMarker = Require(object::FinaleMarker);
    health = Get<PlayerHealth>();
    model = FindChild(object::ModelChild);
    figure = model->Get<BoneAnimation>();
    // Both timers start at their full cooldown, so the first jump does not have to wait.
    jumpTimer = jumpCooldown;
    duckTimer = duckCooldown;
}

void PartnerControllerE::Start() {
    playerObject = Require(tag::PlayerTag);
    screen.SetUp();
    for (PrefabName effect : {prefab::ShadowPrefab, prefab::HeroDamageNumberPrefab, prefab::HealPopupPrefab,
                              prefab::HazardNumberPrefab, prefab::HurtFlashPrefab})
        RequirePrefab(pool::StagePool, effect);
    RequirePrefab(pool::EffectPool, prefab::DustPuffPrefab);
    steering.SetUp();
    figure->Play(clip::clipIdle);
    figure->Play(clip::clipRun);
    // FollowWithShadow moves this object on every Update and does not test for it, so it has to be
    // spawned here first.
    shadow =
        Pool(pool::StagePool).Spawn(prefab::ShadowPrefab, Position() + Vector3{-0.004f, -0.002f, 0.008f}, kLyingFlat);
}

// VerticalStep comes first so that landings and obstacles see the new height. BounceStep comes
// after it, so a bounce asked for now lifts her on the next pass.
void PartnerControllerE::Update() {
    jumpTimer += Time::Delta();
    duckTimer += Time::Delta();
    if (physicsOn) VerticalStep();
    if (grounded) {
        // Counts one bounce per landing: wasAirborne shows that she really left the ground since
        // the last one. Then the next speed is drawn and the tumble clip swapped, so A and B
        // alternate.
        if (wasAirborne && bouncePending) {
            --bouncesLeft;
            wasAirborne = bouncePending = false;
            PickBounceSpeed();
            if (Playing(clip::clipTumbleA)) tumbleToggle = false;
            if (Playing(clip::clipTumbleB)) tumbleToggle = true;
        }
        if (Elapsed(dustTimer, dustInterval))
            SpawnFor(0.4f, pool::EffectPool, prefab::DustPuffPrefab,
                     {Position().x + dustOffsetX, 0.2105f, Position().z + dustOffsetZ}, kTilt);
    } else if (knockedDown) {
        wasAirborne = true;
    }
    CheckObstacles();
    // Clearing finaleReady before the routine starts keeps the following passes beyond the marker
    // from starting it again.
    if (finaleReady && finaleArmed && Position().x >= finaleMarker->Position().x - 0.01f) {
        finaleReady = false;
        StartRoutine(FinaleRoutine());
    }
    if (knockedDown) BounceStep();
    Move();
    screen.Follow(*cameraController);
    // The sweep already works while she powers up, before the charge itself begins.
    if (Playing(clip::clipPowerUp) || Playing(clip::clipCharge)) SmashSweep();
    FollowWithShadow();
}

// Compares x alone, with both ends included. For a marker at 2, a window from -0.1 to 0.2 covers
// 1.9 to 2.2.
bool PartnerControllerE::Inside(const GameObject& marker, float from, float to) const {
    const float x = Position().x, at = marker.Position().x;
    return x >= at + from && x <= at + to;
}

// While she charges, the early return means no obstacle can hurt her: the bar breaks and the
// hurdle starts the smash. Otherwise each obstacle has its own way out: ducking for the bar,
// height for the hurdle, the other lane for the rest.
void PartnerControllerE::CheckObstacles() {
    if (Playing(clip::clipCharge)) {
        if (Inside(*lowBar, -kWindow, kWindow)) {
            stageState->Send(msg::BarBrokenMessage);
            AudioController::Play(sound::sfxBarBreak);
        }
        if (Inside(*hurdle, -kWindow, kWindow)) StartRoutine(SmashRoutine());
        return;
    }
    // Tested once: in one step every window she is inside strikes.
    if (!vulnerable) return;
    if (!Playing(clip::clipDuck) && Inside(*lowBar, -kWindow, kWindow)) {
        TakeHit(kObstacleDamage);
        AudioController::Play(sound::sfxBarHit);
    }
    // Her feet must be more than 0.1 above the ground to clear the hurdle; ducking does not help.
    if (Position().y <= groundY + kHurdleClearance && Inside(*hurdle, -kWindow, kWindow)) TakeHit(kObstacleDamage);
    const float z = Position().z;
    // Both tests include the split itself, so exactly on it she is in both lanes.
    for (const auto& [lane, inLane] :
         {std::pair{nearLaneObstacle, z >= kLaneSplit}, {farLaneObstacle, z <= kLaneSplit}})
        if (inLane && Inside(*lane, -kWindow, kLaneWindowEnd)) {
            TakeHit(kObstacleDamage);
            AudioController::Play(sound::sfxObstacleHitA);
            AudioController::Play(sound::sfxObstacleHitB);
        }
}

// During clipHurt the last moveStep is repeated, so the stick has no say until the flinch ends.
// The limits act on the lead point before she follows it, which keeps her inside them too.
void PartnerControllerE::Move() {
    if (!Playing(clip::clipHurt)) {
        float face = 0;  // she answers no walks, so nothing turns her
        const Vector3 direction = steering.Direction(*Object(), face);
        moveStep = Vector3{direction.x * speed, direction.y, direction.z * speed * kDepthFactor} * Time::Delta();
    }
    leadPoint->Translate(moveStep);
    if (clampLead) limits.Keep(*leadPoint);
    FollowLead(*Object(), *leadPoint);
}

// Works out speed, then gravity, then position. On the ground the speed is zeroed first, so a
// request is what gets her off it.
void PartnerControllerE::VerticalStep() {
    verticalSpeed = grounded ? 0 : verticalSpeed - gravity * Time::Delta();
    // The exchange clears each request as it is read, so one request gives one launch.
    for (bool* request : {&jumpRequested, &airJumpRequested})
        if (std::exchange(*request, false)) verticalSpeed = jumpSpeed;
    if (jumpStarted && !grounded) airborne = true;
    if (knockedDown) {
        gravity = knockGravity;
    } else {
        gravity = normalGravity;
        // Here grounded still holds the result of the previous step, so Land starts one step after
        // she touches down. A knocked-down runner does not get here, and her bounces do not set
        // her running.
        if (airborne && grounded) StartRoutine(msg::Land);
    }
    Translate(kUp * (verticalSpeed * Time::Delta()));
    if (Position().y <= groundY + kLanding) {
        grounded = true;
        verticalSpeed = 0;
        SetPosition(Position().WithY(groundY));
    }
    if (Position().y > groundY + kLanding) grounded = false;
}

// Jump stopped the run loop, so it is started again here unless one is still playing. Zeroing
// jumpTimer makes the cooldown count from the landing and not from the take-off.
Routine PartnerControllerE::Land() {
    figure->Play(clip::clipLand);
    figure->Play(clip::clipRun);
    jumpStarted = airborne = false;
    jumpTimer = 0;
    if (!runLoopSound) runLoopSound = AudioController::Play(sound::sfxRunLoop);
    co_return;
}

// Needs both cooldowns to have run out: one since the last landing, the other since the last duck.
// Clearing grounded at once refuses a second jump or a duck before VerticalStep has lifted her.
void PartnerControllerE::Jump() {
    if (finaleArmed || jumpTimer < jumpCooldown || duckTimer < duckCooldown || !grounded || verticalSpeed != 0 ||
        inputBlocked || knockedDown)
        return;
    figure->Stop(clip::clipRun);
    figure->Stop(clip::clipDuck);
    figure->Play(clip::clipJump);
    StopLoop(runLoopSound);
    AudioController::Play(sound::sfxRunnerJump);
    grounded = false;
    jumpRequested = jumpStarted = true;
    jumpSpeed = jumpImpulse;
}

// Does not test duckTimer itself; resetting it holds back Jump until duckCooldown has passed.
void PartnerControllerE::Duck() {
    if (finaleArmed || !grounded || verticalSpeed != 0 || inputBlocked || knockedDown) return;
    figure->Play(clip::clipDuck);
    duckTimer = 0;
}

// Sets up the bounces that Update and BounceStep then play out. The lead point is let go from its
// limits so that she can drift off to the left.
void PartnerControllerE::KnockDown() {
    health->Refresh();
    airborne = clampLead = false;
    SetLayer(kDownLayer);
    knockedDown = bouncePending = true;
    leadDrift = kKnockDrift;
    bouncesLeft = kBounces;
    PickBounceSpeed();
    // In the air she is thrown up straight away; on the ground BounceStep files the request
    // instead. Either way the first launch uses the fastest row, 1.7 to 1.8.
    if (!grounded) airJumpRequested = true;
    tumbleToggle = true;
    figure->Stop(clip::clipRun);
    RestartRoutine(msg::HitStopRoutine);
    AudioController::Play(sound::sfxHurt);
    AudioController::Play(sound::sfxHurtB);
}

void PartnerControllerE::BounceStep() {
    // Asks for the next launch. From five bounces the speeds step down row by row to 1.3 to 1.4,
    // and after the fifth landing the count is zero and she lies still.
    if (grounded && bouncesLeft >= 1) bouncePending = jumpRequested = true;
    // A plainly wrong result mended: a tumble once she lies would hold the lying clip at its first frame.
    if (bouncesLeft >= 1) figure->Play(tumbleToggle ? clip::clipTumbleA : clip::clipTumbleB, PlayMode::StopAll);
    if (grounded && bouncesLeft == 0) figure->Play(clip::clipDown, PlayMode::StopAll);
    // Shifts the lead point and not her, because Move places her by it right afterwards.
    leadPoint->Translate(kRight * (leadDrift * Time::Delta()));
}

// The row is the count less one, so 5 reads the last row and 1 the first. At zero the old speed
// stays, but BounceStep asks for no more launches.
void PartnerControllerE::PickBounceSpeed() {
    if (bouncesLeft >= 1 && bouncesLeft <= kBounces) jumpSpeed = kBounceSpeeds[bouncesLeft - 1].Draw();
}

// Sweeps to the right and then to the left. On each side the first entry of the list gets an extra
// message, and the stage hears of it once per side however many were hit.
void PartnerControllerE::SmashSweep() const {
    const Vector3 origin = Position() + Vector3{0, 0, 0.005f};
    for (Vector3 side : {kRight, kLeft}) {
        const auto hits = Physics::SphereCastAll(origin, 0.07f, side, 0.1f, sweepMask);
        for (const RaycastHit& hit : hits) {
            // Recognises the first entry by its address, which works because the loop takes
            // references; with copies it would not match.
            if (&hit == &hits.front()) {
                hit.collider->Send(msg::FirstHitMessage);
                stageState->Send(msg::RunnerHitMessage);
            }
            hit.collider->Send(msg::SweepHitMessage);
        }
    }
}

void PartnerControllerE::FollowWithShadow() const {
    shadow->SetPosition(Vector3{Position().x, groundY, Position().z} + kShadowOffset);
    const float top = groundY + 0.3f;
    // The shadow shrinks as she rises: 1.2 on the ground, 1.015 at 0.15 above it and 0.83 at 0.3.
    const float s = (top - Position().y) / (top - groundY) * 0.37f + 0.83f;
    shadow->SetScaleX(s);
    shadow->SetLocalScale(shadow->LocalScale().WithY(s));
}

// Shows the hit, takes the damage and then splits: with health left she gets a spell of
// invulnerability and a shove back, otherwise she is knocked down. A damage of 15 turns 20 into 5,
// but 10 into -5 and a fall.
Routine PartnerControllerE::TakeHitRoutine(int damage) {
    // Fault: a hit past the finish could knock her down and fail a run already won (a plainly wrong result).
    if (runOver) co_return;
    model->Send(msg::DamageShownMessage);
    const Quaternion tilt = model->Rotation();
    SpawnFor(0.7f, pool::StagePool, prefab::HeroDamageNumberPrefab, Position() + tilt * Vector3{-0.08f, 0.23f, -0.01f},
             tilt)
        ->Get<TextMesh>()
        ->SetText(Concat(damage));
    SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHitFlashPoint);
    stageState->Send(msg::RunnerHitMessage);
    if (health->health > 0) health->health -= damage;
    if (health->health < 1) {
        // Fault: a running invulnerability would make her vulnerable while down; stopping it prevents a second
        // knock-down and a second down message (a plainly wrong result).
        StopRoutine(msg::InvulnerableRoutine);
        vulnerable = false;
        KnockDown();
        // The closing lines below serve both paths, so after a knock-down they run two seconds
        // late, behind the down message.
        co_yield Seconds{kDownWait};
        stageState->Send(msg::PlayerCharacterDownMessage);
    } else {
        // Restarting makes the full second count from the newest hit.
        RestartRoutine(msg::InvulnerableRoutine);
        // The shove goes to the lead point, as a shift of her own position would be lost when she
        // follows it again.
        leadPoint->Translate(kLeft * kHurtPushBack);
        // Fault: the flinch would end her charge, and armed she can neither duck nor leap, so every hurdle after would
        // strike her (a plainly wrong result); charged, she keeps the charge.
        if (grounded && !Playing(clip::clipCharge)) {
            figure->Stop(clip::clipDuck);
            figure->Replay(clip::clipHurt);
        }
    }
    health->Refresh();
    AudioController::Play(sound::sfxHurt);
    AudioController::Play(sound::sfxHurtB);
    stageState->SendRequired(msg::RunnerHurtEndMessage);
}

// Takes no health here: it shows the number and hands the amount to whichever object carries the
// player tag.
void PartnerControllerE::ShowDamage(int amount) {
    AudioController::Play(sound::sfxNumberPop);
    SendRequired(msg::DamageNoticeMessage);
    const Quaternion tilt = model->Rotation();
    SpawnFor(0.7f, pool::StagePool, prefab::HazardNumberPrefab, Position() + tilt * Vector3{0, 0.22f, -0.01f}, tilt)
        ->Get<TextMesh>()
        ->SetText(Concat(amount));
    playerObject->SendRequired(msg::HazardDamageMessage, amount);
}

// Each start clears vulnerable again. Stopped halfway it leaves the flag false, which is what the
// knock-down needs.
Routine PartnerControllerE::InvulnerableRoutine() {
    vulnerable = false;
    co_yield Seconds{kInvulnerableTime};
    vulnerable = true;
}

// If physicsOn is still off, the jump request waits untouched until the 0.8 seconds are over and
// VerticalStep begins to run.
Routine PartnerControllerE::LaunchRoutine() {
    figure->Stop(clip::clipRun);
    figure->Stop(clip::clipDuck);
    figure->Play(clip::clipJump);
    grounded = false;
    jumpRequested = jumpStarted = true;
    jumpSpeed = jumpImpulse;
    co_yield Seconds{0.8f};
    clampLead = physicsOn = true;
}

// Crashes sound at 0, 0.4, 0.76 and 1.04 seconds, with the loop joining at the third. The finale
// keeps its power loop in the same handle, so the stop here silences that one as well.
Routine PartnerControllerE::SmashRoutine() {
    figure->Play(clip::clipSmash);
    AudioController::Play(sound::sfxCrash);
    StopLoop(smashLoopSound);
    co_yield Seconds{0.4f};
    AudioController::Play(sound::sfxCrash);
    co_yield Seconds{0.36f};
    AudioController::Play(sound::sfxCrash);
    if (!smashLoopSound) smashLoopSound = AudioController::Play(sound::sfxSmashLoop);
    co_yield Seconds{0.28f};
    AudioController::Play(sound::sfxCrash);
}

// Powers up for three seconds, then plays clipCharge, which is what CheckObstacles looks for to
// let her break through. With her health gone it does nothing, and no second try follows because
// finaleReady is already cleared.
Routine PartnerControllerE::FinaleRoutine() {
    if (health->health < 1) co_return;
    SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHitFlashPoint);
    stageState->Send(msg::RunnerHitMessage);
    figure->StopAll();
    stageState->Send(msg::PowerUpStartMessage);
    figure->Play(clip::clipPowerUp);
    StartRoutine(FinaleSoundRoutine());
    co_yield Seconds{3};
    figure->Stop(clip::clipPowerUp);
    figure->Play(clip::clipCharge);
    stageState->Send(msg::PowerUpReadyMessage);
}

// Runs beside the three seconds of FinaleRoutine, with beats at 0, 0.46, 0.89 and 1.21 seconds.
// The loop goes on until StopSmashLoop or a smash stops it.
Routine PartnerControllerE::FinaleSoundRoutine() {
    StopLoop(runLoopSound);
    AudioController::Play(sound::sfxPowerBeat);
    co_yield Seconds{0.46f};
    AudioController::Play(sound::sfxPowerBeat);
    co_yield Seconds{0.43f};
    AudioController::Play(sound::sfxPowerBeat);
    if (!smashLoopSound) smashLoopSound = AudioController::Play(sound::sfxPowerLoop);
    co_yield Seconds{0.32f};
    AudioController::Play(sound::sfxPowerBeat);
}

void PartnerControllerE::Heal(int amount) {
    AudioController::Play(sound::sfxNumberPop);
    Send(msg::HealNoticeMessage);
    SpawnFor(0.7f, pool::StagePool, prefab::HealPopupPrefab, Position() + Vector3{-0.07f, 0.25f, -0.01f},
             model->Rotation())
        ->Get<TextMesh>()
        ->SetText(Concat(amount));
    health->StartHealEffect();
    health->health += amount;
    health->SaveHealth();
}

// Takes the handle by reference and empties it, since the places that start a loop do so only when
// the handle is empty. An empty handle may be passed in.
void PartnerControllerE::StopLoop(AudioObject& loop) const {
    if (loop) loop.Stop();
    loop = {};
}

bool PartnerControllerE::Playing(ClipName clip) const { return figure->IsPlaying(clip); }

void RegisterPartnerE(ScriptRegistry& registry) { registry.Add<PartnerControllerE>(); }

}  // namespace cinder
