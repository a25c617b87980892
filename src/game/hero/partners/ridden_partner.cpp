/*
 * Runs what the hero's rideable machines share, while a derived machine decides when to act and
 * how a blow costs the hero. FindFigure, FindCrew and Place prepare the model, steering, hero and
 * shadow that the later steps use without checking. BeginLink and EndLink switch the linked state,
 * and Drive moves nothing without it. In a step, Steer picks the speed and Drive then applies it
 * and brings the hero along. The sign of the model's x scale is the one record of facing, shared
 * by movement, sweeps and offsets.
 */
#include "game/hero/partners/ridden_partner.h"

#include "game/combat/effects.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero_cues.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kModelScale = 0.000897f;
constexpr float kLungeFactor = 0.8f;
constexpr Vector3 kShadowOffset{-0.004f, 0, 0.008f};

constexpr float kDeadZone = PartnerSteering::kDeadZone;
bool Pushed(float axis) { return PartnerSteering::Pushed(axis); }

}  // namespace

void RiddenPartner::Describe(ScriptType<RiddenPartner>& type) {
    using Self = RiddenPartner;
    type.Field("walkSpeed", &Self::walkSpeed);
    type.Field("diagonalSpeed", &Self::diagonalSpeed);
    type.Field("sweepRadius", &Self::sweepRadius);
    type.Field("sweepDistance", &Self::sweepDistance);
    type.Field("sweepMask", &Self::sweepMask);
    type.Field("lungeMarker", &Self::lungeMarker);
    type.On(msg::Awake, [](Self& self) {
        self.FindPad();
        self.FindFigure();
    });

    type.On(msg::PartnerStrengthMessage, [](Self& self, int strength) { self.attackPower = strength; });
    for (Message right : {msg::HitSideAMessage, msg::FaceRightMessage})
        type.On(right, [](Self& self) { self.Face(1); });
    for (Message left : {msg::HitSideBMessage, msg::FaceLeftMessage}) type.On(left, [](Self& self) { self.Face(-1); });

    for (Message blow : {msg::HeroDamageMessageA, msg::HeroDamageMessageC, msg::HeroDamageMessageE})
        type.On(blow, [](Self& self, int damage) { return self.HurtRoutine(damage, false); });
    // This group differs from the one above in the flag alone: these blows count as coming from
    // the left, which sets the side of a later ejection.
    for (Message blow : {msg::HeroDamageMessageB, msg::HeroDamageMessageD, msg::HeroDamageMessageF})
        type.On(blow, [](Self& self, int damage) { return self.HurtRoutine(damage, true); });
    // Two blasts, as the hero has; the rider is thrown to the side the last blow set.
    for (Message blast : {msg::HeroDamageMessageI, msg::HeroDamageMessageH})
        type.On(blast, [](Self& self, int damage) { self.hero->EjectFromPartner(damage); });
    type.On(msg::ShowDamageNumber, &Self::ShowDamageNumber);

    PartnerSteering::DescribeWalks(type);
    type.On(msg::ExitWalkMessage, [](Self& self) {
        self.steering.walkRight = true;
        self.Face(1);
    });
}

// Time counts while active, and a pause keeps what has gathered. Firing drops any excess: with an
// interval of 0.1 and steps of 0.04, the third call fires at 0.12 and the count restarts at 0. One
// call fires once at most, however long the step.
bool RiddenPartner::Ticker::Fires(float interval) {
    if (!active) return false;
    timer += Time::Delta();
    if (timer < interval) return false;
    timer = 0;
    return true;
}

void RiddenPartner::FindPad() {
    const auto button = [](Tag tag) { return Require(tag)->Get<HeroButton>(); };
    // Users pick buttons by index, so this order must stay: the jump button is at 2.
    buttons = {button(tag::ActionButtonTagA), button(tag::ActionButtonTagB), button(tag::JumpButtonTag),
               button(tag::ActionButtonTagC)};
}

void RiddenPartner::FindFigure(bool required) {
    model = FindChild(object::ModelChild);
    if (model || required) figure = model->Get<BoneAnimation>();
}

void RiddenPartner::FindCrew() {
    for (PrefabName effect :
         {prefab::ShadowPrefab, prefab::RunDustPrefab, prefab::HeroDamageNumberPrefab, prefab::HeroHitFxPrefab})
        RequirePrefab(pool::StagePool, effect);
    RequirePrefab(pool::EffectPool, prefab::VacantMarkerPrefab);
    steering.SetUp();
    hero = Require(tag::PlayerTag)->Get<HeroController>();
    cameraController = CameraController::Find();
}

// Needs the model to be found already, since the marker is placed on the side the machine faces.
void RiddenPartner::Place() {
    shadow = Pool(pool::StagePool).Spawn(prefab::ShadowPrefab, Position() + kShadowOffset, kLyingFlat);
    shadow->SetLocalScale(build.shadowScale);
    ShowVacantMarker();
}

void RiddenPartner::BeginLink() {
    linked = true;
    SetLayer(layer::kHero);
    if (vacantMarker) Pool(pool::EffectPool).Despawn(vacantMarker);
    // Clearing the reference lets the next EndLink spawn a new marker, and keeps a repeated
    // BeginLink from despawning the old one twice.
    vacantMarker = {};
}

void RiddenPartner::EndLink() {
    linked = false;
    SetLayer(layer::kLinkedHero);
    ShowVacantMarker();
}

void RiddenPartner::ShowVacantMarker() {
    if (!vacantMarker)
        vacantMarker = Pool(pool::EffectPool).Spawn(prefab::VacantMarkerPrefab, Ahead(build.markerOffset));
}

void RiddenPartner::FollowWithShadow() const {
    // The shadow keeps its own height, so it stays down when the machine rises.
    shadow->SetPosition({Position().x + kShadowOffset.x, shadow->Position().y, Position().z + build.shadowDepth});
}

