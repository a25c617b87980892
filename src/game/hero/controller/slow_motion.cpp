/*
 * Times the flashes and hit stops around blows, specials and death, and leaves the look itself to
 * `SlowMotionScreen`. A flash runs as a routine that only sets `screen.on`; `Update` then has the
 * screen slow time or release it. `Enter` and `Leave` act on the screen directly. `SetUp` must run
 * before any of these.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/input/directional_joystick.h"

namespace cinder {

void SlowMotion::Describe(PartType<SlowMotion> type) {
    // Registered under a message so that `CancelFlash` can stop it by that name.
    type.On(msg::SpecialFollowSequenceB, [](SlowMotion& self) { return self.Flash(0.11f, false); });
    type.On(msg::SpecialFollowSequenceA, &SlowMotion::AfterSpecial);
    type.On(msg::DeathSequence, &SlowMotion::DeathFlash);
    type.On(msg::SlowMotionRoutine, &SlowMotion::HitStop);
}

void SlowMotion::SetUp() { screen.SetUp(); }

void SlowMotion::Update() { screen.Follow(View()); }

void SlowMotion::Enter(float timeScale) { screen.Enter(timeScale, View()); }

void SlowMotion::Leave() { screen.Leave(View()); }

void SlowMotion::Dim(float fadeSpeed) {
    screen.Dim(fadeSpeed);
    TellStage(msg::SpecialBeginMessage);
}

void SlowMotion::Undim(bool restsFader) {
    screen.Undim(restsFader);
    TellStage(msg::SpecialEndMessage);
}

void SlowMotion::RestFader() { screen.Rest(); }

// The routines must be stopped first: a flash left running could switch the look on again after
// the screen was cleared.
void SlowMotion::CancelFlash() {
    hero.StopRoutine(msg::SpecialFollowSequenceA);
    hero.StopRoutine(msg::SpecialFollowSequenceB);
    screen.Cancel(View());
}

void SlowMotion::Halt() {
    CancelFlash();
    Undim();
}

// A flash shuts the action gate for 0.2 seconds, so blows that follow at once don't restart it.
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
    screen.on = true;
    View().PlayEffectClipA();
    // Counted in slowed time: at the screen's scale of 0.15, a wait of 0.11 lasts about 0.73 real
    // seconds.
    co_yield Seconds{seconds};
    AudioController::Play(sound::HeroSoundFlashB);
    co_yield Seconds{0.02f};
    screen.on = false;
    // A flash in the middle of a special leaves the special's own dimming in place.
    if (undimsSpecial || !hero.specialActive) Undim();
    hero.StartRoutine(View().PulseRoutine());
}

Routine SlowMotion::AfterSpecial() {
    hero.StopRoutine(msg::SpecialLoopSequence);
    // Its slowed world would stretch the close of the special that started it: it waits for the hero to go free.
    while (parts.specials.IsClosing()) co_yield kNextFrame;
    co_yield Flash(0.18f, true);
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
    // The wait is scaled as well: 0.01 * 0.05 = 0.0005 game seconds pass in about 0.05 real ones.
    co_yield Seconds{kTimeScale * kRealSeconds};
    Time::SetScale(1);
}

}  // namespace cinder
