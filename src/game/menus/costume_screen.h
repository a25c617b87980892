#pragma once

#include "game/menus/carousel.h"
#include "game/widgets/global_settings.h"

namespace cinder {

class LocalizedPagedText;
class Renderer;
class TextMesh;

/// The four bonuses of a blade: their values, and the marks drawn with them. The rest of the panel always shows.
class TextPanel final : public Script {
public:
    static void Describe(ScriptType<TextPanel>& type);

    void Show(int costume);
    /// The values keep their texts, unseen.
    void Hide();

private:
    void ShowParts(bool shown);

    std::array<Ref<TextMesh>, 4> valueTexts;
    std::array<Ref<Renderer>, 4> panelRenderers;
};

/// Lets the player equip any blade found so far. An `index` is a card's place on the strip, -22 to 22.
class CostumeScreen final : public CarouselScreen {
public:
    CostumeScreen() : CarouselScreen(MenuPanel::Costumes, FlowLookUp::AsItWakes) {}
    static void Describe(ScriptType<CostumeScreen>& type);

    /// Blades 1 to 23 run from the middle to the right, and the rest to the left.
    static int CostumeAt(int index) { return index >= 0 ? index + 1 : 23 - index; }
    static bool OnRack(int index);
    bool IsUnlocked(int costume) const;
    void OnPageSettled(int page) override;

private:
    void Awake();
    void Act() override;
    void LoadFlags();
    void FocusEntry(int index);
    void ShowEntryInfo(int costume);

    Ref<LocalizedPagedText> infoText;
    Ref<TextMesh> infoHeading;
    Ref<TextPanel> textPanel;
    int focusedIndex = 0, selectedCostume = 1;
    /// 1 for each blade found, in blade order. Loaded from the save unless the scene opens every blade: then it is the
    /// scene's.
    std::array<int, GlobalSettings::kCostumeCount> unlocked{};
};

}  // namespace cinder
