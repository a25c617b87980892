#pragma once

#include <array>

#include "game/widgets/hud_interfaces.h"

namespace cinder {

class Animation;
struct CostumeStats;
class HeroController;
class Sprite;
class TextMesh;
class ToggleSpriteButton;
class ValueButton;

/// The stage shop's panel: the ware that the hero stands at, its price, and whether it is owned.
class PagedInfoPanelC final : public ShopPanel {
public:
    static void Describe(ScriptType<PagedInfoPanelC>& type);

    void OpenFreeCostume() override;
    void OpenCostumeOffer() override;
    void OpenUpgradeOffer() override;
    void OpenItemOffer() override;
    void Close() override;
    void SetPrice(int coins) override;
    void ShowPage(int costume) override;
    void ShowUpgrade(int type) override;
    void ShowItem(int type) override;
    bool BuyWith(const std::function<void()>& ware) override;
    void RefreshOffer() override;
    void RefreshUpgrade(int type) override;

    /// Fills up to three stat rows, one per kind of bonus; a row of kind 0 is left as it is.
    void ShowStats(const CostumeStats& stats, const std::array<int, 3>& kinds);
    /// Bumps the count and flashes the icon.
    void CelebrateUpgrade();
    void FlashItemIcon();

private:
    using Parts = std::vector<Ref<Renderer>>;
    struct Layout;
    /// One of a costume's bonuses.
    struct StatRow {
        void Read(Reader& reader);
        void SetShown(bool shown) const;

        Ref<Sprite> icon;
        Ref<TextMesh> sign, value;
    };

    void Awake();
    void Start();
    void Update();
    void Open(const Layout& layout, const Parts& wareParts);
    void ShowMark(bool shown, SpriteName look, Vector3 position);
    /// Tints the price, and says whether the hero can pay it.
    bool CheckPrice();
    void OfferIf(bool wanted);

    Parts panelParts, offerParts, costumeParts, upgradeParts, itemParts;
    std::array<StatRow, 3> rows;
    std::array<Color, 4> kindColors;
    Ref<TextMesh> titleText, priceText, countText;
    Ref<TextMesh> noteText;  ///< Each costume page sets it back to white; no page shows it.
    Ref<Sprite> pictureSprite, upgradeIcon, itemIcon, markSprite;
    Ref<Sprite> buyButton;  ///< The glow that invites a press.
    Ref<GameObject> textBlock;
    Ref<Animation> offerAnimation, buyPulse, countBump, markAnimation;
    Ref<ToggleSpriteButton> costumeButton;
    Ref<ValueButton> offerButton;
    Ref<HeroController> hero;
    int page = 0, price = 0;
    bool itemAvailable = false;
};

}  // namespace cinder
