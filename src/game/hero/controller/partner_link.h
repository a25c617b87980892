#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

class Partner;

/// The hero out of its own body: inside partner B or C, at the hideout, or in the skill form.
class PartnerLink : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<PartnerLink> type);

    enum Which { kB, kC };

    void SetPartner(Which which, Ref<GameObject> partner);
    /// Enters whatever the falling hero has come close to.
    void DropIn();
    void Exit(Which which);
    bool IsPartnerBusy() const;
    void ReportCostume();
    /// A tint flash for the hero, and for the partner it is inside.
    void Flash(Message flash);

    void TakeHit(Which which, int damage);
    void Eject(int damage);
    bool ejectFacingLeft = false;

    void EnterSkillForm();
    void CountSkillForm();
    void LeaveSkillFormIfDue();
    Ref<GameObject> SkillFormBody() const { return skillFormBody; }

private:
    bool& Inside(Which which) const { return which == kB ? hero.inPartnerB : hero.inPartnerC; }
    Which Current() const { return hero.inPartnerB ? kB : kC; }
    bool CanEnter(Ref<GameObject> place, float below) const;
    void Enter(Which which);
    void Emerge(Which which);
    void Leave(Which which);
    void LeaveHideout();
    float EjectSide() const { return ejectFacingLeft ? -1.f : 1.f; }

    Ref<GameObject> partners[2];
    Ref<Partner> controllers[2];
    Ref<GameObject> skillFormBody;
    float skillFormTimer = 0;
};

}  // namespace cinder
