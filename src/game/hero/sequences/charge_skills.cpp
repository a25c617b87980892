#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"
#include "game/input/directional_joystick.h"
#include "platform/engine/input.h"

namespace cinder {
namespace {

constexpr float kAirHopSpeed = 0.6f;
constexpr int kStrongLevel = 2;

constexpr unsigned kCutFromRest = stop::kCombo | stop::kDodge | stop::kPutAway;
constexpr unsigned kCutFromAttack = stop::kCombo | stop::kThrusts | stop::kLauncher | stop::kFollowThrough |
                                    stop::kStabSweeps | stop::kLanding | stop::kSpin | stop::kAirSkills |
                                    stop::kPutAway;

}  // namespace

void ChargeSkills::Describe(PartType<ChargeSkills> type) {
    type.On(msg::GroundSkillSequence, [](ChargeSkills& self) { return self.GroundCharge(false); });
    type.On(msg::SkillPressSequence, [](ChargeSkills& self) { return self.GroundCharge(true); });
    type.On(msg::AirSkillSequence, &ChargeSkills::AirCharge);
    type.On(msg::SkillReleaseSequence, &ChargeSkills::Release);
}

float ChargeSkills::ChargeTime(ClipName pose) const { return Length(pose) / HeroFigure::kChargeSpeed; }

bool ChargeSkills::CanPayA() const { return hero.energy->energy >= hero.energy->costA; }

bool ChargeSkills::CanTakeFormEarly(float heldFor) const {
    return hero.holdTimeB >= heldFor && hero.energyLevel >= kStrongLevel && hero.energy->energy >= hero.energy->costC;
}

void ChargeSkills::SecondSkill(bool held) {
    if (held)
        hero.skillEffects->SkillBForm();
    else
        hero.StartRoutine(hero.skillEffects->FallingStrikeRoutine());
}

Routine ChargeSkills::GroundCharge(bool outOfAttack) {
    parts.stats.ComputeHeroStats();
    parts.motor.FaceInput();
    parts.input.RestartCombo();
    parts.stats.ApplyCritChance();
    parts.stopper.Stop(outOfAttack ? kCutFromAttack : kCutFromRest);
    parts.figure.Sheathe();
    if (outOfAttack) parts.spin.DropEffect();
    // Both direction keys held at once steer too, though the axis they make is still.
    const bool steered = hero.joystick->dirX != 0 || hero.joystick->dirY != 0 || Input::GetKey(key::DirectionKeyA) ||
                         Input::GetKey(key::DirectionKeyB);
    const ClipName pose = outOfAttack ? clip::ChargeStartClip : clip::ChargeClip;
    SetSpeed(clip::ChargeClip, HeroFigure::kChargeSpeed);
    Play(hero.grounded ? pose : clip::AirChargeClip);

    const float early = 0.6f * ChargeTime(pose);
    co_yield Seconds{early};
    if (Chosen(SpecialMove::B) && CanTakeFormEarly(early)) {
        hero.skillEffects->SkillBForm();
        co_return;
    }
    co_yield Seconds{ChargeTime(pose) - early};

    const bool held = hero.holdTimeB >= ChargeTime(clip::ChargeClip);
    if (Chosen(SpecialMove::C)) {
        co_yield ReleaseThirdSkill(held, steered);
    } else if (Chosen(SpecialMove::A) || Chosen(SpecialMove::B)) {
        if (Chosen(SpecialMove::B))
            SecondSkill(held);
        else if (held && !hero.skillEffects->objectRainActive)
            hero.skillEffects->SkillA();
        else
            hero.StartRoutine(hero.skillEffects->GroundWaveRoutine());
        if (outOfAttack) AudioController::Play(sound::SwingSound);
        ClipName release =
            hero.grounded || (outOfAttack && Chosen(SpecialMove::A)) ? clip::CastClip : clip::AirAttackClip;
        // From rest, the skill form on the ground shows no release of its own.
        if (Chosen(SpecialMove::B) && !outOfAttack && hero.grounded && hero.skillFormActive) release = {};
        co_yield Cast(release);
    }
}

Routine ChargeSkills::Cast(ClipName pose) {
    if (hero.damageTickOn)
        Play(clip::SkillClipA);
    else if (pose)
        Play(pose);
    // Only the second skill hands over to the form; the first stands up again even in it.
    if (hero.damageTickOn || (Chosen(SpecialMove::B) && hero.skillFormActive)) co_return;
    co_yield Seconds{Length(clip::CastClip)};
    Play(clip::StandClip);
}

Routine ChargeSkills::ReleaseThirdSkill(bool held, bool steered) {
    if (CanPayA() && steered) {
        // Only a steered release starts the flurry: in the air the attack press runs the combo, a skill press charges.
        hero.StartRoutine(msg::ChargeFollowSequence);
    } else if (CanPayA() && held) {
        hero.skillEffects->StartAura();
    } else {
        hero.skillEffects->StrikeC();
        Play(clip::CastClip);
        co_yield Seconds{Length(clip::CastClip)};
        Play(clip::StandClip);
    }
    if (hero.damageTickOn) Play(clip::SkillClipA);
}

Routine ChargeSkills::AirCharge() {
    if (!parts.jumps.CanStartAirMove()) co_return;
    parts.stats.ComputeHeroStats();
    const bool first = Chosen(SpecialMove::A), second = Chosen(SpecialMove::B), third = Chosen(SpecialMove::C);
    if ((Doing(doing::kSkill) && parts.input.comboTimer <= 0.5f) || !(first || second || third)) co_return;
    parts.stopper.Interrupt(stop::kOnAirMove);
    parts.input.comboTimer = 0;
    parts.motor.Jump(kAirHopSpeed);
    Play(clip::AirChargeClip);
    const float chargeTime = ChargeTime(clip::AirChargeClip);
    co_yield Seconds{chargeTime};

    HeroSkillEffects& effects = *hero.skillEffects;
    const bool held = hero.holdTimeB >= chargeTime;
    if (second) {
        co_yield AirSecondSkill(chargeTime);
    } else if (third && CanPayA()) {
        if (held) hero.releasePending = true;
        hero.StartRoutine(msg::AirFollowSequenceB);
    } else if (first && CanPayA() && (!held || effects.objectRainActive || hero.upgradeLevelG < kStrongLevel)) {
        hero.StartRoutine(msg::AirFollowSequenceA);
    } else {
        AirCast();
        if (third)
            effects.StrikeC();
        else if (held)
            effects.SkillA();
        else
            hero.StartRoutine(effects.GroundWaveRoutine());
    }
}

void ChargeSkills::AirCast() {
    parts.stopper.Stop(stop::kHover);
    parts.motor.Jump(kAirHopSpeed);
    Play(clip::AirAttackClip);
}

Routine ChargeSkills::AirSecondSkill(float chargeTime) {
    if (CanTakeFormEarly(0.75f * chargeTime)) {
        hero.skillEffects->SkillBForm();
    } else {
        co_yield Seconds{0.25f * chargeTime};
        SecondSkill(hero.holdTimeB >= chargeTime);
        AirCast();
    }
    if (!hero.skillFormActive) co_return;

    // The form hangs for a moment, then drops like a stone.
    parts.motor.Jump(kAirHopSpeed);
    parts.motor.gravity = 10;
    co_yield Seconds{0.27f};
    parts.motor.gravity = 140;
    co_yield Seconds{0.15f};
    parts.motor.gravity = 170;
}

Routine ChargeSkills::Release() {
    constexpr float kStep = 0.1f;
    hero.damageTickOn = false;
    bool letGo = false;
    for (const ClipName hold : {clip::SkillClipA, clip::ChargeHoldClip})
        while (IsPlaying(hold)) {
            co_yield Seconds{kStep};
            // Both holds loop: a wait for their end alone would keep the hero in the pose for good (a plainly wrong
            // result), so each step lets the hold go.
            StopClip(hold);
            letGo = true;
        }
    // Only after a hold: a tap's release would cut the charge pose it has just begun and free the hero to run while
    // the skill still fires (a plainly wrong result).
    if (letGo) Play(clip::StandClip);
    EndChannel();
    parts.link.LeaveSkillFormIfDue();
}

void ChargeSkills::EndChannel() {
    hero.damageTickOn = hero.releasePending = false;
    releaseTimer = 0;
}

void ChargeSkills::CountRelease() {
    if (!hero.releasePending) return;
    if (hero.grounded) releaseTimer += Time::Delta();
    if (releaseTimer < 0.3f || hero.holdB) return;
    releaseTimer = 0;
    hero.StartRoutine(msg::SkillReleaseSequence);
}

}  // namespace cinder
