#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

class Sprite;

/// The gauge that hits fill and a special move empties, and its picture on the HUD.
class SpecialGauge : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<SpecialGauge> type);

    void SetUp();
    void UpdateBar();
    void GainPerHit();
    bool IsReady() const { return hero.gauge >= hero.gaugeMax && IsUnlocked(); }
    void Fill() { hero.gauge = hero.gaugeMax; }
    void Reset();

private:
    bool IsUnlocked() const;
    void Show();
    void ShowLook(int special);

    std::vector<Color> gaugeColors;  ///< By special move.
    float shownGauge = 0;
    Ref<GameObject> bar;
    Ref<Sprite> iconA, iconB, frameA, frameB;  ///< The frames light up while the gauge is full.
};

}  // namespace cinder
