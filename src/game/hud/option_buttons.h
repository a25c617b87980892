#pragma once

#include "game/widgets/button.h"

namespace cinder {

class Animation;
class TextMesh;

/// An item's count as a button shows it: the number and its shadow, which vanish at zero.
struct ItemCountLabel {
    void Read(Reader& reader);
    void SetNumber(int count) const;
    void SetShown(bool shown) const;

    Ref<TextMesh> text, shadow;
};

/// An item's slot on the options panel: the first press selects the item and the second uses it.
class RealtimeCounterPanel final : public Button {
public:
    RealtimeCounterPanel() : Button({.shade = kDeepShade}) {}
    static void Describe(ScriptType<RealtimeCounterPanel>& type);

    void SetCount(int count);
    void ShowSelected();
    void ShowUnselected();

private:
    bool IsLive() const override;
    void Act() override;
    void SetUsable(bool usable);
    void AdvanceOnRealTime();

    ItemCountLabel label;
    Ref<Animation> animation;
    int itemType = 0;  ///< One less than the item's number.
    bool active = false;
    float realDelta = 0, lastRealtime = 0;
};

/// A special move's button on the options panel.
class StageInfoScreen final : public Button {
public:
    StageInfoScreen() : Button({.trigger = Trigger::Press}) {}
    static void Describe(ScriptType<StageInfoScreen>& type);

    void RefreshLock();
    void ShowHighlight() { highlight->SetActive(true); }
    void HideHighlight() { highlight->SetActive(false); }

private:
    bool IsLive() const override;
    void Act() override;

    Ref<Renderer> sprite;
    Ref<GameObject> highlight;
    int presetType = 0;  ///< One less than the special's number.
    bool active = true;
};

/// The HUD's shortcut to the healing item; invisible while the hero has none.
class KeyTextButton final : public Button {
public:
    KeyTextButton();
    static void Describe(ScriptType<KeyTextButton>& type);

    void SetCount(int count);
    void Flash();

private:
    bool IsLive() const override { return available; }
    void Act() override;

    ItemCountLabel label;
    std::vector<Ref<Renderer>> sprites;
    Ref<Animation> flashAnimation;
    bool available = false, hidden = false;
};

void RegisterOptionButtons(ScriptRegistry& registry);

}  // namespace cinder
