#pragma once

#include <array>

#include "game/menus/carousel.h"
#include "game/stage/stage_stat_table.h"

namespace cinder {

class Animation;
class LocalizedPagedText;
class TextMesh;
class UpgradeCard;

/// Sells the fifteen permanent upgrades for points. An upgrade's `type` is its card's place on the strip, -7 to 7.
class UpgradeShopScreen final : public CarouselScreen {
public:
    static constexpr int kMaxLevel = 3;

    /// How an upgrade stands, and the terms of its next level.
    struct Offer {
        bool IsMaxed() const { return level >= kMaxLevel; }

        int upgrade = 0, level = 0, cost = 0;
        int requiredLevel = 0;  ///< 0 where the story opens the upgrade instead.
        bool allowed = false, affordable = false;
    };

    static void Describe(ScriptType<UpgradeShopScreen>& type);
    static bool IsType(int type);
    Offer OfferAt(int type) const;

    /// The strip has been grabbed.
    void DisarmBuyButton() { SetArmed(false); }
    void HideMessages();
    /// The strip has come to rest.
    void SelectUpgrade(int type);
    void ShowCurrentEffect(int type);
    void ShowNextEffect(int type);

    /// Gives back every point that the hero has earned.
    void ResetUpgrades();

private:
    void Awake();
    void Start();
    bool IsOpen() const override;
    void Act() override;
    void Buy(int type);
    void ShowSelection();
    void ShowPoints();

    std::vector<Ref<UpgradeCard>> cards;
    std::vector<Ref<TextMesh>> pointsTexts;
    std::vector<Ref<Renderer>> pointsMarks;
    Ref<Animation> shortfallMessage, requirementMessage;
    Ref<TextMesh> requirementText;
    Ref<GameObject> maxMarker, currentEffectRoot, nextEffectRoot;
    Ref<LocalizedPagedText> currentEffectText, nextEffectText;

    std::array<int, TripleTable::kUpgradeCount> levels{};
    int heroLevel = 1, points = 0, tier = 1, selectedType = 0;
};

}  // namespace cinder
