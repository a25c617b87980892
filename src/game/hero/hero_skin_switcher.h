#pragma once

#include "platform/engine/script.h"

namespace cinder {

class BoneAnimation;
class HeroController;
class ShopPanel;

/// Dresses the hero, or a character that carries the hero's blade, in the chosen costume, and trades it for the one
/// that a pickup or a stand has on offer.
class HeroSkinSwitcher final : public Script {
public:
    enum class Wearer { Hero, PartnerB, PartnerD, PartnerF, ExtraModel };

    static void Describe(ScriptType<HeroSkinSwitcher>& type);

    /// 0 withdraws the offer.
    void SetPendingCostume(int costume) { pendingCostume = costume; }
    void SetOfferSource(Ref<GameObject> source) { offerSource = source; }
    /// Takes a free costume; the offer stands until its pickup withdraws it.
    void SwapCostume();
    /// Pays for the costume on a stand, and ends the offer.
    void SwapCostumeAndClose();
    void ApplyCostume(int costume);

    int pendingCostume = 0;
    int selectedCostume = 1;
    bool offerClaimed = false;  ///< Kept by the pickups and stands, so that only one of them drives the panel.

private:
    void Awake();
    void Start();
    void Update();
    void Trade();
    void MarkCostumeUnlocked(int costume) const;
    void CheckCostumeAwards() const;

    Wearer wearer = Wearer::Hero;
    Ref<BoneAnimation> boneAnimator;
    Ref<HeroController> hero;
    Ref<GameObject> swapPrompt, offerSource;
    Ref<ShopPanel> shopPanel;
};

constexpr const char* EnumNames(HeroSkinSwitcher::Wearer) { return "hero partnerB partnerD partnerF extraModel"; }

}  // namespace cinder
