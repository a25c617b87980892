/*
 * Runs the menu scene: the map with its main menu, the panels that open over it, and the
 * celebration of newly opened chapters at the start. Two fields steer it. `mainMenuIdle` lets a
 * panel open, and `openPanel` names the one in use; while something moves, the first is false and
 * the second None, so further requests fall through. Open and Close are routines that change these
 * fields around their waits, and the order matters. Panels are moved out of view rather than
 * switched off, so where an object stands also tells what is showing.
 */
#include "game/menus/screen_flow_controller.h"

#include <algorithm>

#include "game/menus/gesture_camera.h"
#include "game/menus/map_buttons.h"
#include "game/menus/menu_interfaces.h"
#include "game/menus/reset_buttons.h"
#include "game/menus/stage_select.h"
#include "game/names/battle.h"
#include "game/names/menus.h"
#include "game/names/panels.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using Campaign::FirstClear;

constexpr float kParkedY = ScreenFlowController::kParkedY, kParkedAchievementsX = 3000, kParkedOptionsX = -3000,
                kParkedSubPageX = -4000, kParkedPromptX = -2000;
// Also read back as state: ShowsOptionsSubPage and Shows compare a position with these by ==.
// Whatever shows the sub-page or a prompt has to set exactly this x, and the parked x has to
// differ from it.
constexpr float kSubPageX = 5, kPromptX = -46;
constexpr float kBackdropFadeTime = 0.25f, kMainMenuEntrance = 0.3f, kPanTime = 0.7f, kLeaveTime = 1.5f;
constexpr int kSparksPerBurst = 20, kStageTransition = 2;
/// Frames a second: an open panel barely moves, the map a little more.
constexpr float kSaveFailedSeconds = 4;
constexpr int kPanelDrawRate = 5, kMapDrawRate = 30;

// The panels that open without an argument. The stage select is registered apart, because its
// message carries a chapter.
constexpr std::pair<Message, MenuPanel> kOpeners[] = {{msg::OpenShop, MenuPanel::Shop},
                                                      {msg::OpenCostumes, MenuPanel::Costumes},
                                                      {msg::OpenHeroStatus, MenuPanel::HeroStatus},
                                                      {msg::OpenAchievements, MenuPanel::Achievements},
                                                      {msg::OpenOptions, MenuPanel::Options}};

// Appends the scripts found on `root` first, then those of each child in turn, all the way down.
template <class T>
void CollectUnder(const GameObject& root, std::vector<Ref<T>>& found) {
    for (const Ref<T>& script : root.GetAll<T>()) found.push_back(script);
    for (const GameObject* child : root.Children()) CollectUnder(*child, found);
}

}  // namespace

void ScreenFlowController::Describe(ScriptType<ScreenFlowController>& type) {
    using Self = ScreenFlowController;
    type.Field("fallbackChoice", &Self::fallbackChoice);
    type.Field("allStagesOpen", &Self::allStagesOpen);
    type.Field("allCostumesOpen", &Self::allCostumesOpen);
    type.Field("layoutAnchor", &Self::layoutAnchor);
    type.Field("sceneExitTarget", &Self::sceneExitTarget);
    type.Field("screenFader", &Self::screenFader);
    type.Field("menuCamera", &Self::menuCamera);
    type.Field("menuAnimation", &Self::menuAnimation);
    type.Field("shopPanel", &Self::shopPanel);
    type.Field("costumePanel", &Self::costumePanel);
    type.Field("heroStatusPanel", &Self::heroStatusPanel);
    type.Field("achievementsPanel", &Self::achievementsPanel);
    type.Field("optionsPanel", &Self::optionsPanel);
    type.Field("optionsSubPage", &Self::optionsSubPage);
    type.Field("stageSelectPanel", &Self::stageSelectPanel);
    type.Field("heroPrompt", &Self::heroPrompt);
    type.Field("shopPrompt", &Self::shopPrompt);
    type.Field("saveFailedLine", &Self::saveFailedLine);
    type.Field("costumeBurstPoint", &Self::costumeBurstPoint);
    type.Field("backdrop", &Self::backdrop);
    type.Field("panelTint", &Self::panelTint);
    type.Field("caption", &Self::caption);
    type.Field("captionSecond", &Self::captionSecond);
    // The view belongs to the awards member, so a function reaches it where the other fields use a
    // member pointer.
    type.Field(
        "bannerView", [](Self & self) -> auto& { return self.awards.bannerView; });

    type.Order(-100);
    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Start, &Self::Start);
    for (const auto& opener : kOpeners)
        type.On(opener.first, [panel = opener.second](Self& self) { return self.Open(panel); });
    type.On(msg::OpenStageSelect, [](Self& self, int chapter) { return self.Open(MenuPanel::StageSelect, chapter); });
    type.On(msg::SetBackdropAlpha, &Self::SetBackdropAlpha);
    type.On(msg::SetPanelTintAlpha, [](Self& self, float alpha) { self.panelTint->SetAlpha(alpha); });
    type.On(msg::SetCaptionAlpha, &Self::SetCaptionAlpha);
    type.On(msg::AwardNoticeRoutine, [](Self& self, int award) {
        return self.awards.AwardNoticeRoutine(award, self.deviceClass == DeviceClass::Tablet);
    });
}

