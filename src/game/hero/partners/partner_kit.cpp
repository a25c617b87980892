/*
 * Holds the shared parts of a character played in the hero's place: steering, limits for a lead
 * point, changes of form, hook effects and the signs of a blow. Steering adds stick, keys and
 * scripted walks into one unit direction, and the caller supplies the speed. SetUp must run before
 * KeyInput or Direction, which read the joystick, and Find before Keep. The form routines wait and
 * then call ShowForm, which sets the bones of both looks.
 */
#include "game/hero/partners/partner_kit.h"

#include "game/combat/effects.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// Tested on x and z separately, so a walk ends inside a small square around the mark.
constexpr float kArrivalMargin = 0.01f;
constexpr float kFormChangeTime = 0.25f;

constexpr ObjectName kNormalBones[] = {object::normalFormBoneA, object::normalFormBoneB, object::normalFormBoneC};
constexpr ObjectName kAltBones[] = {object::altFormBoneA, object::altFormBoneB, object::altFormBoneC};

}  // namespace

bool PartnerSteering::Diagonal() {
    return Pushed(Input::GetAxis(key::HorizontalAxis)) && Pushed(Input::GetAxis(key::VerticalAxis));
}

void PartnerSteering::SetUp() { joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>(); }

Vector3 PartnerSteering::KeyInput() const {
    if (!joystick->stickEnabled) return {};
    return {Input::GetAxis(key::HorizontalAxis), 0, Input::GetAxis(key::VerticalAxis)};
}

// Stick input is turned by the character's rotation, while keys and scripted walks are added along
// the world axes. The distance to a mark is added at full length, so far away it outweighs the
// input and close by the input counts for more. Normalizing last keeps several pushes together
// from giving extra speed.
Vector3 PartnerSteering::Direction(const GameObject& self, float& face) {
    Vector3 direction = self.TransformDirection({joystick->dirX, 0, joystick->dirY}) + KeyInput();
    if (walkRight) direction.x += 1;
    if (walkToActive) {
        const Vector3 remaining = (walkTarget - self.Position()).WithY(0);
        direction += remaining;
        walkToActive = Abs(remaining.x) >= kArrivalMargin || Abs(remaining.z) >= kArrivalMargin;
        // With 0.5 left to go in x, the face is 1. Once both axes are inside the margin, the walk
        // is already off and the ordered facing decides instead.
        const bool left = walkToActive ? remaining.x <= 0 : faceLeftOnArrival;
        face = left ? -1 : 1;
    }
    return direction.Normalized();
}

void LeadLimits::Find() {
    wallLeft = Require(object::LeftWallMarker);
    wallRight = Require(object::RightWallMarker);
    depthFar = Require(object::BackLimitMarker);
    depthNear = Require(object::FrontLimitMarker);
}

void LeadLimits::Keep(GameObject& lead) const {
    Vector3 at = lead.Position();
    at.x = Clamp(at.x, wallLeft->Position().x, wallRight->Position().x);
    // The near marker must have the smaller z, as it is the lower bound.
    at.z = Clamp(at.z, depthNear->Position().z, depthFar->Position().z);
    lead.SetPosition(at);
}

void FollowLead(GameObject& body, const GameObject& lead) {
    constexpr float kFollowRate = 8;
    // A share of the remaining gap, not a distance: a step of 0.02 s closes 0.16 of it, so the
    // body slows as it nears the lead.
    const float follow = Time::Delta() * kFollowRate;
    const Vector3 at = body.Position(), to = lead.Position();
    body.SetPosition({Lerp(at.x, to.x, follow), at.y, Lerp(at.z, to.z, follow)});
}

Routine FormChanger::NormalFormRoutine() {
    figure->Play(clip::clipFormChange);
    co_yield Seconds{kFormChangeTime};
    ShowForm(true);
}

Routine FormChanger::AltFormRoutine() {
    figure->Play(clip::clipFormChange);
    co_yield Seconds{kFormChangeTime};
    ShowForm(false);
}

Routine FormChanger::DelayedAltForm() {
    co_yield Seconds{0.1f};
    ShowForm(false);
}

Routine FormChanger::ActionRoutine() {
    figure->Play(clip::clipActionA);
    co_yield Seconds{figure->Length(clip::clipActionA)};
    figure->Play(clip::clipActionB);
    AudioController::Play(sound::sfxAction);
}

void FormChanger::ShowForm(bool normal) const {
    for (ObjectName bone : kNormalBones) figure->SetBoneVisible(bone, normal);
    for (ObjectName bone : kAltBones) figure->SetBoneVisible(bone, !normal);
    // The look changes only on the way back.
    if (normal) figure->SwapArt(object::formMaterial, sprite::formTextureB);
}

// The owner must be the script that runs the routines under these names. They are stopped before
// the bones are set, or a waiting change to the other form would hide the normal one again.
void FormChanger::Cancel(Script& owner) const {
    owner.StopRoutine(msg::NormalFormRoutine);
    owner.StopRoutine(msg::AltFormRoutine);
    figure->Stop(clip::clipFormChange);
    ShowForm(true);
}

void SpawnHookEffect(GameObject& character, float facingScale, PrefabName effect, Vector3 offsetFacingRight,
                     bool mirrored, float seconds) {
    if (!effect || facingScale == 0) return;
    const float side = facingScale > 0 ? 1 : -1;
    SpawnPool& pool = Pool(pool::StagePool);
    // An offset of 0.2 in x becomes -0.2 for a character facing left; height and depth stay.
    const Vector3 offset = offsetFacingRight.WithX(offsetFacingRight.x * side);
    const Ref<GameObject> spawned = pool.SpawnUnder(effect, character.Position() + offset, {}, &character);
    if (mirrored) spawned->SetScaleX(side);
    pool.DespawnAfter(spawned, seconds);
}

void ShowPlayerDamage(const GameObject& character, const GameObject& model, float amount) {
    const Quaternion tilt = model.Rotation();
    const Vector3 overhead = character.Position() + tilt * Vector3{0, 0.22f, -0.01f};
    // Its return to the pool is set before its text, so a number without one does not stay out for good.
    SpawnFor(0.7f, pool::StagePool, prefab::HeroDamageNumberPrefab, overhead, tilt)
        ->Get<TextMesh>()
        ->SetText(Concat(amount));
    SpawnFor(kHitRaysTime, pool::StagePool, prefab::HeroHitFxPrefab, character.Position() + kUp * 0.1f);
}

void Flinch(BoneAnimation& figure, const GameObject& model, bool fromBehind) {
    figure.Stop(clip::clipHurtA);
    figure.Stop(clip::clipHurtB);
    const float scale = model.LocalScale().x;
    if (scale == 0) return;
    // The clip depends on the side the blow comes from: A for one from the right (facing right and
    // struck in front, or facing left and struck behind), B for one from the left.
    figure.Play((scale > 0) != fromBehind ? clip::clipHurtA : clip::clipHurtB);
}

}  // namespace cinder
