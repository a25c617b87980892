/*
 * Moves a mounted partner along a stage and applies her damage. Update watches for two places in
 * local x: the zone ahead of pushMarker, which throws her back, and the left edge, which costs
 * health. It also sets the speed that MotionStep then uses to steer, throw, lift or drop her. The
 * flags grounded, pushed, edgeArmed and recoiling tie the two passes together: PushBack sets
 * pushed, and the edge hit clears it. Awake must find the model, figure and marker before any of
 * this runs, while Start sets up steering and the screen and finds the player half a second later.
 */
#include "game/hero/partners/partner_d.h"

#include <cmath>

#include "game/combat/effects.h"
#include "game/hero/player_health.h"
#include "game/names/ground.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kModelScale = 0.000897f;
// Compared with her local x, as the push zone is, so both depend on her parent and not on the
// world origin.
constexpr float kEdgeX = -0.3820452f;
constexpr float kPushZoneFrom = 0.25f, kPushZoneTo = 0.45f;  ///< Ahead of the marker.
constexpr float kWalkSpeed = 0.44f, kDiagonalSpeed = 0.42f;
constexpr float kGravity = 10, kGlideGravity = 4.5f, kJumpHeight = 0.125f, kLanding = 0.01f;
constexpr float kPushSpeed = 1;
// The first is a share of full health, not of what is left; the second is in seconds.
constexpr float kEdgeHitShare = 0.05f, kEdgeRearm = 0.3f;
constexpr float kHitStopWindow = 0.12f;
constexpr Vector3 kSparkOffset{0, 0.1f, 0};
constexpr Vector3 kHitFlashPoint{-0.0008997321f, 2.865494f, 0.1492181f};

void Spark(Vector3 at) { SpawnFor(kHitRaysTime, pool::StagePool, prefab::HeroHitFxPrefab, at); }

}  // namespace

void PartnerControllerD::Describe(ScriptType<PartnerControllerD>& type) {
    using Self = PartnerControllerD;
    type.Field("speedFactor", &Self::speedFactor);
    type.Field("clipEffectPrefabA", &Self::clipEffectPrefabA);
    type.Field("clipEffectPrefabB", &Self::clipEffectPrefabB);
    type.Field("clipEffectPrefabC", &Self::clipEffectPrefabC);
    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Start, &Self::Start);
    // Update leaves speed and recoiling behind for MotionStep, so the two handlers belong in this
    // order.
    type.On(msg::Update, &Self::Update);
    type.On(msg::AfterUpdate, &Self::MotionStep);

    type.On(msg::HazardDamageMessage, &Self::TakeHit);
    type.On(msg::ShowDamage, &Self::ShowDamage);
    type.On(msg::HurtBack, [](Self& self, float amount) {
        ShowPlayerDamage(*self.Object(), *self.model, amount);
        Flinch(*self.figure, *self.model, true);
    });
    type.On(msg::LockControls, [](Self& self) { self.lockComponent->skipSideLimits = true; });
    type.On(msg::UnlockControls, [](Self& self) { self.lockComponent->skipSideLimits = false; });
    PartnerSteering::DescribeWalks(type);
    type.On(msg::Freeze, [](Self& self) { self.frozen = true; });
    type.On(msg::Unfreeze, [](Self& self) { self.frozen = false; });
    type.On(msg::PartnerDEndMessage, [](Self& self) { self.pushImmune = true; });

    // Registered under a message so that EdgeHitRoutine can restart it by that name when her
    // health runs out.
    type.On(msg::HitStopRoutine, [](Self& self) {
        return self.screen.HitStop(&self, self.cameraController, kHitStopWindow, sound::sfxHitStopA,
                                   sound::sfxHitStopB);
    });
    type.On(msg::NormalFormRoutine, [](Self& self) { return self.forms.NormalFormRoutine(); });
    type.On(msg::AltFormRoutine, [](Self& self) { return self.forms.AltFormRoutine(); });
    type.On(msg::DelayedAltForm, [](Self& self) { return self.forms.DelayedAltForm(); });
    type.On(msg::ActionRoutine, [](Self& self) { return self.forms.ActionRoutine(); });
    type.On(msg::SpawnClipEffectA, [](const Self& self) {
        self.SpawnClipEffect(self.clipEffectPrefabA, {-0.02f, 0.15f, 0.07f}, true, 1);
    });
    type.On(msg::SpawnClipEffectB, [](const Self& self) {
        self.SpawnClipEffect(self.clipEffectPrefabB, {0.07f, 0.15f, 0.07f}, false, 1);
    });
    type.On(msg::SpawnClipEffectC, [](const Self& self) {
        self.SpawnClipEffect(self.clipEffectPrefabC, {-0.03f, 0.11f, 0.07f}, true, 1.3f);
    });
}

