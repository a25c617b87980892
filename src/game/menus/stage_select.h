#pragma once

#include "game/menus/menu_control.h"

namespace cinder {

class TextMesh;

/// One stage on a chapter's page. It is open once the progress has reached it, and acts as soon as it is touched.
class StageSelectButton final : public MenuControl {
public:
    static void Describe(ScriptType<StageSelectButton>& type);

    /// Open once the progress has reached its stage, or always; greyed when locked.
    void Refresh();
    bool IsOpen() const { return open; }
    /// Along its row, to the nearest open stage that way, or nowhere: the row keeps the focus.
    Ref<UiItem> Toward(Vector2 way) const override;

    int stage = 0;
    bool alwaysOpen = false;
    Ref<GameObject> target;
    Ref<TextMesh> number;  ///< Its label, which its page writes.

private:
    void Start();
    bool IsLive() const override { return open && controller->IsOpen(MenuPanel::StageSelect); }
    // It acts as it is touched, with no look of being pressed.
    void OnPress() override;
    void Act() override;
    void OnClick() override {}
    void OnRelease() override {}

    bool open = true;
};

/// A chapter's heading and its row of stages.
class ChapterPage final : public Script {
public:
    static void Describe(ScriptType<ChapterPage>& type);

    bool Holds(int stage) const { return stage >= stages.front() && stage <= stages.back(); }

    int chapter = 0;

private:
    void Start();
    void OfferLatestStage() const;

    std::array<int, 2> stages{};  ///< The first and the last.
    std::vector<int> alwaysOpen;  ///< Those open whatever the progress.
    Ref<TextMesh> title;
    Ref<GameObject> row, startButton;
    std::vector<Ref<StageSelectButton>> buttons;
};

void RegisterStageSelect(ScriptRegistry& registry);

}  // namespace cinder
