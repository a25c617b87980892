#pragma once

#include <array>

#include "game/menus/menu_interfaces.h"
#include "game/menus/points_display.h"
#include "platform/engine/script.h"

namespace cinder {

class Animation;
class HeroSlotButton;
class LocalizedPagedText;
class Renderer;
class ScreenFlowController;
class Sprite;

enum class HeroStat { Strength, Health, Skill, Luck };
constexpr const char* EnumNames(HeroStat) { return "Strength Health Skill Luck"; }

/// Where the player chooses a hero and spends stat points. Changes are pending until the panel closes.
class HeroStatusScreen final : public Script, public ResettablePanel, public ConfirmingPanel {
public:
    static void Describe(ScriptType<HeroStatusScreen>& type);

    /// Raises the stat by 1 or, as far as it is not yet confirmed, lowers it by -1. Says whether it could.
    bool Change(HeroStat stat, int step);
    void ShowStatInfo(HeroStat stat);
    void Choose(int hero);

    bool ConfirmOnClose() override;
    void ResetPoints() override;
    void ReadSaved() override;

private:
    struct Row {
        void Read(Reader& reader);
        bool IsPending() const { return level > floor; }

        Ref<TextMesh> valueText;
        Ref<Renderer> plus, minus;
        Ref<Animation> animation;
        int level = 0;
        int floor = 0;  ///< The confirmed level.
    };

    void Load();
    void ReadStats();
    void Setup();
    bool CanRaise(const Row& row) const;
    void Refresh();
    void Confirm();
    void SaveStats() const;
    void RefillHealth() const;

    void ShowDefaultInfo();
    void ShowHeroInfo(int hero);
    void ShowInfoPage(int page, Vector2 textAt);
    /// Puts the info where `textAt` says, with the story and gift texts only for a hero.
    void PlaceInfo(Vector2 textAt, bool ofHero);
    void ShowIcon(SpriteName icon, float scale);

    std::vector<Ref<HeroSlotButton>> Slots() const;
    /// The selected hero's slot; empty if it has none.
    Ref<HeroSlotButton> MoveOntoSelected(Ref<GameObject> marker) const;
    Ref<HeroSlotButton> MoveCursor();
    void HideSelectionFrame();
    void UpdateNewMarker();

    std::array<Row, 4> rows;
    PointsDisplay pointsDisplay;
    Ref<GameObject> slotGrid, resetBurstPoint;
    Ref<Sprite> frame;         ///< Around the slot touched last.
    Ref<Animation> cursor;     ///< On the confirmed hero.
    Ref<Animation> newMarker;  ///< On the map, while a recruit has not been looked at.
    Ref<LocalizedPagedText> infoText, infoTextB, infoTextC;
    Ref<GameObject> infoAnchor, infoAnchorC;
    Ref<Sprite> infoIcon;
    Ref<ScreenFlowController> flow;

    int heroLevel = 1, statPoints = 0, selectedHero = 0, confirmedHero = 0;
    bool frameHidden = true;
};

}  // namespace cinder
