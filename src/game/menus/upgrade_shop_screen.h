#pragma once

#include <array>

#include "game/menus/carousel.h"
#include "game/menus/points_display.h"
#include "game/stage/stage_stat_table.h"

namespace cinder {

class LocalizedPagedText;

/// How an upgrade stands, and the terms of its next level.
struct UpgradeOffer {
    static constexpr int kMaxLevel = 3;
    bool IsMaxed() const { return level >= kMaxLevel; }

    int upgrade = 0, level = 0, cost = 0;
    int requiredLevel = 0;  ///< Of the hero; 0 where the story opens the upgrade instead.
    bool allowed = false, affordable = false;
};

/// Sells the fifteen permanent upgrades for points. An upgrade's `type` is its card's place on the strip, -7 to 7.
class UpgradeShopScreen final : public CarouselScreen, public ResettablePanel {
public:
    UpgradeShopScreen() : CarouselScreen(MenuPanel::Shop, FlowLookUp::AsItStarts) {}
    static void Describe(ScriptType<UpgradeShopScreen>& type);

    static bool OnStrip(int type);
    /// Of a type on the strip.
    UpgradeOffer OfferAt(int type) const;
    void OnPageSettled(int page) override;
    void ResetPoints() override;
    void ReadSaved() override;

private:
    void Awake();
    void ReadLevels();
    void Act() override;
    void SelectUpgrade(int type);
    /// Parks the other two; with none, all three.
    void ShowMessage(Ref<GameObject> message);
    void ShowEffects(const UpgradeOffer& offer);

    PointsDisplay pointsDisplay;
    Ref<GameObject> shortfallMessage, requirementMessage, maxMarker, currentEffectRoot, nextEffectRoot, resetBurstPoint;
    Ref<TextMesh> requirementText;
    Ref<LocalizedPagedText> currentEffectText, nextEffectText;

    std::array<int, TripleTable::kUpgradeCount + 1> levels{};  ///< By upgrade, from 1.
    int heroLevel = 1, points = 0, tier = 1, selectedType = 0;
};

}  // namespace cinder
