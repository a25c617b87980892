#pragma once

#include "platform/engine/script.h"

namespace cinder {

class SpecialMenu;
class SpecialSwitch;
class Sprite;
class StageState;

/// The hero's fighting style: it picks the charged skill and the special move. Numbered as the options panel counts.
enum class SpecialMove { None, A, B, C };

/// The icon of special 1 to 3.
SpriteName SpecialIconSprite(int special);

/// Keeps the chosen special move, its HUD icon and the options panel in step. Part of `StageState`.
class SpecialSelector {
public:
    explicit SpecialSelector(StageState& stage) : stage(stage) {}

    void Setup();
    void FadeFlash();
    void SelectOption(int index);
    void CycleSpecial();
    /// The options panel's choice, 1 to 3.
    void ChooseSpecial(int special);
    /// Hides the switch while there is only one special to choose.
    void RefreshSpecialAvailability();

private:
    void ShowChoice(int special);

    StageState& stage;
    int specialIndex = 1;
    Ref<Sprite> specialIcon, flashSprite;
    Ref<SpecialSwitch> specialIconHolder;
    Ref<SpecialMenu> optionsPanel;
};

}  // namespace cinder
