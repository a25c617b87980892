#pragma once

#include "game/menus/carousel.h"

namespace cinder {

class Animation;
class TextMesh;

/// One upgrade in the shop: its level, and the price or the lock of the next.
class UpgradeCard final : public CarouselCard {
public:
    static void Describe(ScriptType<UpgradeCard>& type);

    void Flash();
    /// Shows how the upgrade stands now; a card that has just been bought also celebrates.
    void ShowPage(bool justBought);

private:
    void Start();
    bool CountsWhenFar() const override { return countsFarCards; }
    void Celebrate(int level, bool locked);

    Ref<Animation> lockAnimation;
    Ref<TextMesh> levelText, costText;
    std::vector<Ref<Renderer>> unboughtRenderers, boughtRenderers, levelTwoRenderers, maxLevelRenderers, buyRenderers;
    bool countsFarCards = false;
};

}  // namespace cinder