// The form changer gets the same BoneAnimation as the controller, so clips started by either are
// seen by Playing. Gravity is still zero here; the first MotionStep sets it, since she is not
// gliding yet.
void PartnerControllerD::Awake() {
    stageState = StageState::Find();
    screen.Find();
    groundY = kGroundY;
    health = Get<PlayerHealth>();
    model = FindChild(object::ModelChild);
    model->SetLocalPosition({});
    recoilCarrier = Object()->FindDescendant(object::RecoilSpeedCarrier);
    lockComponent = Get<StageLayout>();
    figure = forms.figure = model->Get<BoneAnimation>();
    pushMarker = Require(object::PushZoneMarker);
    // No preload: each pool fills itself to its prefabs' own counts as the scene starts.
}

Routine PartnerControllerD::Start() {
    numberParent = Require(tag::AltTargetTag);
    cameraController = CameraController::Find();
    steering.SetUp();
    screen.SetUp();
    for (PrefabName effect : {prefab::HeroDamageNumberPrefab, prefab::HazardNumberPrefab, prefab::HeroHitFxPrefab,
                              prefab::DustPuffPrefab, prefab::RunDustPrefab, prefab::HurtFlashPrefab})
        RequirePrefab(pool::StagePool, effect);
    // The clip effects are optional fields, so an empty one is skipped instead of being required
    // from the pool.
    for (PrefabName effect : {clipEffectPrefabA, clipEffectPrefabB, clipEffectPrefabC})
        if (effect) RequirePrefab(pool::StagePool, effect);
    for (ObjectName bone : {object::normalFormBoneA, object::normalFormBoneB, object::normalFormBoneC})
        figure->SetBoneVisible(bone, true);
    co_yield Seconds{0.5f};
    health->FullHeal();
    playerObject = Require(tag::PlayerTag);
}

// Tests the edge and the push zone with the recoiling flag of the previous pass, then refreshes it
// for RunStep and MotionStep. With the marker at x 1, the zone runs from 1.25 to 1.45. It counts
// on the ground alone, so she can leap over it.
void PartnerControllerD::Update() {
    if (!recoiling && edgeArmed) {
        const float x = LocalPosition().x, zone = pushMarker->LocalPosition().x;
        if (x <= kEdgeX) StartRoutine(EdgeHitRoutine());
        // edgeArmed is read again because the edge hit started just above may have cleared it, and
        // pushed keeps a throw under way from starting anew.
        if (grounded && x >= zone + kPushZoneFrom && x <= zone + kPushZoneTo && edgeArmed && !pushed) PushBack();
    }
    recoiling = Playing(clip::clipHurt);
    screen.Follow(*cameraController);
    speed = (PartnerSteering::Diagonal() ? kDiagonalSpeed : kWalkSpeed) * speedFactor;
    RunStep();
}

void PartnerControllerD::RunStep() {
    if (!grounded || recoiling || pushed) return;
    figure->Play(clip::clipRide);
    // A fresh interval is drawn for each puff, so the dust does not fall into an even beat.
    if (Elapsed(runTimer, runInterval)) {
        runInterval = Random::Range(0.12f, 0.2f);
        StartRoutine(RunDustRoutine(Object(), Side()));
    }
}

