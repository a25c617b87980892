/*
 * Moves the stage camera after the hero or another target, and runs its zoom, shakes, flash and
 * effects. Each late update eases the position toward a limited goal, fades the flash and eases
 * the zoom; the other methods mostly set the speeds, targets and sizes that those steps read, or
 * play clips. Three animations are kept apart: one for the shake rig, one for the main camera and
 * one for the interface. Awake finds these objects, and Start has to follow before the camera can
 * move, since it finds the target and the hero.
 */
#include "game/stage/camera_controller.h"

#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_interfaces.h"
#include "game/stage/stage_state.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

// Following before the hero has moved would leave the camera a frame behind.
constexpr int kAfterTheHero = 100;

constexpr float kLowestGoal = 21.19821f, kHighestGoal = 100;
constexpr float kHeightRate = 0.6f, kZoomRate = 0.5f;  // shares of the follow speed
constexpr float kLookAheadRate = 2.5f;
constexpr float kLimitSlackPerZoom = 0.015f;
/// How much further than its limits the camera may go besides, so that a hero against a wall shows whole: a tablet
/// shows less than a wide phone but has the same walls, a notched screen's limits keep further in than its view
/// needs, and some 3:2 walls stand further out than the 3:2 view allows for.
constexpr PerDevice<float> kExtraReach{0.02f, 0, 0.02f, 0.03f};
constexpr float kSlowFollowSpeed = 1.5f, kUsualFollowSpeed = 5;
constexpr float kAltApproachSpeed = 4, kAltFollowSpeed = 15, kAltApproachTime = 1;

// Above the floor the zoom slows by 2 a second: a push of 4 is spent after two seconds and about 4
// units, unless the maximum is met first.
constexpr float kZoomDrag = 2, kZoomReturnVelocity = -0.1f;
constexpr float kWideZoomMax = 12, kNarrowScreenZoomMax = 9;

// Held for a second and then faded by 0.1 a second, the flash is gone after about 2.4 seconds.
constexpr float kFlashStrength = 0.14f, kFlashHold = 1, kFlashFadeRate = 0.1f;
constexpr float kFastShake = 4, kSlowShake = 2, kFastShakeChance = 0.2f, kStrongShake = 10;
constexpr float kEffectSpeed = 2.5f, kSlowEffectSpeed = 0.1f, kPulseTime = 0.15f;
constexpr Vector3 kEffectOffset{0.015843f, -3.29869f, 4.70534f};
constexpr float kEffectRoll = 15;

struct ShakeSetup {
    ClipName clip;
    float speed;
    int layer;
};
// These clips replace one another: PlayShake and StrongShake stop all of them first, while clips
// not listed here are left running.
constexpr ShakeSetup kShakes[] = {{clip::CameraShakeA, kFastShake, 1},     {clip::CameraShakeB, kFastShake, 1},
                                  {clip::CameraShakeC, kFastShake, 1},     {clip::CameraShakeD, kFastShake, 1},
                                  {clip::CameraShakeSmall, kFastShake, 2}, {clip::CameraShakeStrong, kStrongShake, 3}};
constexpr ClipName kEffects[] = {clip::CameraEffectA, clip::CameraEffectB, clip::CameraPulse, clip::CameraEffectC,
                                 clip::CameraEffectD};

ClipName MoveClip(int number) { return clip::CameraMove.Numbered(number, 2); }

void SetUp(Animation& animation, const ShakeSetup& setup) {
    ClipState& state = animation.State(setup.clip);
    state.speed = setup.speed;
    state.layer = setup.layer;
}

}  // namespace

void CameraController::Describe(ScriptType<CameraController>& type) {
    type.Order(kAfterTheHero);
    type.Field("follow", &CameraController::follow);
    type.Field("followSpeed", &CameraController::followSpeed);
    type.Field("offset", &CameraController::offset);
    type.Field("leftLimit", &CameraController::leftLimit);
    type.Field("rightLimit", &CameraController::rightLimit);
    type.Field("lookAheadOn", &CameraController::lookAheadOn);
    type.Field("useAltTarget", &CameraController::useAltTarget);
    type.Field("useGroundHeight", &CameraController::useGroundHeight);
    type.Field("shakeBlocked", &CameraController::shakeBlocked);
    type.Field("flashEffect", &CameraController::flashEffect);
    type.On(msg::Awake, &CameraController::Awake);
    type.On(msg::Start, &CameraController::Start);
    type.On(msg::LateUpdate, &CameraController::LateFollow);

    // For cut-scenes and exit zones.
    type.On(msg::CameraFollowOn, [](CameraController& self) { self.follow = true; });
    for (Message stop : {msg::CameraFollowOff, msg::ExitZoneCameraMessage})
        type.On(stop, [](CameraController& self) { self.follow = false; });
    type.On(msg::CameraShake, &CameraController::Shake);
    type.On(msg::PlayUiClipA, &CameraController::PlayUiClipA);
    type.On(msg::PlayUiClipB, &CameraController::PlayUiClipB);
    type.On(msg::PlayCameraMove, &CameraController::PlayCameraMove);
    // Needs useAltTarget, as Awake looks for the other target only then.
    for (Message cue : {msg::CameraCueMessageA, msg::CameraCueMessageD})
        type.On(cue, &CameraController::AltTargetRoutine);
    type.On(msg::CameraCueMessageB, [](CameraController& self) { self.clampToLimits = false; });
    type.On(msg::CameraCueMessageC, [](CameraController& self) { self.lookAheadOn = false; });
}

