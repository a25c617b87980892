#pragma once

#include "game/hero/controller/hero_part.h"
#include "platform/engine/script_type.h"

namespace cinder {

struct HeroEffect;

/// A display on the hero's own object that scripts show and hide: `state` is 1 while shown.
class AuxDisplay final : public Script {
public:
    static void Describe(ScriptType<AuxDisplay>& type) { type.Field("state", &AuxDisplay::state); }
    int state = 0;
};

/// What the hero does on a director's word: poses, marks over its head, and taking up the stage's prop.
class HeroCues : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroCues> type);

    void SetUp();
    Routine VictoryPose();
    void DropModeProp();
    void SetAuxShown(bool shown);
    bool AuxShown() const { return auxShown; }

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
    Ref<AuxDisplay> auxDisplay;
    bool auxShown = false;
};

}  // namespace cinder