bool RiddenPartner::Playing(ClipName clip) const { return figure->IsPlaying(clip); }

void RiddenPartner::StopClips(ClipList clips) const {
    for (ClipName clip : clips) figure->Stop(clip);
}

// The side must be 1 or -1: it sets the sign that Side reads, and 0 would flatten the model and
// read as left.
void RiddenPartner::Face(float side) const { model->SetScaleX(kModelScale * side); }

void RiddenPartner::FaceByInput() {
    const float stick = steering.joystick->dirX;
    // The stick first, then the keys. Testing each against the facing in turn, as the hero's own turn does, would
    // flip the figure every frame while they point apart (a plainly wrong look), so a pushed stick decides alone.
    const float way = Pushed(stick) ? stick : steering.KeyInput().x;
    if (way > kDeadZone)
        Face(1);
    else if (way < -kDeadZone)
        Face(-1);
}

// Right wins when the inputs disagree: with the stick left and the keys right this faces right,
// where FaceByInput would follow the stick. With neither pushed, the facing stays.
void RiddenPartner::FaceAtAttack() {
    const float stick = steering.joystick->dirX, keys = steering.KeyInput().x;
    if (stick > kDeadZone || keys > kDeadZone)
        Face(1);
    else if (stick < -kDeadZone || keys < -kDeadZone)
        Face(-1);
}

// Must come before Drive in a step, because the speed is 0 until it is first chosen here. Scripted
// walks count as moving, so the ride clip plays with no input at all. While acting, the clip and
// facing are left to the attack, but the hero's idle flag is still refreshed.
void RiddenPartner::Steer(bool acting) {
    moveSpeed = PartnerSteering::Diagonal() ? diagonalSpeed : walkSpeed;
    if (!acting) {
        const Vector3 keys = steering.KeyInput();
        const DirectionalJoystick& stick = *steering.joystick;
        const bool moving = Pushed(stick.dirX) || Pushed(stick.dirY) || Pushed(keys.x) || Pushed(keys.z) ||
                            steering.walkRight || steering.walkToActive;
        figure->CrossFade(moving ? clip::clipRide : clip::clipIdle, build.locomotionFade);
        FaceByInput();
    }
    hero->idleClipPlaying = Playing(clip::clipIdle);
}

Vector3 RiddenPartner::WalkDirection() {
    // Zero stands for no order to turn, as Direction writes 1 or -1 only during a walk to a mark.
    float face = 0;
    const Vector3 direction = steering.Direction(*Object(), face);
    if (face != 0) Face(face);
    return direction;
}

void RiddenPartner::Drive(bool acting, bool lunging) {
    if (!linked) return;
    // While acting, the steering is not asked, so a walk to a mark stays pending and goes on
    // afterwards.
    Vector3 velocity = acting ? Vector3{} : WalkDirection() * moveSpeed;
    // A lunge replaces the walk entirely. A marker scale of 1 gives 0.8 units a second toward the
    // facing side.
    if (lunging) velocity = kRight * (lungeMarker->LocalScale().x * kLungeFactor * Side());
    Translate(velocity * Time::Delta());
    // The hero keeps its own height and takes just x and z from the machine.
    hero->SetPosition(Position().WithY(hero->Position().y));
    hero->modelTransform->SetScaleX(model->LocalScale().x);
}

void RiddenPartner::RaiseDust(float shortestPause, float longestPause) {
    // The pause is drawn anew on each call, not once per puff.
    if (Elapsed(dustTimer, Random::Range(shortestPause, longestPause))) StartRoutine(RunDustRoutine(Object(), Side()));
}

// The sphere starts behind the machine, so that a target right against it still lies in the path.
// Each target gets the side message first, then its own damage roll: a range of 2 to 3 with a
// strength of 10 gives 20 to 30. Until a strength message arrives the strength is 0, and so is the
// damage.
void RiddenPartner::Sweep(const PartnerSweep& sweep, void (*extras)(Collider&, int)) {
    const float side = Side();
    const auto hits = Physics::SphereCastAll(Ahead({-sweep.backOffset, 0.08f, 0.005f}), sweepRadius * sweep.radius,
                                             kRight * side, sweepDistance * sweep.distance, sweepMask);
    for (const RaycastHit& hit : hits) {
        Collider& target = *hit.collider;
        // Runs once per sweep however many are struck, and not at all on a miss.
        if (&hit == &hits.front()) OnFirstHit(target);
        // A machine facing left sends the message that turns a RiddenPartner right, toward the
        // striker.
        target.Send(side < 0 ? msg::HitSideAMessage : msg::HitSideBMessage);
        target.Send(sweep.damageKind,
                    Random::Range(sweep.leastDamage, sweep.mostDamage) * static_cast<float>(attackPower));
        if (extras) extras(target, attackPower);
        if (target.Layer() != layer::kProp && target.Layer() != layer::kDefeated) hero->TryGainExperience();
    }
}

void RiddenPartner::ShakeForHit() const {
    RandomCameraShake(*cameraController);
    cameraController->KickZoom15();
}

// A blow during the mount clip is dropped whole, without flash or damage. Otherwise the flash and
// the ejection side come at once and the damage a frame later, so the side is already set when
// HurtHero runs.
Routine RiddenPartner::HurtRoutine(int damage, bool fromLeft) {
    if (Playing(clip::clipMount)) co_return;
    HurtFlash();
    hero->SetEjectFacingLeft(fromLeft);
    co_yield kNextFrame;
    HurtHero(damage);
}

void RiddenPartner::ShowDamageNumber(float amount) const { ShowPlayerDamage(*Object(), *model, amount); }

}  // namespace cinder
