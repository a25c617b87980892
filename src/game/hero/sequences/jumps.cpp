/*
 * Takes the hero off the ground and decides what his landing does. Dash and Hop share CanJump and
 * TakeOff on the ground, and in the air they may start the air wheel instead. Landing chooses by
 * jumpStrikeActive, then airSkillActive, then skillFormActive, and every branch passes through
 * TouchDown, which clears the motor's float flags. The dive and the stomp strike through
 * StrikeAround, while a flurry closes with its own burst.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/hero/hero_skill_effects.h"

namespace cinder {
namespace {

constexpr float kJumpSpeed = 1.6f, kPopOutSpeed = 1.4f, kHopSpeed = 0.5f;
constexpr float kAirWheelHeight = 0.3f;
constexpr float kDiveRiseSpeed = 0.7f, kDiveSpeed = -2.7f;
constexpr float kDiveRadius = 0.27f, kStompRadius = 0.2f, kNoFlashChance = 0.8f;

}  // namespace

void HeroJumps::Describe(PartType<HeroJumps> type) {
    type.On(msg::ActionRoutine20, &HeroJumps::Hop);
    type.On(msg::HeroHoverRoutine, &HeroJumps::HoverRoutine);
    type.On(msg::HeroDiveRoutine, &HeroJumps::Dive);
    type.On(msg::LandingSequence, &HeroJumps::Landing);
}

// Does not ask whether he is grounded; Dash and Hop both test that before they call it.
bool HeroJumps::CanJump() const {
    return parts.motor.verticalSpeed == 0 && !Doing(doing::kFlinch) && !hero.dashBlock && !parts.slowMotion.IsOn() &&
           !hero.damageTickOn && !parts.input.IsTooEarlyToJump();
}

void HeroJumps::Dash() {
    // Mash counts the press as it is asked, so its place matters: inside a partner or in the skill
    // form the press does not count towards an escape, and one that a grab swallows starts no
    // jump.
    if (InPartner() || hero.skillFormActive || parts.holds.Mash() || IsHeld()) return;
    if (hero.actionLock || IsCommitted() || Doing(doing::kDive | doing::kFlurry) ||
        IsPlayingAny({clip::BlockingClipA, clip::GetUpClip}))
        return;

    if (!hero.grounded) {
        const bool casting =
            IsPlaying(clip::AirChargeClip) || (IsPlaying(clip::AirAttackClip) && parts.input.comboTimer <= 0.4f);
        // The wheel needs a height above 0.3 and the unlocked level here, while Hop asks for
        // neither.
        if (!casting && !Doing(doing::kAirWheel) && hero.Position().y > kAirWheelHeight &&
            hero.experience->level >= hero.stageState->unlockLevel2)
            hero.StartRoutine(msg::HeroAirWheelRoutine);
    } else if (CanJump()) {
        AudioController::Play(sound::DodgeSound);
        SendFacing(msg::DashRightMessage, msg::DashLeftMessage);
        TakeOff(kJumpSpeed, stop::kOnJump);
    }
}

void HeroJumps::Hop() {
    if (hero.actionLock || hero.tapLock || IsPlaying(clip::BlockingClipA)) return;
    if (!hero.grounded) {
        if (!Doing(doing::kAirWheel)) hero.StartRoutine(msg::HeroAirWheelRoutine);
    } else if (CanJump()) {
        // Takes the kLanding bit out of the stops, so a hop, unlike a full jump, does not ask for
        // a landing to be stopped.
        TakeOff(kHopSpeed, stop::kOnJump & ~stop::kLanding);
    }
}

// Of CanJump's tests only the one for too early a jump is kept, so he can pop out where Dash would
// refuse.
void HeroJumps::PopOut(float height) {
    if (parts.input.IsTooEarlyToJump()) return;
    TakeOff(kPopOutSpeed, stop::kOnJump);
    hero.Object()->SetY(height);
}

void HeroJumps::TakeOff(float speed, unsigned stops) {
    Play(clip::DashClip);
    SetSpeed(clip::SkillEndClip, 1);
    parts.stopper.Interrupt(stops);
    // Set here rather than left to the motor, so a second press in the same frame already takes
    // the airborne branch.
    hero.grounded = false;
    parts.motor.floatOnAir = true;
    parts.motor.Jump(speed);
    hero.StartRoutine(LeaveGround());
}

// Unnamed, so no stop by a jump's name can cut it between its two steps: that would leave the ground ignored and
// the hero falling through it (a plainly wrong result).
Routine HeroJumps::LeaveGround() {
    parts.motor.ignoreGround = true;
    co_yield Seconds{0.1f};
    parts.motor.ignoreGround = false;
}

// A call during a hover starts the 0.28 seconds over instead of adding to them.
void HeroJumps::Hover() { hero.RestartRoutine(msg::HeroHoverRoutine); }

Routine HeroJumps::HoverRoutine() {
    parts.motor.hovering = true;
    co_yield Seconds{0.28f};
    parts.motor.hovering = false;
}

bool HeroJumps::CanStartAirMove() const {
    return !hero.grounded && parts.motor.floating && !hero.actionLock && !hero.dashBlock &&
           !Doing(doing::kEvade | doing::kDive | doing::kFlurry) &&
           !IsPlayingAny({clip::AirChargeClip, clip::BlockingClipA});
}

Routine HeroJumps::Dive() {
    if (!CanStartAirMove()) co_return;
    parts.input.RestartCombo();
    parts.stopper.Interrupt(stop::kOnAirMove);
    parts.figure.ShowDrawnLook();
    AudioController::Play(sound::DrawWeaponSound);
    Play(clip::JumpStrikeClip);
    // This is what makes Landing choose DiveLanding. BreakOff clears it, so a hero struck out of
    // his dive comes down without the strike.
    parts.motor.jumpStrikeActive = true;
    parts.motor.Jump(kDiveRiseSpeed);
    parts.dodge.ReadyIn(0.45f);
    co_yield Seconds{0.1f};
    // After 0.1 seconds of rising, the speed is overwritten rather than added to, so each dive
    // falls from the same -2.7.
    parts.motor.verticalSpeed = kDiveSpeed;
}

Routine HeroJumps::Landing() {
    AudioController::Play(sound::LandingSound);
    if (parts.motor.jumpStrikeActive) {
        DiveLanding();
        co_yield Seconds{0.4f};
        Play(clip::StandClip);
    } else if (parts.motor.airSkillActive && !hero.skillFormActive) {
        FlurryLanding();
        // With damageTickOn the skid has just been given ChargeHoldClip, and going on would put
        // the stand clip over it.
        if (hero.damageTickOn) co_return;
        co_yield Seconds{Length(clip::SkillRecoverClip)};
        Play(clip::StandClip);
    } else {
        parts.skills.EndChannel();
        TouchDown();
        if (hero.skillFormActive)
            FormStomp();
        else if (!InPartner())
            SendFacingMessageA();
        Play(clip::BlockingClipA);
        co_yield Seconds{Length(clip::BlockingClipA)};
        Play(clip::SkillEndClip);
    }
}

void HeroJumps::TouchDown() {
    parts.stopper.Stop(stop::kOnLanding);
    parts.motor.floatOnAir = parts.motor.floating = false;
}

void HeroJumps::DiveLanding() {
    // Cleared first, so that the next landing is not taken for a dive as well.
    parts.motor.jumpStrikeActive = false;
    parts.stats.ApplyLandingCritChance();
    SetSpeed(clip::LandingStrikeClip, 0.6f);
    Play(clip::LandingStrikeClip);
    parts.input.comboTimer = 0;
    View().ShakeClipC();
    SendFacingMessageA();
    parts.skills.EndChannel();
    TouchDown();
    parts.striker.SkillProc(2);
    SendFacingMessageB();
    AudioController::Play(sound::ImpactSound);
    AudioController::Play(sound::SwingSound);
    StrikeAround(kDiveRadius, false);
}

void HeroJumps::FormStomp() {
    parts.stats.ApplyLandingCritChance();
    parts.input.comboTimer = 0;
    View().ShakeClipC();
    if (const Ref<GameObject> body = parts.link.SkillFormBody()) body->Send(msg::DamageShownMessage);
    if (hero.FacesRight())
        hero.skillEffects->FormBurstRight();
    else
        hero.skillEffects->FormBurstLeft();
    AudioController::Play(sound::FormSound);
    // The stomp reaches less far than the dive, 0.2 against 0.27, but it burns when special move A
    // is chosen.
    StrikeAround(kStompRadius, Chosen(SpecialMove::A));
}

void HeroJumps::FlurryLanding() {
    parts.stats.ComputeHeroStats();
    // With neither A nor C chosen there is no closing burst, only the skid and the touchdown.
    if (Chosen(SpecialMove::A)) {
        parts.flurries.ClosingBurst(SpecialMove::A);
        AudioController::Play(sound::ImpactSound);
        AudioController::Play(sound::SpecialLandingSoundA);
        hero.skillEffects->GroundBurst();
    } else if (Chosen(SpecialMove::C)) {
        parts.flurries.ClosingBurst(SpecialMove::C);
        AudioController::Play(sound::ImpactSound);
        if (hero.releasePending)
            hero.skillEffects->LandingAura();
        else
            hero.skillEffects->LandingBlast();
    }
    parts.flurries.Skid(hero.damageTickOn ? clip::ChargeHoldClip : clip::SkillRecoverClip);
    TouchDown();
}

void HeroJumps::StrikeAround(float radius, bool burns) {
    parts.striker.GroundExtras();
    const std::vector<Ref<GameObject>> struck = parts.striker.Around(radius);
    // A roll of 0.8 or more passes, about one landing in five. It is made once for the whole
    // landing, however many are struck, and not at all when nobody is.
    if (!struck.empty() && Random::Value() >= kNoFlashChance) hero.TryFlash();
    for (Ref<GameObject> victim : struck) {
        victim->Send(msg::DamageMessageC, hero.sweepDamage);
        victim->Send(msg::HitCountMessage, hero.sweepDamage);
        if (burns) victim->Send(msg::SpecialHitMessage, Striker::kBurnSeconds);
    }
}

}  // namespace cinder
