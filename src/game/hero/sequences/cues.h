#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

struct HeroEffect;

/// What the hero does on a director's word: poses, marks over its head, and taking up the stage's prop.
class HeroCues : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroCues> type);

    void SetUp();
    Routine VictoryPose();
    void DropModeProp();

private:
    static void DescribeClips(PartType<HeroCues>& type);

    Ref<GameObject> PutUpMark(const HeroEffect& mark) const;
    void EndCombo();
    void Ride();
    void PlayClipPair(float secondSpeed);
    Routine ReachUp(bool takesProp, float delay);
    Routine SlashArcs();
    Routine IdleCut();
    Routine Rise();
    Routine ShowWeaponSoon();
    Routine SkidAndFreeze();
    Routine SeizeNearest();

    Ref<GameObject> modeProp;
    Ref<GameObject> propAnchor;
};

}  // namespace cinder
