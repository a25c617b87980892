#pragma once

#include "game/menus/carousel.h"

namespace cinder {

class TextMesh;
struct UpgradeOffer;

/// One upgrade in the shop: a star for each level, and the price or the lock of the next.
class UpgradeCard final : public CarouselCard {
public:
    static void Describe(ScriptType<UpgradeCard>& type);

    void Flash();
    /// Shows how the upgrade stands now; a card that has just been bought also plays its clips.
    void ShowPage(bool justBought);

private:
    void Start();
    void PlayClips(const UpgradeOffer& offer);

    Ref<Animation> lock;
    Ref<TextMesh> levelText, costText;
    std::vector<Ref<Renderer>> unboughtRenderers, boughtRenderers, levelTwoRenderers, maxLevelRenderers, buyRenderers;
};

}  // namespace cinder