Ref<ScreenFlowController> ScreenFlowController::Find() { return FindWithTag<ScreenFlowController>(tag::StageStateTag); }

void ScreenFlowController::Awake() {
    deviceClass = ClassifyDevice(Device::Generation(), fallbackChoice);
    layoutAnchor->SetLocalX(deviceClass == DeviceClass::Tablet      ? -0.3f
                            : deviceClass == DeviceClass::PhoneWide ? 0.6f
                                                                    : 1.3f);
    if (GlobalSettings::staticFlag) Instantiate(prefab::CommonOverlayPrefab);
    // A save without progress starts at stage 1, written before the load below so that there is a
    // value to read.
    if (!SaveApi::Exists(save::stageProgress)) SaveApi::Save(save::stageProgress, 1);
    stageProgress = Campaign::OpenStage(SaveApi::Load<int>(save::stageProgress));
    audio.SetUp();
}

// Sets the map up, then picks one way into the main menu. Each way ends in EnterMainMenu, without
// which `mainMenuIdle` would stay false and no panel could open.
Routine ScreenFlowController::Start() {
    constexpr float kPlainDelay = 0.6f;
    awards.SignIn(this);
    audio.Play();
    RequirePrefab(pool::EffectPool, prefab::MenuSparkPrefab);
    Park(MenuPanel::Shop);
    Park(MenuPanel::StageSelect);
    HideMainMenu();
    // With all stages open nothing is hidden or celebrated, and the flags of first clears stay as
    // they are.
    if (allStagesOpen) {
        co_yield EnterMainMenu(kPlainDelay);
        co_return;
    }

    const Campaign::ChapterEnd* celebrated = nullptr;
    const std::vector<Ref<ChapterButton>> buttons = FindAll<ChapterButton>();
    for (const Campaign::ChapterEnd& end : Campaign::ChapterEnds()) {
        const FirstClear state = Campaign::FirstClearOf(end, stageProgress);
        // Only chapters not yet earned, or earned but not yet celebrated, get the lock message.
        // The rest stay as the scene has them.
        if (state != FirstClear::Never && state != FirstClear::Pending) continue;
        std::array<int, 2> hidden = end.opens;  // hidden by chapter number, shown in the order of their showing
        std::ranges::sort(hidden);
        for (const int chapter : hidden)
            if (chapter != 0) ChapterButton::Find(chapter, buttons)->Send(msg::ButtonLockMessage);
        // One celebration a visit. A second pending end keeps its flag and its hidden chapters
        // until a later Start finds it first.
        if (state == FirstClear::Pending && !celebrated) celebrated = &end;
    }
    const auto ending = static_cast<FirstClear>(SaveApi::LoadOr(save::firstClearFlagFinal, -1));
    awards.CheckAward45(ending != FirstClear::Never);

    if (celebrated) {
        StartRoutine(Celebrate(*celebrated));
    } else if (ending == FirstClear::Pending) {
        // The final end has no chapter to reveal here, so its flag is settled at once. When a
        // chapter is celebrated instead, this branch is skipped and the flag stays pending for a
        // later visit.
        SaveApi::Save(save::firstClearFlagFinal, 0);
        StartRoutine(EnterMainMenu(kPanTime));
    } else {
        StartRoutine(EnterMainMenu(kPlainDelay));
    }
}

