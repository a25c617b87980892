#pragma once

#include "game/hero/controller/hero_part.h"
#include "game/hero/controller/slow_motion_screen.h"

namespace cinder {

/// Slows time behind a backdrop and dims the screen: for special moves, and for the flash of a telling blow.
class SlowMotion : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<SlowMotion> type);

    void SetUp();
    /// Carries out what a flash has asked for.
    void Update();
    bool IsOn() const { return screen.on; }

    void Enter(float timeScale);
    void Leave();
    void Dim(float fadeSpeed = 7);
    /// Lifts the dimming; unless told otherwise, the fader goes back to its resting speed at once.
    void Undim(bool restsFader = true);
    void RestFader();
    /// Ends any flash, leaving the screen as dim as it is.
    void CancelFlash();
    void Halt();
    void TryFlash();

private:
    Routine Flash(float seconds, bool undimsSpecial);
    /// The flash after a special, held while the first special closes.
    Routine AfterSpecial();
    Routine DeathFlash();
    Routine ShutGate();
    Routine HitStop();

    SlowMotionScreen screen;
};

}  // namespace cinder
