#pragma once

#include <array>

#include "game/menus/carousel.h"
#include "game/widgets/global_settings.h"

namespace cinder {

class CostumeCard;
class LocalizedPagedText;
class TextMesh;

/// The four bonuses of a costume.
class TextPanel final : public Script {
public:
    static void Describe(ScriptType<TextPanel>& type);

    void Show(int costume);
    void Hide() { SetShown(false); }

private:
    void SetShown(bool shown);

    std::array<Ref<TextMesh>, 4> valueTexts;
    std::vector<Ref<Renderer>> panelRenderers;
};

/// Lets the player equip any blade found so far. An `index` is a card's place on the strip, -22 to 22.
class CostumeScreen final : public CarouselScreen {
public:
    static void Describe(ScriptType<CostumeScreen>& type);
    /// Costumes 1 to 23 run to the right of the middle and the rest to the left; 0 beyond the ends.
    static int CostumeAt(int index);
    bool IsUnlocked(int costume) const;

    /// The strip has been grabbed.
    void DisableEquip();
    /// The strip has come to rest.
    void FocusEntry(int index);
    void ShowEntryInfo(int index);

private:
    void Awake();
    void Start();
    bool IsOpen() const override;
    void Act() override;

    std::vector<Ref<CostumeCard>> cards;
    Ref<LocalizedPagedText> infoText;
    Ref<TextMesh> infoHeading;
    Ref<TextPanel> textPanel;

    std::vector<int> unlocked;  ///< Content's list stands only when the menu opens all costumes.
    int focusedIndex = 0, selectedCostume = 1;
};

}  // namespace cinder