// Settles speed and gravity first and the position last. While frozen it skips both the steering
// and the vertical move, but requests and flags are still handled.
void PartnerControllerD::MotionStep() {
    if (!frozen) Move();
    verticalSpeed = grounded ? 0 : verticalSpeed - gravity * Time::Delta();
    // Taken after gravity has been subtracted, so the first step of a leap rises at the full
    // jumpSpeed.
    if (jumpRequest) {
        verticalSpeed = jumpSpeed;
        jumpRequest = false;
    }
    if (jumped && !grounded) gliding = true;
    if (gliding) {
        gravity = kGlideGravity;
        if (Playing(clip::clipFormChange)) forms.Cancel(*this);
    }
    // Uses the ground state of the previous step. Jump clears grounded itself, so the clip it has
    // just started is not stopped here.
    if (grounded) {
        gliding = jumped = false;
        figure->Stop(clip::clipJump);
    }
    if (!gliding) gravity = kGravity;
    if (frozen) return;
    Translate(kUp * (verticalSpeed * Time::Delta()));
    // Anything up to 0.01 above the ground counts as landed and is snapped down, so she cannot
    // hover within the tolerance.
    grounded = Position().y <= groundY + kLanding;
    if (grounded) {
        verticalSpeed = 0;
        SetPosition(Position().WithY(groundY));
    }
}

// The later cases override the earlier ones: a throw beats the recoil, and in the air steering
// beats the recoil unless she is being thrown. While clipMoveLock plays on the ground, step is not
// worked out again and the last one repeats.
void PartnerControllerD::Move() {
    if (!Playing(clip::clipMoveLock)) step = GroundStep();
    // A clip drives the recoil through the carrier's x scale; the depth keeps the last steering, slowed once more.
    if (recoiling) step = Vector3{recoilCarrier->LocalScale().x * Side(), step.y, step.z} * Time::Delta();
    // The throw runs at one unit a second. From x 0.3 to the edge at about -0.38 it takes roughly
    // 0.68 seconds.
    if (pushed) step = Vector3{-kPushSpeed, step.y, step.z} * Time::Delta();
    if (!grounded && !pushed) step = GroundStep();
    Translate(step);
}

// A face of zero means that steering asks for no turn; passing it on would scale the model to
// nothing. Speed applies to x and z but not to y.
Vector3 PartnerControllerD::GroundStep() {
    float face = 0;
    const Vector3 direction = steering.Direction(*Object(), face);
    if (face != 0) Face(face);
    return Vector3{direction.x * speed, direction.y, direction.z * speed} * Time::Delta();
}

// Refused in the air, in a recoil and during a throw. It only files a request; MotionStep turns
// that into vertical speed and starts the glide.
void PartnerControllerD::Jump() {
    if (!grounded || verticalSpeed != 0 || recoiling || pushed) return;
    figure->Play(clip::clipJump);
    AudioController::Play(sound::sfxJump);
    if (const auto dust = SpawnFor(0.56f, pool::StagePool, prefab::DustPuffPrefab, Position() + kUp * 0.084f))
        dust->SetScaleX(FacesRight() ? 1 : -1);
    grounded = false;
    jumpRequest = jumped = true;
    // The launch speed that would reach kJumpHeight under the current gravity: at 10 it is the
    // root of 2.5, about 1.58. The glide then lowers gravity to 4.5, so the real peak is nearer
    // 0.28.
    jumpSpeed = std::sqrt(2 * kJumpHeight * gravity);
}

// Ends a glide, so normal gravity returns and a hit in the air drops her faster. Health may fall
// below zero, 10 less 15 giving -5, after which further hits take nothing more.
void PartnerControllerD::TakeHit(int amount) {
    jumped = gliding = false;
    AudioController::PlayWithVolume(sound::sfxHurt, 0.6f);
    if (health->health > 0) {
        health->health -= amount;
        if (amount > 0) unhurt = false;
    }
    if (health->health >= 1) {
        if (grounded) HurtFront(static_cast<float>(amount));
        if (!grounded) Face(1);
    } else {
        // Only the edge brings her down.
        Face(1);
    }
}

