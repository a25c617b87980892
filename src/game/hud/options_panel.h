#pragma once

#include <array>

#include "game/stage/stage_interfaces.h"
#include "platform/engine/script.h"

namespace cinder {

class Animation;
class DirectionalJoystick;
class HeroController;
class KeyTextButton;
class LocalizedPagedText;
class Partner;
class RealtimeCounterPanel;
class Sprite;
class StageInfoScreen;
class StageState;

/// The pause panel: five consumable items and the choice of special move. It runs on real time, and what an item
/// does happens once the game runs again. Items and specials are numbered from 1.
class OptionsPanel final : public Script, public SpecialMenu {
public:
    static constexpr int kItemCount = 5;
    static constexpr int kHealItem = 1, kAttackBoostItem = 2, kEnergyBoostItem = 3, kReviveItem = 5;
    static constexpr std::array<int, kItemCount> kItemMaxima{5, 3, 3, 9, 1};

    static void Describe(ScriptType<OptionsPanel>& type);
    /// The scene's panel; throws if there is none.
    static Ref<OptionsPanel> Find();

    /// Pauses the game, if it runs at full speed.
    void Open();
    /// Resumes the game a moment later.
    void Close();
    void ShowMainPage();
    void HideMainPage();
    void ShowSecondPage();
    void HideSecondPage();

    int ItemCount(int item) const { return itemCounts.at(item - 1); }
    /// Takes back the count on disk, after a change that could not be saved.
    void ReadSavedCount(int item);
    /// Both stay between 0 and the item's maximum, and save the count. `GainItem` is also a message.
    void GainItem(int item);
    void UseItem(int item);
    /// Makes the item act when the panel has closed.
    void QueueItem(int item) { pendingItems.at(item - 1) = true; }
    void HealNow();
    /// 0 selects none.
    void SelectItem(int item);
    void SelectNone() { SelectItem(0); }
    void ShowDetail();
    void ShowItemPage(int page);

    void ChooseSpecial(int special) override;
    void RefreshSpecialButtons() override;
    void FlashSpecial();

    void PlaySpecialSound() override;
    void PlayClickSound();
    void PlaySelectSound();

    bool mainPageActive = false;
    bool secondPageShown = false;
    int selectedItem = 0;
    int chosenSpecial = 0;
    bool hasPartnerF = false, hasPartnerG = false;  ///< Read once, at the start.

private:
    void Awake();
    Routine Start();
    void Update();
    void AnimatePaused();
    void FinishClosing();
    void SlideOut();
    void StoreCount(int item, int count);
    void ShowCount(int item);
    Routine HealRoutine();

    Ref<StageState> stageState;
    Ref<HeroController> hero;
    Ref<DirectionalJoystick> joystick;
    Ref<KeyTextButton> quickButton;
    Ref<Partner> partnerF, partnerG;
    Ref<Sprite> dimmerSprite, specialIcon;
    Ref<Animation> panelAnimation, detailAnimation, secondPageAnimation;
    std::vector<Ref<LocalizedPagedText>> pageTexts;
    std::array<Ref<RealtimeCounterPanel>, kItemCount> itemSlots;
    std::vector<Ref<StageInfoScreen>> specialButtons;
    std::array<int, kItemCount> itemCounts{};
    std::array<bool, kItemCount> pendingItems{};
    bool isOpen = false, isClosing = false, fadeDimmerOnClose = false;
    float closeTimer = 0;
};

}  // namespace cinder
