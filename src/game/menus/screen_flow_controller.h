#pragma once

#include <functional>

#include "game/menus/campaign_progress.h"
#include "game/menus/menu_audio.h"
#include "game/menus/menu_awards.h"
#include "game/stage/device_class.h"
#include "platform/engine/script.h"

namespace cinder {

class Animation;
class GestureCamera;
class MenuCard;
class Renderer;

enum class MenuPanel { None, Shop, Costumes, HeroStatus, Achievements, Options, StageSelect };
constexpr const char* EnumNames(MenuPanel) { return "None Shop Costumes HeroStatus Achievements Options StageSelect"; }

/// The hub of the menu scene: its start-up, which panel is open, the way between panels, and the way out to a stage.
class ScreenFlowController final : public Script {
public:
    static void Describe(ScriptType<ScreenFlowController>& type);
    static Ref<ScreenFlowController> Find();

    /// Panels and pages hide by standing far away, so that their scripts keep running.
    static constexpr float kParkedY = 2000;

    bool IsOpen(MenuPanel panel) const { return openPanel == panel; }
    /// Open, and not in the middle of a purchase.
    bool IsReady(MenuPanel panel) const { return IsOpen(panel) && !busy; }
    /// Whether the object is part of the open panel, or of its reset prompt while that stands in for it.
    bool Shows(const GameObject& object) const;

    Routine Open(MenuPanel panel, int chapter = 0);
    /// Closes whichever panel is open.
    Routine Close();
    Routine OpenOptionsSubPage();
    /// Back from the controls to the options.
    Routine CloseOptionsSubPage();
    bool ShowsOptionsSubPage() const;
    /// Each swaps the open panel, the shop or the hero's status, with its prompt.
    void ShowResetPrompt();
    void HideResetPrompt();
    /// Gives back the points spent in the open panel.
    void ResetOpenPanel();
    void ReadOpenPanelSaved();
    Routine LoadStage(int stage);

    /// Saves a change as one group. One that cannot be saved is told to the player, and the menu goes on.
    bool SaveOrTell(const std::function<void()>& change);

    /// A shower of sparks from that point.
    void Burst(Ref<GameObject> point);
    /// The sparks of a blade equipped or an upgrade bought, over the button of either strip.
    void BurstCostume() { Burst(costumeBurstPoint); }

    bool allStagesOpen = false, allCostumesOpen = false;
    DeviceClass deviceClass = DeviceClass::Unknown;
    int stageProgress = 1;                  ///< The highest open stage.
    bool mainMenuIdle = false;              ///< The map shows, and a panel may open.
    MenuPanel openPanel = MenuPanel::None;  ///< None also while one is on its way in or out.
    bool busy = false;                      ///< Set by a panel for the moment of a purchase.
    float backdropAlpha = 0;
    MenuAudio audio;
    MenuAwards awards;

private:
    void Awake();
    Routine Start();
    Routine Celebrate(Campaign::ChapterEnd end);
    Routine EnterMainMenu(float delay);
    void HideMainMenu();
    void ShowMainMenu();
    Ref<GameObject> Root(MenuPanel panel) const;
    Ref<GameObject> PromptOfOpenPanel() const;
    void Enter(MenuPanel panel, int chapter);
    void Park(MenuPanel panel);
    void FadeBackdrop(float from, float to);
    std::vector<Ref<MenuCard>> CardsOf(MenuPanel panel) const;
    void SetBackdropAlpha(float alpha);
    void SetCaptionAlpha(float alpha);
    void RunFader(Message way);
    Routine TellSaveFailed();
    Routine SwapOptionsPages(bool toSubPage);

    int fallbackChoice = 0;
    Ref<GameObject> layoutAnchor, sceneExitTarget;
    Ref<Script> screenFader;
    Ref<GestureCamera> menuCamera;
    Ref<Animation> menuAnimation;
    Ref<GameObject> shopPanel, costumePanel, heroStatusPanel, achievementsPanel, optionsPanel, stageSelectPanel;
    Ref<GameObject> optionsSubPage, heroPrompt, shopPrompt, saveFailedLine, costumeBurstPoint;
    Ref<Renderer> backdrop, panelTint;
    /// Empty in our menu, which fades no caption: a scene that has one names it here.
    Ref<Renderer> caption, captionSecond;
};

}  // namespace cinder
