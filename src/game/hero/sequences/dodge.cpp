#include "game/hero/controller/hero_parts.h"

namespace cinder {

void HeroDodge::Describe(PartType<HeroDodge> type) {
    type.Field("cooldown", &HeroDodge::cooldown);
    type.Field("upgradedCooldowns", &HeroDodge::upgradedCooldowns);
    type.On(msg::HeroDodgeRoutine, &HeroDodge::Dodge);
    type.On(msg::SkillFollowSequence, &HeroDodge::Cover);
    type.On(msg::SkillAuraSequence, &HeroDodge::LockTaps);
    type.On(msg::HeroFollowUpWindowRoutine, &HeroDodge::FollowUpWindow);
}

void HeroDodge::CoolDown() {
    if (hero.skillTimer < Cooldown()) hero.skillTimer += Time::Delta();
}

void HeroDodge::TrySkill() {
    if (hero.followUpWindow || hero.skillTimer >= Cooldown()) hero.RestartRoutine(msg::HeroDodgeRoutine);
    hero.followUpWindow = false;
}

Routine HeroDodge::Dodge() {
    if (!hero.grounded || Doing(doing::kEvade) || hero.actionLock || hero.dashBlock || IsPlaying(clip::BlockingClipA) ||
        hero.skillTimer < Cooldown() || hero.specialActive || hero.skillImmune)
        co_return;
    parts.input.ShowCooldown(Cooldown());
    hero.skillStrikeOn = true;
    parts.motor.FaceInput();
    parts.stopper.Interrupt(stop::kOnDodge);
    parts.holds.CutEscapeShort();
    parts.figure.Sheathe();
    if (!hero.captured) counterArmed = true;
    hero.StartRoutine(msg::SkillAuraSequence);
    hero.StartRoutine(msg::SkillFollowSequence);
    hero.skillTimer = 0;
    Play(clip::DodgeClip);
    AudioController::Play(sound::DodgeSound);
    SendFacing(msg::SkillStartRightMessage, msg::SkillStartLeftMessage);
    co_yield Seconds{Length(clip::DodgeClip) - 0.3f};
    hero.skillStrikeOn = false;
    co_yield Seconds{0.2f};
    SendFacing(msg::SkillHitRightMessage, msg::SkillHitLeftMessage);
    co_yield Seconds{0.1f};
    SetSpeed(clip::SkillEndClip, 0.8f);
    Play(clip::SkillEndClip);
    parts.motor.FaceInput();
}

Routine HeroDodge::LockTaps() {
    hero.tapLock = true;
    co_yield Seconds{0.19f};
    hero.tapLock = false;
}

Routine HeroDodge::Cover() {
    hero.SetLayer(layer::kLinkedHero);
    co_yield Seconds{hero.hitGuardTime};
    EndCover();
}

void HeroDodge::EndCover() {
    // Only from its own layer: a hit, a ride or the skill form since may have put the hero elsewhere, and the hero
    // layer would put a fallen hero, or one inside a partner or the skill form, back within reach (a plainly wrong
    // result).
    if (hero.Layer() == layer::kLinkedHero && !InPartner() && !hero.skillFormActive) hero.SetLayer(layer::kHero);
}

void HeroDodge::GuardCounterProbe() {
    if (!counterArmed || !IsPlaying(clip::DodgeClip) || hero.skillTimer >= hero.hitGuardTime - 0.1f) return;
    const Ref<GameObject> open = parts.striker.ProbeForCounter();
    if (!open) return;
    counterArmed = false;
    parts.stopper.Stop(stop::kDodge);
    open->SendRequired(msg::CounterMessage);
    open->Send(Striker::SideMessage(Facing()));
}

void HeroDodge::OpenFollowUpWindow() {
    // A window cut off in the air would otherwise stay open for good, every tap a follow-up (a plainly wrong result).
    hero.followUpWindow = false;
    hero.RestartRoutine(msg::HeroFollowUpWindowRoutine);
}

Routine HeroDodge::FollowUpWindow() {
    if (!hero.grounded) co_return;
    hero.followUpWindow = true;
    co_yield Seconds{0.5f};
    hero.followUpWindow = false;
}

}  // namespace cinder
