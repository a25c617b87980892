#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class HeroSlotButton;
class LocalizedPagedText;
class Renderer;
class ScreenFlowController;
class Sprite;
class TextMesh;

enum class HeroStat { Strength, Health, Skill, Luck };
constexpr const char* EnumNames(HeroStat) { return "Strength Health Skill Luck"; }

/// Where the player chooses a hero and spends stat points. Changes are pending until `Confirm`.
class HeroStatusScreen final : public Script {
public:
    static void Describe(ScriptType<HeroStatusScreen>& type);

    void Raise(HeroStat stat);
    /// Takes back only what is not yet confirmed.
    void Lower(HeroStat stat);
    void ShowStatInfo(HeroStat stat);
    /// Marks the hero of that slot and shows the hero's page.
    void Choose(const HeroSlotButton& slot);

    bool HasPendingChange() const;
    void Confirm();
    void HideSelectionFrame();
    void UpdateNewMarker();
    /// Gives back every point that the hero has earned, and saves at once.
    void ResetStats();

private:
    struct Row {
        void Read(Reader& reader);

        Ref<TextMesh> valueText;
        Ref<Renderer> plus, minus;
        Ref<Animation> animation;
        int level = 0;
        int floor = 0;  ///< The confirmed level.
    };

    void Load();
    void Setup();
    void Refresh();
    void Change(HeroStat stat, int levels);
    void SaveStats() const;
    void RefillHealth() const;
    void ShowDefaultInfo();
    void ShowHeroInfo(int hero);
    void LayOutInfo(Vector2 textAt, bool ofHero);
    void ShowIcon(SpriteName icon, float scale);
    Ref<HeroSlotButton> SelectedSlot() const;
    void MoveOntoSelected(Ref<GameObject> marker) const;
    void MoveCursor();

    std::array<Row, 4> rows;
    std::vector<Ref<HeroSlotButton>> slots;
    std::vector<Ref<TextMesh>> pointsTexts;
    std::vector<Ref<Renderer>> pointsMarkers, newMarkers, heroInfoRenderers;
    Ref<LocalizedPagedText> infoText, infoTextB, infoTextC;
    Ref<GameObject> infoAnchor, infoAnchorC;
    Ref<Sprite> infoIcon;
    Ref<Sprite> frame;      ///< Around the slot touched last.
    Ref<Animation> cursor;  ///< On the confirmed hero.
    Ref<ScreenFlowController> flow;

    int heroLevel = 1, statPoints = 0, selectedHero = 0, confirmedHero = 0;
    bool frameHidden = true;
};

}  // namespace cinder
