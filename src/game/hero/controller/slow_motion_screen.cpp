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

constexpr float kFollowSpeed = 5, kInstantFollowSpeed = 200;
constexpr float kRestingFadeSpeed = 4;

/// Whoever set up first has hidden it.
Ref<GameObject> FindOverlay() {
    for (GameObject* object : AllObjects())
        if (object->GetTag() == tag::SlowMotionOverlayTag) return object;
    return Require(tag::SlowMotionOverlayTag);
}

}  // namespace

void SlowMotionScreen::SetUp() {
    fader = Require(tag::ScreenFlashTag)->Get<SpriteFader>();
    overlay = FindOverlay();
    overlay->Get<Animation>()->State(clip::SlowMotionOverlayClip).speed = 10;
    overlay->SetActiveRecursively(false);
}

void SlowMotionScreen::Enter(float timeScale, CameraController& camera) const {
    overlay->SetActiveRecursively(true);
    overlay->Get<Animation>()->Play(clip::SlowMotionOverlayClip);
    Time::SetScale(timeScale);
    camera.followSpeed = kInstantFollowSpeed;
}

void SlowMotionScreen::Leave(CameraController& camera) const {
    overlay->SetActiveRecursively(false);
    Time::SetScale(1);
    camera.followSpeed = kFollowSpeed;
}

void SlowMotionScreen::Follow(CameraController& camera) {
    if (on == shown || Time::Scale() == 0) return;
    shown = on;
    if (on)
        Enter(kTimeScale, camera);
    else
        Leave(camera);
}

void SlowMotionScreen::Cancel(CameraController& camera) {
    on = shown = false;
    Leave(camera);
}

void SlowMotionScreen::Dim(float fadeSpeed) const {
    fader->fadeSpeed = fadeSpeed;
    fader->FadeIn();
}

void SlowMotionScreen::Undim() const {
    fader->Hide();
    fader->fadeSpeed = kRestingFadeSpeed;
}

Routine SlowMotionScreen::HitStop(Ref<Script> owner, Ref<CameraController> camera, float window, SoundId into,
                                  SoundId outOf) {
    AudioController::Play(into);
    Dim();
    co_yield Seconds{0.05f};
    on = true;
    camera->PlayEffectClipA();
    co_yield Seconds{window};
    AudioController::Play(outOf);
    co_yield Seconds{0.02f};
    on = false;
    Undim();
    owner->StartRoutine(camera->PulseRoutine());
}

}  // namespace cinder
