/*
 * Switches the backdrop, the pace of time and the camera's speed together, and works the fader
 * that dims the screen. `on` is the wish and `shown` what `Follow` last carried out, so `Open` and
 * `Close` take effect only if the owner keeps calling `Follow`. `SetUp` finds the fader and the
 * backdrop that the other methods use, and so comes first.
 */
#include "game/hero/controller/slow_motion_screen.h"

#include "game/names/hero.h"
#include "game/names/hud.h"
#include "game/stage/camera_controller.h"
#include "game/widgets/sprite_fader.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

// The camera follows much faster while time is slowed, to keep up despite the small time steps.
constexpr float kFollowSpeed = 5, kInstantFollowSpeed = 200;
constexpr float kRestingFadeSpeed = 4;

/// Whoever set up first has hidden it.
Ref<GameObject> FindOverlay() {
    for (GameObject* object : AllObjects())
        if (object->GetTag() == tag::SlowMotionOverlayTag) return object;
    return Require(tag::SlowMotionOverlayTag);
}

}  // namespace

void SlowMotionScreen::Find() { overlay = FindOverlay(); }

void SlowMotionScreen::SetUp() {
    fader = Require(tag::ScreenFlashTag)->Get<SpriteFader>();
    if (!overlay) Find();
    // The clip's speed is shared state: `ShowStill` sets it to 1 and `Hold` to 0, and the last one
    // set applies.
    overlay->Get<Animation>()->State(clip::SlowMotionOverlayClip).speed = 10;
    overlay->SetActiveRecursively(false);
}

// Doesn't touch `on` or `shown`, so `Follow` won't end a look begun by a direct call; the caller
// has to use `Leave`.
void SlowMotionScreen::Enter(float timeScale, CameraController& camera) const {
    overlay->SetActiveRecursively(true);
    overlay->Get<Animation>()->Play(clip::SlowMotionOverlayClip);
    Time::SetScale(timeScale);
    camera.followSpeed = kInstantFollowSpeed;
}

void SlowMotionScreen::Leave(CameraController& camera) const {
    overlay->SetActiveRecursively(false);
    // A halt in the step the pause opens would set the game going under the pause, whose quit then never fades out
    // (a plainly wrong result).
    if (Time::Scale() != 0) Time::SetScale(1);
    camera.followSpeed = kFollowSpeed;
}

void SlowMotionScreen::Follow(CameraController& camera) {
    // While time is stopped `shown` keeps its old value, so the change is made up for on the first
    // call after time resumes.
    if (on == shown || Time::Scale() == 0) return;
    shown = on;
    if (on)
        Enter(kTimeScale, camera);
    else
        Leave(camera);
}

void SlowMotionScreen::Cancel(CameraController& camera) {
    // Both are cleared, or the next `Follow` would see a difference and act on it.
    on = shown = false;
    Leave(camera);
}

void SlowMotionScreen::Dim(float fadeSpeed) const {
    fader->fadeSpeed = fadeSpeed;
    fader->FadeIn();
}

// Without `rests`, the speed given to `Dim` stays in force until `Rest` is called.
void SlowMotionScreen::Undim(bool rests) const {
    fader->Hide();
    if (rests) Rest();
}

void SlowMotionScreen::Rest() const { fader->fadeSpeed = kRestingFadeSpeed; }

// The window passes in slowed time: 0.15 at the scale of 0.15 is about one real second.
Routine SlowMotionScreen::HitStop(Ref<Script> owner, Ref<CameraController> camera, float window, SoundId into,
                                  SoundId outOf) {
    co_yield Open(camera, into);
    co_yield Seconds{window};
    if (outOf) AudioController::Play(outOf);
    co_yield Seconds{0.02f};
    Close(*owner, *camera);
}

Routine SlowMotionScreen::Open(Ref<CameraController> camera, SoundId into) {
    AudioController::Play(into);
    Dim();
    // Lets the flash begin at the normal pace before the look is asked for.
    co_yield Seconds{0.05f};
    on = true;
    camera->PlayEffectClipA();
}

void SlowMotionScreen::Close(Script& owner, CameraController& camera) {
    on = false;
    Undim();
    owner.StartRoutine(camera.PulseRoutine());
}

void SlowMotionScreen::ShowStill() const {
    constexpr float kCover = 2.85f;
    Animation& animation = *overlay->Get<Animation>();
    animation.State(clip::SlowMotionOverlayClip).speed = 1;
    overlay->SetActiveRecursively(true);
    animation.Play(clip::SlowMotionOverlayClip);
    overlay->SetLocalScale(kOne * kCover);
}

// Freezes the clip where it is; the backdrop stays visible.
void SlowMotionScreen::Hold() const { overlay->Get<Animation>()->State(clip::SlowMotionOverlayClip).speed = 0; }

}  // namespace cinder