// Takes the end by value, so the routine holds its own copy across its waits. With two chapters
// the first lights up after 1 + 0.7 seconds and the second after another 0.6 + 0.7, 3 seconds in
// all.
Routine ScreenFlowController::Celebrate(Campaign::ChapterEnd end) {
    for (const int chapter : end.opens) {
        // A 0 is an empty slot and ends the list, so an end that opens a single chapter has it in
        // front.
        if (chapter == 0) break;
        const bool first = chapter == end.opens.front();
        co_yield Seconds{first ? 1 : 0.6f};
        menuCamera->FocusOn(ChapterButton::Find(chapter)->Position());
        co_yield Seconds{kPanTime};
        ChapterButton::Find(chapter)->Send(msg::StageButtonHighlightMessage);
        // Saved only once the first chapter is lit. If the scene ends earlier, the flag is still
        // pending and the celebration can play again.
        if (first) SaveApi::Save(save::FirstClearFlag(end.stage), 0);
    }
    co_yield EnterMainMenu(kPanTime);
}

Routine ScreenFlowController::EnterMainMenu(float delay) {
    co_yield Seconds{delay};
    ShowMainMenu();
    co_yield Seconds{kMainMenuEntrance};
    // Set after the entrance has had its time; until then Open returns at once.
    mainMenuIdle = true;
}

void ScreenFlowController::HideMainMenu() { menuAnimation->Replay(clip::MainMenuOutClip); }

void ScreenFlowController::ShowMainMenu() {
    menuAnimation->Replay(clip::MainMenuInClip);
    StartRoutine(awards.Award45Routine(this));
}

// Brings a panel in over the map. `chapter` matters to the stage select alone.
Routine ScreenFlowController::Open(MenuPanel panel, int chapter) {
    if (!mainMenuIdle) co_return;
    // Cleared before the first wait, so a second opener pressed during the entrance finds the menu
    // busy and does nothing.
    mainMenuIdle = false;
    menuCamera->ZoomNear();
    HideMainMenu();
    RunFader(msg::SceneExitMessage);
    FadeBackdrop(0, 1);
    for (const Ref<MenuCard>& card : CardsOf(panel)) card->FadeIn();
    // Sent before Enter moves the panel into view.
    if (panel == MenuPanel::HeroStatus) heroStatusPanel->Send(msg::HeroStatusRefreshMessage);
    co_yield Seconds{0.015f};
    Enter(panel, chapter);
    co_yield Seconds{panel == MenuPanel::HeroStatus ? 0.3f : 0.4f};
    // Named only after the entrance, about 0.4 seconds in. Until then IsOpen is false for the
    // panel and Close has nothing to close.
    openPanel = panel;
    Screen::SetDrawRate(kPanelDrawRate);
}

Routine ScreenFlowController::Close() {
    const MenuPanel panel = openPanel;
    if (panel == MenuPanel::None) co_return;
    // Cleared before any wait, so a second press on back returns above instead of closing twice.
    // The local copy carries the panel through the rest.
    openPanel = MenuPanel::None;
    if (panel == MenuPanel::HeroStatus) {
        const bool changed = heroStatusPanel->GetInChildren<ConfirmingPanel>()->ConfirmOnClose();
        AudioController::Play(changed ? sound::ConfirmSound : sound::MenuClickSound);
        // The wait applies only when something was confirmed; an unchanged status starts closing
        // at once.
        if (changed) co_yield Seconds{0.45f};
    }
    menuCamera->ZoomFar();
    FadeBackdrop(1, 0);
    for (const Ref<MenuCard>& card : CardsOf(panel)) card->FadeOut();
    co_yield Seconds{0.08f};
    ShowMainMenu();
    co_yield Seconds{0.07f};
    RunFader(msg::SceneEnterMessage);
    co_yield Seconds{0.3f};
    // CardsOf hands the hero's status the shop's cards, so closing the status leaves their flash
    // colour alone.
    if (panel != MenuPanel::HeroStatus)
        for (const Ref<MenuCard>& card : CardsOf(panel)) card->ResetFlashColor();
    // Parked after the waits, so that the panel stays in place while its cards fade. The menu
    // turns idle only after that: a panel opened sooner could be parked by this older routine.
    Park(panel);
    mainMenuIdle = true;
    Screen::SetDrawRate(kMapDrawRate);
}

Routine ScreenFlowController::OpenOptionsSubPage() {
    if (IsOpen(MenuPanel::Options) && !ShowsOptionsSubPage()) co_yield SwapOptionsPages(true);
}

Routine ScreenFlowController::CloseOptionsSubPage() {
    if (IsOpen(MenuPanel::Options) && ShowsOptionsSubPage()) co_yield SwapOptionsPages(false);
}

bool ScreenFlowController::ShowsOptionsSubPage() const { return optionsSubPage->LocalPosition().x == kSubPageX; }