Ref<CameraController> CameraController::Find() { return Require(tag::CameraTag)->Get<CameraController>(); }

void CameraController::Awake() {
    if (useAltTarget) altTarget = Require(tag::AltTargetTag);
    shakeAnimation = Require(tag::ShakeRigTag)->Get<Animation>();
    cameraTransform = Require(tag::MainCameraTag);
    cameraAnimation = cameraTransform->Get<Animation>();
    uiAnimation = Require(tag::UiAnimationTag)->Get<Animation>();
}

void CameraController::Start() {
    target = Require(tag::PlayerTag);
    clampToLimits = true;
    hero = target->Get<StageHero>();
    stageState = StageState::Find();
    // Without a value for the device class, extraReach keeps the one it has.
    if (const float* reach = kExtraReach.Find(stageState->deviceClass)) extraReach = *reach;
    RequirePrefab(pool::StagePool, prefab::CameraEffectPrefab);
    for (const ShakeSetup& shake : kShakes) SetUp(*shakeAnimation, shake);
    SetUp(*shakeAnimation, {MoveClip(1), 3, 2});
    cameraAnimation->State(clip::CameraEffectA).speed = kEffectSpeed;
    cameraAnimation->State(clip::CameraPulse).speed = 1;
    cameraAnimation->State(clip::CameraEffectB).speed = kEffectSpeed;
}

void CameraController::LateFollow() {
    // Turning the follow off holds the position only; flash and zoom go on.
    if (follow) Follow();
    FadeFlash();
    Zoom();
}

void CameraController::Follow() {
    if (lookAheadOn)
        UpdateLookAhead();
    else
        offset.x = 0;

    Vector3 goal = target->Position();
    // The ground height is the hero's even while the target is another object.
    if (useGroundHeight) goal.y = hero->GroundHeight();
    goal += offset;
    if (clampToLimits) {
        // A camera further along z gets wider limits: at z = 4 with a reach of 0.02 the slack is
        // 0.06 + 0.02 = 0.08 on each side.
        const float slack = kLimitSlackPerZoom * cameraTransform->LocalPosition().z + extraReach;
        goal.x = Clamp(goal.x, leftLimit.x - slack, rightLimit.x + slack);
        // The limits are flat points whose y holds a depth, and depth gets no slack.
        goal.z = Clamp(goal.z, leftLimit.y, rightLimit.y);
    }
    // Applies even with the limits switched off.
    goal.y = Clamp(goal.y, kLowestGoal, kHighestGoal);

    // At speed 5 and a frame of 0.02 seconds the share is 0.1, and 0.06 for the height, which
    // therefore lags behind.
    const float share = Time::Delta() * followSpeed;
    const Vector3 now = Position();
    SetPosition(Lerp(now, goal, share).WithY(Lerp(now.y, goal.y, share * kHeightRate)));
}

void CameraController::UpdateLookAhead() {
    // In slow motion or a pause the look-ahead stays where it was.
    if (Time::Scale() != 1) return;
    const float facing = hero->Model()->LocalScale().x;
    // Only the sign counts; a scale of 0 has no direction and keeps the old offset.
    if (facing != 0) offset.x = Lerp(offset.x, Sign(facing) * lookAhead, Time::Delta() * kLookAheadRate);
}

void CameraController::FadeFlash() {
    if (!flashFading) return;
    flashEffect->color.a -= kFlashFadeRate * Time::Delta();
    if (flashEffect->color.a > 0) return;
    flashFading = false;
    flashEffect->SetEnabled(false);
}

void CameraController::Zoom() {
    zoomSize += zoomVelocity * Time::Delta();
    // At or below the floor the size is pinned and the drag stops, so the downward speed does not
    // keep growing while the zoom rests.
    if (zoomSize > kZoomFloor)
        zoomVelocity -= kZoomDrag * Time::Delta();
    else
        zoomSize = kZoomFloor;
    if (zoomSize >= zoomMax) {
        zoomSize = zoomMax;
        // Replaces the push that is left, so that the size turns back at once instead of sticking
        // to the maximum.
        zoomVelocity = kZoomReturnVelocity;
    }
    const float applied = cameraTransform->LocalPosition().z;
    // The size is only a goal; the camera eases to it at half the follow speed.
    cameraTransform->SetLocalZ(Lerp(applied, zoomSize, Time::Delta() * followSpeed * kZoomRate));
}

void CameraController::AdaptFollowSpeed() {
    // A call before Start has found the hero changes nothing.
    if (hero) followSpeed = hero->WantsSlowCamera() ? kSlowFollowSpeed : kUsualFollowSpeed;
}

void CameraController::FollowAltTarget() {
    target = altTarget;
    followSpeed = kAltFollowSpeed;
}

