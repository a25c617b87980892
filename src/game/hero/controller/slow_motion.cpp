#include "game/hero/controller/hero_parts.h"
#include "game/input/directional_joystick.h"
#include "game/widgets/sprite_fader.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

constexpr float kFlashTimeScale = 0.15f;
constexpr float kFollowSpeed = 5, kInstantFollowSpeed = 200;
constexpr float kRestingFadeSpeed = 4;

}  // namespace

void SlowMotion::Describe(PartType<SlowMotion> type) {
    type.On(msg::SpecialFollowSequenceB, [](SlowMotion& self) { return self.Flash(0.11f, false); });
    type.On(msg::SpecialFollowSequenceA, [](SlowMotion& self) {
        self.parts.specials.EndPowerUp();
        return self.Flash(0.18f, true);
    });
    type.On(msg::DeathSequence, &SlowMotion::DeathFlash);
    type.On(msg::SlowMotionRoutine, &SlowMotion::HitStop);
}

void SlowMotion::SetUp() {
    fader = Require(tag::ScreenFlashTag)->Get<SpriteFader>();
    overlay = Require(tag::SlowMotionOverlayTag);
    overlay->Get<Animation>()->State(clip::SlowMotionOverlayClip).speed = 10;
    overlay->SetActiveRecursively(false);
}

void SlowMotion::Update() {
    // A pause or a pop-up keeps time stopped.
    if (slowMotionOn == slowMotionShown || Time::Scale() == 0) return;
    slowMotionShown = slowMotionOn;
    if (slowMotionOn)
        Enter(kFlashTimeScale);
    else
        Leave();
}

void SlowMotion::Enter(float timeScale) {
    overlay->SetActiveRecursively(true);
    overlay->Get<Animation>()->Play(clip::SlowMotionOverlayClip);
    Time::SetScale(timeScale);
    View().followSpeed = kInstantFollowSpeed;
}

void SlowMotion::Leave() {
    overlay->SetActiveRecursively(false);
    Time::SetScale(1);
    View().followSpeed = kFollowSpeed;
}

void SlowMotion::Dim(float fadeSpeed) {
    fader->fadeSpeed = fadeSpeed;
    fader->FadeIn();
    TellStage(msg::SpecialBeginMessage);
}

void SlowMotion::Undim() {
    fader->Hide();
    fader->fadeSpeed = kRestingFadeSpeed;
    TellStage(msg::SpecialEndMessage);
}

void SlowMotion::CancelFlash() {
    hero.StopRoutine(msg::SpecialFollowSequenceA);
    hero.StopRoutine(msg::SpecialFollowSequenceB);
    slowMotionOn = slowMotionShown = false;
    Leave();
}

void SlowMotion::Halt() {
    CancelFlash();
    Undim();
}

void SlowMotion::TryFlash() {
    if (!hero.actionGate) return;
    hero.RestartRoutine(msg::SpecialFollowSequenceB);
    hero.StartRoutine(ShutGate());
}

Routine SlowMotion::ShutGate() {
    hero.CloseActionGate();
    co_yield Seconds{0.2f};
    hero.OpenActionGate();
}

Routine SlowMotion::Flash(float seconds, bool undimsSpecial) {
    AudioController::Play(sound::HeroSoundFlashA);
    Dim();
    co_yield Seconds{0.05f};
    slowMotionOn = true;
    View().PlayEffectClipA();
    co_yield Seconds{seconds};
    AudioController::Play(sound::HeroSoundFlashB);
    co_yield Seconds{0.02f};
    slowMotionOn = false;
    if (undimsSpecial || !hero.specialActive) Undim();
    hero.StartRoutine(View().PulseRoutine());
}

Routine SlowMotion::DeathFlash() {
    hero.joystick->Disable();
    parts.specials.EndPowerUp();
    co_yield Flash(0.12f, true);
    co_yield Seconds{1.4f};
    TellStage(msg::FlashDoneMessage);
}

Routine SlowMotion::HitStop() {
    constexpr float kTimeScale = 0.01f, kRealSeconds = 0.05f;
    Time::SetScale(kTimeScale);
    co_yield Seconds{kTimeScale * kRealSeconds};
    Time::SetScale(1);
}

}  // namespace cinder