// Trades one options page for the other. `openPanel` is None while the old page closes, so a press
// in that time fails the IsOpen test of both callers.
Routine ScreenFlowController::SwapOptionsPages(bool toSubPage) {
    const Ref<GameObject> from = toSubPage ? optionsPanel : optionsSubPage,
                          to = toSubPage ? optionsSubPage : optionsPanel;
    const float parkedX = toSubPage ? kParkedOptionsX : kParkedSubPageX, shownX = toSubPage ? kSubPageX : 0;
    openPanel = MenuPanel::None;
    FadeBackdrop(1, 0);
    from->Get<Animation>()->Replay(clip::PanelCloseClip);
    co_yield Seconds{0.3f};
    from->SetLocalX(parkedX);
    co_yield kNextFrame;
    // No wait separates this from the move below, so other code does not see the options open with
    // neither page in place.
    openPanel = MenuPanel::Options;
    to->Get<Animation>()->Replay(clip::PanelOpenClip);
    to->SetLocalPosition({shownX, 0, to->LocalPosition().z});
    FadeBackdrop(0, 1);
}

// The object that stands for a panel. The options answer with whichever page is showing, and None
// gives an empty reference, so callers that use the result directly need a real panel.
Ref<GameObject> ScreenFlowController::Root(MenuPanel panel) const {
    switch (panel) {
        case MenuPanel::Shop: return shopPanel;
        case MenuPanel::Costumes: return costumePanel;
        case MenuPanel::HeroStatus: return heroStatusPanel;
        case MenuPanel::Achievements: return achievementsPanel;
        case MenuPanel::Options: return ShowsOptionsSubPage() ? optionsSubPage : optionsPanel;
        case MenuPanel::StageSelect: return stageSelectPanel;
        case MenuPanel::None: break;
    }
    return {};
}

// The hero's status has the shop's cards fade in its stead.
std::vector<Ref<MenuCard>> ScreenFlowController::CardsOf(MenuPanel panel) const {
    std::vector<Ref<MenuCard>> cards;
    CollectUnder(*Root(panel == MenuPanel::HeroStatus ? MenuPanel::Shop : panel), cards);
    return cards;
}

void ScreenFlowController::Enter(MenuPanel panel, int chapter) {
    const Ref<GameObject> root = Root(panel);
    // The stage select comes in as it stands: its chapter's page is its entrance.
    if (panel != MenuPanel::StageSelect) root->Get<Animation>()->Replay(clip::PanelOpenClip);
    root->SetLocalPosition({0, 0, root->LocalPosition().z});
    if (panel != MenuPanel::StageSelect) return;
    for (const Ref<ChapterPage>& page : FindAll<ChapterPage>()) {
        if (page->chapter != chapter) continue;
        // Only the chosen chapter's page is moved in; Park has left the others at the parked
        // height. Chapter 1 stands at 0, chapter 3 at -16 and any other at -12.
        page->Object()->SetLocalY(chapter == 1 ? 0 : chapter == 3 ? -16 : -12);
        page->Send(msg::ChapterPageMessage);
    }
    AudioController::Play(sound::StageSelectOpenSound);
}

// Puts a panel out of view along one axis; Enter undoes it by setting both x and y to 0.
void ScreenFlowController::Park(MenuPanel panel) {
    if (panel == MenuPanel::Achievements) {
        achievementsPanel->SetLocalX(kParkedAchievementsX);
    } else if (panel == MenuPanel::Options) {
        // Both pages go, even when only one was showing. With the sub-page off its shown x, Root
        // answers with the main options page at the next opening.
        optionsPanel->SetLocalX(kParkedOptionsX);
        optionsSubPage->SetLocalX(kParkedSubPageX);
    } else {
        Root(panel)->SetLocalY(kParkedY);
    }
    if (panel == MenuPanel::StageSelect)
        for (const Ref<ChapterPage>& page : FindAll<ChapterPage>()) page->Object()->SetLocalY(kParkedY);
}

// The backdrop and the panel's tint fade side by side; the menu has no caption of its own to fade.
void ScreenFlowController::FadeBackdrop(float from, float to) {
    // An earlier fade still running would go on writing the same alphas, so it is stopped before
    // the new pair starts.
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), from, to, msg::SetBackdropAlpha, {.time = kBackdropFadeTime});
    Tween::TweenValue(Object(), from, to, msg::SetPanelTintAlpha, {.time = kBackdropFadeTime});
}

void ScreenFlowController::SetBackdropAlpha(float alpha) {
    backdropAlpha = alpha;
    backdrop->SetAlpha(alpha);
}

