/*
 * Takes the hero out of its own body and back: into partner B or C, to the hideout, or into the
 * skill form. `DropIn` looks for a place to enter, and `Enter` and `Emerge` switch the flag, the
 * layer and the figure's visibility together. The state lives in the hero's flags, and `CanEnter`
 * refuses a place while one of them is set. `SetPartner` must have supplied a partner before it
 * can be entered.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"
#include "game/widgets/partner.h"

namespace cinder {
namespace {

/// The heights below which the hero drops in, and at which it pops out.
struct Hatch {
    float entry, exit;
};
constexpr Hatch kHatches[] = {{0.27f, 0.3f}, {0.33f, 0.35f}};
constexpr float kHideoutEntryHeight = 0.27f, kEntryDistance = 0.12f;
// A surviving hero is thrown out when the draw exceeds this, about one hit in five.
constexpr float kStayInsideChance = 0.8f;
constexpr float kSkillFormTime = 0.5f, kScatterRadius = 0.3f, kStandFastChance = 0.2f;

}  // namespace

void PartnerLink::Describe(PartType<PartnerLink> type) {
    type.On(msg::LeavePartnerB, [](PartnerLink& self) { self.Leave(kB); });
    type.On(msg::LeavePartnerC, [](PartnerLink& self) { self.Leave(kC); });
    type.On(msg::LeaveHideout, &PartnerLink::LeaveHideout);
}

// A null partner clears both entries. A partner without a controller throws here, at set-up,
// rather than failing later in `IsPartnerBusy`.
void PartnerLink::SetPartner(Which which, Ref<GameObject> partner) {
    partners[which] = partner;
    controllers[which] = partner ? partner->Get<Partner>() : nullptr;
    if (partner && !controllers[which]) throw Error(Concat("'", partner->GetName(), "' has no partner's controller"));
}

// Fault: entering a partner switched off would trap the hero inside for good (a plainly wrong result).
bool PartnerLink::CanEnter(Ref<GameObject> place, float below) const {
    // The null test must stay first, as the rest reads `place`. Height and distance both count: at
    // 0.25 and within 0.12 of partner B the hero enters, while at 0.27 it stays out.
    return place && place->IsActive() && !InPartner() && !hero.atHideout && !hero.skillFormActive &&
           hero.Position().y < below && Distance(hero.Position(), place->Position()) < kEntryDistance;
}

// Entering sets a flag that makes the following `CanEnter` calls fail, so one call enters one
// place at most, with B tried first.
void PartnerLink::DropIn() {
    for (Which which : {kB, kC})
        if (CanEnter(partners[which], kHatches[which].entry)) Enter(which);
    if (CanEnter(hero.hideout, kHideoutEntryHeight)) {
        hero.atHideout = true;
        TellStage(msg::HideoutEnterMessage);
    }
}

void PartnerLink::Enter(Which which) {
    hero.SetLayer(layer::kLinkedHero);
    // Set before `ReportCostume`, which sends nothing unless the hero is already inside B.
    Inside(which) = true;
    parts.figure.SetShown(false);
    GameObject& partner = *partners[which];
    partner.Send(msg::ShowControlsMessage);
    ReportCostume();
    partner.Send(msg::PartnerStrengthMessage, parts.stats.Strength());
    partner.Send(Facing() > 0 ? msg::HitSideAMessage : msg::HitSideBMessage);  // the reverse of a blow's side
}

// Restores only the hero's side. Hiding the partner's controls is left to the caller: `Leave` and
// `Eject` do it, `Exit` alone doesn't.
void PartnerLink::Emerge(Which which) {
    Inside(which) = false;
    hero.SetLayer(layer::kHero);
    parts.figure.SetShown(true);
}

void PartnerLink::Exit(Which which) {
    if (!Inside(which)) return;
    // The hero is popped out while the flag is still set; `Emerge` clears it afterwards.
    parts.jumps.PopOut(kHatches[which].exit);
    Emerge(which);
}

void PartnerLink::Leave(Which which) {
    Exit(which);
    if (partners[which]) partners[which]->Send(msg::HideControlsMessage);
}

void PartnerLink::LeaveHideout() {
    if (!hero.atHideout) return;
    hero.atHideout = false;
    TellStage(msg::HideoutLeaveMessage);
}

// Call only while inside a partner: `Current` answers C whenever the hero isn't in B.
bool PartnerLink::IsPartnerBusy() const { return controllers[Current()]->Busy(); }

void PartnerLink::ReportCostume() {
    if (hero.inPartnerB) partners[kB]->Send(msg::PartnerCostumeMessage, hero.costume);
}

void PartnerLink::Flash(Message flash) {
    hero.SendRequired(flash);
    if (InPartner()) partners[Current()]->SendRequired(flash);
}

// `Wound` decides the course. If it returns true, the hurt is shown and the hero may be ejected;
// if false, a hero inside the partner is released and dies outside it.
void PartnerLink::TakeHit(Which which, int damage) {
    parts.hurt.BreakOff();
    if (parts.hurt.Wound(damage)) {
        parts.hurt.ShowHurt(damage);
        if (Random::Value() > kStayInsideChance && Inside(which)) Eject(damage);
    } else if (Inside(which)) {
        partners[which]->Send(msg::HideControlsMessage);
        partners[which]->Send(msg::PartnerReleaseMessage);
        Emerge(which);
        parts.hurt.Die(damage, EjectSide());
    }
}

void PartnerLink::Eject(int damage) {
    if (!InPartner() || IsFallen()) return;
    // Kept before `Emerge` clears the flag, after which `Current` would answer C even for B.
    const Which which = Current();
    partners[which]->Send(msg::HideControlsMessage);
    Emerge(which);
    parts.hurt.KnockBack(damage, EjectSide());
}

void PartnerLink::EnterSkillForm() {
    if (hero.skillFormActive) return;
    hero.SetLayer(layer::kLinkedHero);
    hero.skillFormActive = true;
    AudioController::Play(sound::FormSound);
    AudioController::Play(sound::FormSoundB);
    parts.figure.SetShown(false);
    hero.Send(msg::SkillFormStartMessage);
    skillFormBody = parts.fx.Spawn({.prefab = prefab::SkillFormPrefab, .offset = {0, 0.0038f, 0}, .tilted = false});
    // The spawn may yield nothing; the form then goes on without a visible body.
    if (skillFormBody) {
        skillFormBody->Send(msg::SkillFormBindMessage, hero.Object());
        skillFormBody->SetScaleX(Facing());
    }
    for (Ref<GameObject> near : parts.striker.Around(kScatterRadius))
        if (Random::Value() >= kStandFastChance) near->Send(msg::ScatterMessage);
}

// Only time on the ground counts: 0.3 seconds, a jump, then 0.2 more make up the 0.5 needed.
// Holding `holdB` puts off the end, not the counting.
void PartnerLink::CountSkillForm() {
    if (hero.skillFormActive && hero.grounded) skillFormTimer += Time::Delta();
    if (!hero.holdB) LeaveSkillFormIfDue();
}

void PartnerLink::LeaveSkillFormIfDue() {
    if (!hero.skillFormActive || skillFormTimer < kSkillFormTime) return;
    // Cleared on leaving, so that the next form starts its count from zero.
    skillFormTimer = 0;
    hero.skillFormActive = false;
    // The fallen stay out of reach: on the hero's layer they would be struck and felled again, a plainly wrong result.
    if (!IsFallen()) hero.SetLayer(layer::kHero);
    parts.figure.SetShown(true);
    hero.Send(msg::SkillFormEndMessage);
    hero.SendRequired(msg::DamageShownMessage);
    ReturnToPool(skillFormBody);
    hero.skillEffects->SkillFormFinish();
    AudioController::Play(sound::SkillFormEndSound);
    // The sweep's damage and the crit chance stay as they are: the next draw of the weapon works them out again.
}

}  // namespace cinder
