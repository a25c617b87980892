#pragma once

#include <functional>

#include "game/widgets/button.h"
#include "game/widgets/partner.h"

// What the hero, the partners and the stands need of the HUD.
namespace cinder {

/// One of the four action buttons, tagged `ActionButtonTagA` (attack), `ActionButtonTagB` (dodge), `ActionButtonTagC`
/// (charged skill) and `JumpButtonTag`.
class HeroButton : public Button {
public:
    void SetPartnerB(Ref<Partner> partner) { partnerB = partner; }
    void SetPartnerC(Ref<Partner> partner) { partnerC = partner; }
    void ClearPartnerB() { partnerB = {}; }
    void ClearPartnerC() { partnerC = {}; }

protected:
    using Button::Button;
    Ref<Partner> Ridden() const { return partnerB ? partnerB : partnerC; }

private:
    Ref<Partner> partnerB, partnerC;
};

/// The button tagged `ActionButtonTagA`, the attack.
class AttackButton {
public:
    virtual ~AttackButton() = default;
    /// Whether partner F takes its presses.
    virtual bool HasPartnerF() const = 0;
    /// From now on its presses fire the cart's gun; the cart must be in the scene.
    virtual void FindPartnerG() = 0;
};

/// The button tagged `ActionButtonTagB`, which shows when the dodge is ready again.
class CooldownButton {
public:
    virtual ~CooldownButton() = default;
    virtual void StartCooldown(float seconds) = 0;
};

/// The panel tagged `InfoPanelTag`, which shows what the hero stands at. A stand opens a layout, sets the mode and the
/// price, then shows a page.
class ShopPanel : public Script {
public:
    virtual void OpenFreeCostume() = 0;
    virtual void OpenCostumeOffer() = 0;
    virtual void OpenUpgradeOffer() = 0;
    virtual void OpenItemOffer() = 0;
    virtual void Close() = 0;
    void SetShopMode() { shopMode = true; }
    void ClearShopMode() { shopMode = false; }
    virtual void SetPrice(int coins) = 0;

    /// A costume, 1 to 45.
    virtual void ShowPage(int costume) = 0;
    /// A consumable, 1 to 5.
    virtual void ShowUpgrade(int type) = 0;
    /// A hero for hire: 1, 2 or 4 to 12, shown as had by its hint flag.
    virtual void ShowItem(int type) = 0;

    /// Takes the price from the hero, unchecked, and saves the ware with the payment. If the two cannot be saved, the
    /// hero keeps the price, the player is told, and it says false.
    virtual bool BuyWith(const std::function<void()>& ware) = 0;
    /// The hero has found money: shows the consumable or costume on sale again.
    virtual void RefreshOffer() = 0;
    /// One of these consumables was used: shows it again if it is the one on sale.
    virtual void RefreshUpgrade(int type) = 0;

protected:
    bool shopMode = false;  ///< The costume shown is for sale, not lying free.
};

}  // namespace cinder