// A caption keeps a second copy for the Spanish lettering, which fades with it.
void ScreenFlowController::SetCaptionAlpha(float alpha) {
    caption->color = kWhite.WithAlpha(alpha);
    if (GlobalSettings::CurrentLanguage() == Language::Spanish) captionSecond->color = kWhite.WithAlpha(alpha);
}

// Stops both directions first, so that an entering and a leaving fade never run against each
// other.
void ScreenFlowController::RunFader(Message way) {
    screenFader->StopRoutine(msg::SceneEnterMessage);
    screenFader->StopRoutine(msg::SceneExitMessage);
    screenFader->StartRoutine(way);
}

// Whether `object` belongs to what is in front: the open panel, or its reset prompt while that is
// up. During a transition, and on the map, nothing does.
bool ScreenFlowController::Shows(const GameObject& object) const {
    if (IsOpen(MenuPanel::None)) return false;
    // The panel is tested first because PromptOfOpenPanel answers with the hero's prompt for every
    // panel but the shop.
    const bool prompting = (IsOpen(MenuPanel::Shop) || IsOpen(MenuPanel::HeroStatus)) &&
                           PromptOfOpenPanel()->LocalPosition().x == kPromptX;
    const GameObject* shown = (prompting ? PromptOfOpenPanel() : Root(openPanel)).Pointer();
    // Climbs from the object through its parents, so the shown root counts as well as anything
    // beneath it.
    for (const GameObject* part = &object; part; part = part->Parent().Pointer())
        if (part == shown) return true;
    return false;
}

Ref<GameObject> ScreenFlowController::PromptOfOpenPanel() const {
    return IsOpen(MenuPanel::Shop) ? shopPrompt : heroPrompt;
}

void ScreenFlowController::ShowResetPrompt() {
    const Ref<GameObject> prompt = PromptOfOpenPanel();
    prompt->Get<Animation>()->Replay(clip::PromptClip);
    // Refreshed before the prompt comes into place, so it arrives with the current purse and the
    // right tint.
    prompt->GetInChildren<SavedValueButton>()->Refresh();
    prompt->SetLocalX(kPromptX);
    // The panel makes room by height alone and `openPanel` keeps its name, so HideResetPrompt can
    // find it and bring it back to 0.
    Root(openPanel)->SetLocalY(kParkedY);
}

void ScreenFlowController::HideResetPrompt() {
    PromptOfOpenPanel()->SetLocalX(kParkedPromptX);
    Root(openPanel)->SetLocalY(0);
}

void ScreenFlowController::ResetOpenPanel() { Root(openPanel)->GetInChildren<ResettablePanel>()->ResetPoints(); }

// Puts a panel back to its saved state after a reset that could not be saved.
void ScreenFlowController::ReadOpenPanelSaved() { Root(openPanel)->GetInChildren<ResettablePanel>()->ReadSaved(); }

Routine ScreenFlowController::LoadStage(int stage) {
    // The loading scene is what gets loaded below, so the stage's own scene is left in the save
    // first.
    SaveApi::Save(save::nextSceneKey, Campaign::SceneOf(stage).Text());
    sceneExitTarget->Send(msg::TransitionModeMessage, kStageTransition);
    sceneExitTarget->Send(msg::SceneExitMessage);
    co_yield Seconds{kLeaveTime};
    Scenes::Load(scene::LoadingScene);
}

// Runs `change` as one save and answers whether it held. On a standard exception it logs the
// cause, shows the failure line and returns false. Fields the change touched in memory are the
// caller's to restore, as the paying button does with its purse.
bool ScreenFlowController::SaveOrTell(const std::function<void()>& change) {
    try {
        SaveApi::SaveTogether(change);
        return true;
    } catch (const std::exception& error) {
        Log::Error(error.what());
        StartRoutine(TellSaveFailed());
        return false;
    }
}

Routine ScreenFlowController::TellSaveFailed() {
    saveFailedLine->SetActive(true);
    saveFailedLine->Get<Animation>()->Replay(clip::ShopMessageClip);
    co_yield Seconds{kSaveFailedSeconds};
    saveFailedLine->SetActive(false);
}

// The sparks all spawn at one position; nothing here spreads them.
void ScreenFlowController::Burst(Ref<GameObject> point) {
    for (int i = 0; i < kSparksPerBurst; ++i) Pool(pool::EffectPool).Spawn(prefab::MenuSparkPrefab, point->Position());
}

}  // namespace cinder
