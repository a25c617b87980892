/*
 * Runs the blade attacks as timed routines bound to messages. An attack goes through Open, which
 * faces the input, restarts the combo and stops the rival routines named in a mask; it then waits
 * out its wind-up and strikes through the striker. The first four combo steps share ComboStep and
 * differ only by their row in kSteps, while the launcher, heavy strike and stabs have routines of
 * their own. Some attacks hand over to another routine by starting its message.
 */
#include "game/hero/controller/hero_parts.h"

namespace cinder {

struct HeroCombos::Step {
    Message name;
    // Leaves out the step's own bit, since Open would otherwise stop the very routine that called
    // it.
    unsigned cancels;
    ClipName windUp, airWindUp;
    ClipName strike, airStrike;  ///< None: the wind-up clip holds the whole step.
    float early;                 ///< How long before the wind-up's end the strike comes.
    bool cutsLowInAir;
    ClipName stand;
};

namespace {

// The first row must stay first: ComboStep knows it by its address and treats it differently.
constexpr HeroCombos::Step kSteps[] = {
    {msg::ComboStepRoutine01, (stop::kCombo & ~stop::kStep1) | stop::kDodge, clip::ClipName02, clip::StepOneClipA,
     clip::StepOneStrikeClip, clip::StepOneClipB, 0, true, clip::StandClip},
    {msg::ComboStepRoutine02, stop::kCombo & ~stop::kStep2, clip::StepTwoClip, clip::StepTwoClipC,
     clip::StepTwoStrikeClip, clip::StepTwoClipB, 0.01f, false, clip::StandClipB},
    {msg::ComboStepRoutine03, stop::kCombo & ~stop::kStep3, clip::StepThreeClip, clip::StepThreeClip,
     clip::StepThreeStrikeClip, clip::StepThreeClipB, 0.01f, false, clip::StandClip},
    {msg::ComboStepRoutine04,
     (stop::kCombo & ~stop::kStep4) | stop::kFollowThrough,
     clip::StepFourGroundClip,
     clip::StepFourClip,
     {},
     {},
     0,
     true,
     clip::StandClip},
};
// Times for a step without a strike clip: step four cuts 0.25 s in and stands 0.3 s later, 0.55 s
// in all.
constexpr float kChopLead = 0.25f, kChopRecovery = 0.3f;

constexpr unsigned kBeforeLauncher =
    stop::kCombo | stop::kThrusts | stop::kStabSweeps | stop::kSpinSweeps | stop::kGroundSkills | stop::kDodge;

}  // namespace

void HeroCombos::Describe(PartType<HeroCombos> type) {
    // The handler keeps a pointer to its row, which is sound because the table lives as long as
    // the program.
    for (const Step& step : kSteps) type.On(step.name, [row = &step](HeroCombos& self) { return self.ComboStep(row); });
    type.On(msg::ComboStepRoutine05, &HeroCombos::Launcher);
    type.On(msg::ComboStepRoutine06, &HeroCombos::FollowThrough);
    type.On(msg::ComboStepRoutine07, &HeroCombos::HeavyFromRest);
    type.On(msg::ComboStepRoutine08, &HeroCombos::Stabs);
    type.On(msg::ComboStepRoutine09, [](HeroCombos& self) { return self.Heavy(stop::kLanding); });
    // With a sweep damage of 30 this deals 24 three times and then 30.
    type.On(msg::HeroStabsRoutine, [](HeroCombos& self) {
        return self.FourSweeps(static_cast<float>(self.hero.sweepDamage) * 0.8f, self.hero.sweepDamage);
    });
    type.On(msg::HeroAirWheelRoutine, &HeroCombos::AirWheel);
    type.On(msg::ActionRoutine46, &HeroCombos::ThirdSweeps);
}

// Adds kPutAway to whatever mask it is given, so the callers need not name it.
void HeroCombos::Open(unsigned cancels, bool keepsUpward) {
    parts.motor.FaceInput();
    parts.input.RestartCombo(keepsUpward);
    parts.stats.ApplyCritChance();
    parts.stopper.Stop(cancels | stop::kPutAway);
}

void HeroCombos::Swing() {
    AudioController::Play(sound::SwingSound);
    parts.striker.SkillProc();
    parts.striker.GroundExtras();
    parts.figure.KeepWeaponOut();
}

Routine HeroCombos::ComboStep(const Step* step) {
    // The first step draws the weapon with its cut.
    const bool first = step == &kSteps[0];
    Open(step->cancels);
    if (first)
        parts.spin.ArmFailFeedback();
    else
        parts.figure.Draw();
    Play(hero.grounded ? step->windUp : step->airWindUp);
    // The timing comes from the ground clips even when the air clips are the ones playing.
    co_yield Seconds{step->strike ? Length(step->windUp) - step->early : kChopLead};

    // Asked before Draw below, so that the sound is heard only when the weapon was still put away.
    if (first && !hero.weaponDrawn) AudioController::Play(sound::UnsheatheSound);
    parts.figure.Draw();
    // Grounded is read again after the wait: a hero who landed during the wind-up gets the ground
    // strike.
    if (step->strike) Play(hero.grounded ? step->strike : step->airStrike);
    Swing();
    ComboCut(*step);
    co_yield Seconds{step->strike ? Length(step->strike) : kChopRecovery};
    parts.figure.StandOrFall(step->stand);
}

// In the air, steps one and four cut at height 0 with a slightly wider radius. The hover is tested
// with that same adjusted cast, so the hero hangs only when the cut meets something.
void HeroCombos::ComboCut(const Step& step) {
    HeroCast cast = parts.striker.Blade();
    if (!hero.grounded) {
        if (step.cutsLowInAir) {
            cast.height = 0;
            cast.radius += 0.01f;
        }
        if (parts.striker.Touches(cast)) parts.jumps.Hover();
    }
    parts.striker.Strike(cast, {hero.sweepDamage, msg::DamageMessage});
}

Routine HeroCombos::Launcher() {
    Open(kBeforeLauncher | stop::kLanding);
    parts.figure.Draw();
    Play(clip::LauncherClip);
    co_yield Seconds{0.24f};
    Swing();
    LaunchingCut(0.12f, 1.2f);
    co_yield Seconds{0.09f};
    hero.StartRoutine(msg::ComboStepRoutine06);
}

Routine HeroCombos::FollowThrough() {
    // Adds kLauncher because Launcher starts this routine as its last act.
    Open(kBeforeLauncher | stop::kLauncher);
    parts.figure.Draw();
    Play(clip::StepFiveClipB);
    co_yield Seconds{0.12f};
    // Alone of the strikes, its first hit leaves the put-away clock running from the opening.
    AudioController::Play(sound::SwingSound);
    parts.striker.SkillProc();
    parts.striker.GroundExtras();
    LaunchingCut(0.14f, 1.3f);
    co_yield Seconds{0.42f};

    AudioController::Play(sound::SwingSound);
    AudioController::Play(sound::ImpactSound);
    SendFacingMessageB();
    parts.striker.SkillProc(2);
    View().ShakeClipC();
    parts.striker.GroundExtras();
    LaunchingCut(0.14f, 1.5f);
    parts.figure.KeepWeaponOut();
    co_yield Seconds{0.42f};
    Play(clip::StandClip);
}

// The factor scales the sweep damage: from 20, the launcher's 1.2 makes 24, and the
// follow-through's 1.3 and 1.5 make 26 and 30.
void HeroCombos::LaunchingCut(float height, float factor) {
    parts.striker.Strike(parts.striker.Blade(height),
                         {static_cast<float>(hero.sweepDamage) * factor, msg::DamageMessageB});
}

// Step one serves as the lead-in. After 0.15 s Heavy opens with kCombo, which cuts it short, and
// the heavy blow lands 0.45 s after the start.
Routine HeroCombos::HeavyFromRest() {
    hero.StartRoutine(msg::ComboStepRoutine01);
    co_yield Seconds{0.15f};
    co_yield Heavy(0);
}

Routine HeroCombos::Heavy(unsigned cancels) {
    Open(stop::kCombo | stop::kDodge | cancels);
    parts.figure.Draw();
    Play(clip::HeavyStrikeClip);
    co_yield Seconds{0.3f};
    Swing();
    parts.striker.Strike(parts.striker.Blade(), {hero.sweepDamage, msg::DamageMessage});
    co_yield Seconds{0.33f};
    Play(clip::StandClip);
}

Routine HeroCombos::Stabs() {
    Play(clip::StepEightClip);
    Open(stop::kCombo | stop::kHeavy | stop::kHeavyAfterDive | stop::kLanding);
    parts.figure.Draw();
    co_yield Seconds{0.16f};

    AudioController::Play(sound::DrawWeaponSound);
    parts.striker.SkillProc();
    Play(clip::StepEightStrikeClip);
    // The sweeps run beside this routine, which from here on only times the pose.
    hero.StartRoutine(msg::HeroStabsRoutine);
    parts.striker.SkillProc();
    parts.striker.GroundExtras();
    parts.figure.KeepWeaponOut();
    co_yield Seconds{Length(clip::StepEightStrikeClip)};
    Play(clip::StandClipB);
}

void HeroCombos::DrawWeapon() {
    parts.jumps.Hover();
    Open(stop::kCombo | stop::kThrusts | stop::kStabSweeps | stop::kSpinSweeps | stop::kGroundSkills, true);
    parts.figure.Draw();
    AudioController::Play(sound::DrawWeaponSound);
    Play(clip::AirWheelClip);
    hero.StartRoutine(msg::ActionRoutine46);
}

// Wraps DrawWeapon as a routine so that a message can start it; the co_return is what makes it a
// coroutine.
Routine HeroCombos::AirWheel() {
    DrawWeapon();
    co_return;
}

// Both values are equal here, so the last sweep differs by its message alone.
Routine HeroCombos::ThirdSweeps() { return FourSweeps(hero.sweepDamage / 3, hero.sweepDamage / 3); }

// Strikes at 0, 0.12, 0.24 and 0.36 s. The damage is fixed at the start, while the blade's cast is
// asked for anew at each sweep.
Routine HeroCombos::FourSweeps(Value light, Value last) {
    for (int i = 0; i < 3; ++i) {
        parts.striker.Strike(parts.striker.Blade(), {light, msg::DamageMessage});
        co_yield Seconds{0.12f};
    }
    parts.striker.Strike(parts.striker.Blade(), {last, msg::DamageMessageB});
}

}  // namespace cinder