// The HurtBack handler does the same with the last argument of Flinch reversed.
void PartnerControllerD::HurtFront(float amount) {
    ShowPlayerDamage(*Object(), *model, amount);
    Flinch(*figure, *model, false);
}

// The blow goes to whoever stands for the player; in her stages that is she, and her `TakeHit` takes it.
void PartnerControllerD::ShowDamage(int amount) {
    // A crash mended: a report in her first half second, before she has found the player, goes to nobody.
    if (playerObject) playerObject->Send(msg::HazardDamageMessage, amount);
    Send(msg::DamageNoticeMessage);
    const Quaternion tilt = model->Rotation();
    SpawnPool& pool = Pool(pool::StagePool);
    // The offset is turned by the model's rotation, so the number stays above her along her own
    // tilt.
    const Ref<GameObject> number =
        pool.SpawnUnder(prefab::HazardNumberPrefab, Position() + tilt * Vector3{0, 0.22f, -0.01f}, tilt, numberParent);
    pool.DespawnAfter(number, 0.7f);
    number->Get<TextMesh>()->SetText(Concat(amount));
}

// Costs health at the left edge and ends the throw. With health left it rearms the edge after a
// short wait; otherwise it plays out the fall and reports it to the stage.
Routine PartnerControllerD::EdgeHitRoutine() {
    if (pushImmune) co_return;
    // The cast drops the fraction, so the cost can round up: with a maximum of 90 the share is
    // 4.5, and 50 becomes 45.
    health->health =
        static_cast<int>(static_cast<float>(health->health) - kEdgeHitShare * static_cast<float>(health->maxHealth));
    unhurt = false;
    health->Refresh();
    AudioController::Play(sound::sfxPush);
    // Clearing pushed stops the slide to the left, and clearing edgeArmed keeps Update from
    // hitting her again on the next pass.
    edgeArmed = pushed = false;
    cameraController->PlayCameraMove(1);
    Spark(Position() + kSparkOffset);
    figure->Play(clip::clipHurt);
    SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHitFlashPoint);
    if (health->health > 0) {
        co_yield Seconds{kEdgeRearm};
        edgeArmed = true;
        co_return;
    }
    // edgeArmed stays false on this path, so Update starts no further edge hit or throw while she
    // goes down.
    RestartRoutine(msg::HitStopRoutine);
    co_yield Seconds{figure->Length(clip::clipHurt)};
    PushBack();
    stageState->Send(msg::PlayerCharacterDownMessage);
}

// The throw lasts until an edge hit clears pushed, because nothing here sets a time for it.
void PartnerControllerD::PushBack() {
    if (pushImmune) return;
    pushed = true;
    // Matters in the air alone, where she starts to fall at once; on the ground MotionStep zeroes
    // it.
    verticalSpeed = -1;
    SpawnPool& pool = Pool(pool::StagePool);
    // Spawned under her so that the spark travels with the throw, unlike the one Spark leaves at
    // the edge.
    pool.DespawnAfter(pool.SpawnUnder(prefab::HeroHitFxPrefab, Position() + kSparkOffset, {}, Object()), kHitRaysTime);
    figure->Play(clip::clipPushed);
    AudioController::Play(sound::sfxPush);
}

void PartnerControllerD::SpawnClipEffect(PrefabName effect, Vector3 offsetFacingRight, bool mirrored,
                                         float seconds) const {
    SpawnHookEffect(*Object(), model->LocalScale().x, effect, offsetFacingRight, mirrored, seconds);
}

bool PartnerControllerD::Playing(ClipName clip) const { return figure->IsPlaying(clip); }

bool PartnerControllerD::FacesRight() const { return model->LocalScale().x > 0; }

// The sign of the model's x scale is the one record of her facing; FacesRight and Side read it
// back, so side must be 1 or -1.
void PartnerControllerD::Face(float side) const { model->SetScaleX(kModelScale * side); }

void RegisterPartnerD(ScriptRegistry& registry) { registry.Add<PartnerControllerD>(); }

}  // namespace cinder