Routine CameraController::AltTargetRoutine() {
    target = altTarget;
    followSpeed = kAltApproachSpeed;
    // The slower first second keeps the way across from being a jump, as it would nearly be at 15.
    co_yield Seconds{kAltApproachTime};
    followSpeed = kAltFollowSpeed;
}

void CameraController::WidenZoomMax() {
    zoomMax = stageState->deviceClass == DeviceClass::Phone3x2 ? kNarrowScreenZoomMax : kWideZoomMax;
}

void CameraController::Shake() {
    if (MayShake()) PlayShake(clip::CameraShakeSmall);
}

void CameraController::ShakeClipA() { ShakeAtRandomSpeed(clip::CameraShakeA); }

void CameraController::ShakeClipB() { ShakeAtRandomSpeed(clip::CameraShakeB); }

void CameraController::ShakeClipC() {
    if (!MayShake()) return;
    shakeAnimation->State(clip::CameraShakeC).speed = kFastShake;
    PlayShake(clip::CameraShakeC);
}

void CameraController::ShakeClipD() { ShakeAtRandomSpeed(clip::CameraShakeD); }

// Asks neither shakeBlocked nor MayShake, so this clip breaks in even on a strong shake. It is not
// in kShakes, so a later PlayShake does not stop it.
void CameraController::ShakeClipE() {
    shakeAnimation->StopAll();
    shakeAnimation->Play(clip::CameraShakeE);
}

void CameraController::ShakeClipF() {
    shakeAnimation->StopAll();
    shakeAnimation->Play(clip::RevealCameraClip);
}

void CameraController::StrongShake() {
    // MayShake is not asked, since it would refuse a strong shake while another one plays.
    if (shakeBlocked) return;
    for (const ShakeSetup& other : kShakes) shakeAnimation->Stop(other.clip);
    shakeAnimation->State(clip::CameraShakeStrong).speed = kStrongShake;
    shakeAnimation->Play(clip::CameraShakeStrong);
}

void CameraController::StopShake() {
    if (!shakeBlocked) shakeAnimation->StopAll();
}

void CameraController::PlayCameraMove(int number) {
    shakeAnimation->StopAll();
    shakeAnimation->Play(MoveClip(number));
}

bool CameraController::MayShake() const { return !shakeBlocked && !shakeAnimation->IsPlaying(clip::CameraShakeStrong); }

void CameraController::ShakeAtRandomSpeed(ClipName shake) {
    if (!MayShake()) return;
    // About one shake in five is fast.
    shakeAnimation->State(shake).speed = Random::Value() < kFastShakeChance ? kFastShake : kSlowShake;
    PlayShake(shake);
}

void CameraController::PlayShake(ClipName shake) {
    for (const ShakeSetup& other : kShakes) shakeAnimation->Stop(other.clip);
    shakeAnimation->Play(shake);
}

void CameraController::PlayEffectClipA() { PlayEffect(clip::CameraEffectA, kEffectSpeed); }

void CameraController::PlayEffectClipASlow() { PlayEffect(clip::CameraEffectA, kSlowEffectSpeed); }

void CameraController::StopEffectClipA() { cameraAnimation->Stop(clip::CameraEffectA); }

void CameraController::PlayEffectClipB() { PlayEffect(clip::CameraEffectB, kEffectSpeed); }

void CameraController::PlayEffectClipC() { PlaySwing(clip::CameraEffectC); }

void CameraController::PlayEffectClipD() { PlaySwing(clip::CameraEffectD); }

void CameraController::PlayEffect(ClipName effect, float speed) {
    // Set on each play, because the slow variant leaves its speed of 0.1 on the same clip.
    cameraAnimation->State(effect).speed = speed;
    cameraAnimation->Play(effect);
}

void CameraController::PlaySwing(ClipName swing) {
    // Unlike PlayEffect, a swing first ends whatever else in kEffects is playing.
    for (ClipName effect : kEffects) cameraAnimation->Stop(effect);
    cameraAnimation->Play(swing);
}

Routine CameraController::PulseRoutine() {
    cameraAnimation->Play(clip::CameraPulse);
    co_yield Seconds{kPulseTime};
    cameraAnimation->Stop(clip::CameraPulse);
}

Routine CameraController::FlashRoutine() {
    flashEffect->SetEnabled(true);
    flashEffect->color.a = kFlashStrength;
    co_yield Seconds{kFlashHold};
    // FadeFlash takes over from here and switches the effect off at zero.
    flashFading = true;
}

void CameraController::SpawnCameraEffect() {
    // Spawned under the camera, so that it moves along with it.
    Pool(pool::StagePool)
        .SpawnUnder(prefab::CameraEffectPrefab, cameraTransform->Position() + kEffectOffset,
                    Quaternion::Euler(kTiltDegrees, 0, kEffectRoll), cameraTransform);
}

void CameraController::PlayUiClipA() { uiAnimation->Play(clip::UiClipA); }

void CameraController::PlayUiClipB() { uiAnimation->Play(clip::UiClipB); }

}  // namespace cinder
