/*
 * Lets the player pick a stage from a chapter's page and start it. A page builds one button for
 * each stage in its range and gives it the page's start button as target. An open stage button
 * sends its stage there by msg::SetStage when touched, and the page offers its latest open stage
 * the same way. The start button keeps only that number, and loads the stage through the
 * ScreenFlowController when it acts.
 */
#include "game/menus/stage_select.h"

#include <algorithm>

#include "game/menus/campaign_progress.h"
#include "game/names/menus.h"
#include "game/names/save_keys.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

// Stages from kFirstTrial up are labelled by letter: 1001 is A and 1003 is C, so the letters run
// out after 1026.
constexpr int kNoStage = 0, kFirstTrial = 1001;
constexpr float kButtonSpacing = 132;

/// Starts the chosen stage.
class StageStartButton final : public MenuControl {
public:
    static void Describe(ScriptType<StageStartButton>& type) {
        type.Include<MenuControl>();
        type.On(msg::SetStage, &StageStartButton::SetStage);
    }

private:
    // A repeated choice returns before the sound. As the stage begins at kNoStage, a first offer
    // of kNoStage is silent too.
    void SetStage(int value) {
        if (value == stage) return;
        stage = value;
        AudioController::Play(sound::StageChoiceSound);
    }

    /// Up, to the chosen stage on the page in view: a side stage stands on more than one.
    Ref<UiItem> Toward(Vector2 way) const override {
        if (way != Vector2{0, 1}) return {};
        // The button's parent is its row, and the object above that is the one whose height tells
        // whether the page is parked.
        for (const Ref<StageSelectButton>& button : FindAll<StageSelectButton>())
            if (button->stage == stage &&
                button->Object()->Parent()->Parent()->LocalPosition().y != ScreenFlowController::kParkedY)
                return button->Get<UiItem>();
        return {};
    }

    // A crash mended: with no stage chosen, a page with none open, or a stage whose scene is not made yet, it would
    // load a scene that does not exist.
    bool IsLive() const override { return Campaign::StageExists(stage) && controller->IsReady(MenuPanel::StageSelect); }
    void Act() override {
        StartRoutine(controller->LoadStage(stage));
        // With no panel open IsLive answers false, so this button is no longer live while the
        // stage loads.
        controller->openPanel = MenuPanel::None;
        controller->audio.ApplyAudioSettings();
        AudioController::Play(sound::StageStartSound);
    }

    int stage = kNoStage;
};

}  // namespace

void StageSelectButton::Describe(ScriptType<StageSelectButton>& type) {
    type.Include<MenuControl>();
    type.Field("number", &StageSelectButton::number);
    type.On(msg::Start, &StageSelectButton::Start);
    type.On(msg::Select, &StageSelectButton::OnPress);
    type.On(msg::Refresh, &StageSelectButton::Refresh);
}

// With every stage open, each button keeps its open look as the prefab has it.
void StageSelectButton::Start() {
    MenuControl::Start();
    if (!controller->allStagesOpen) Refresh();
}

void StageSelectButton::Refresh() {
    // Only fills in a missing key: the test below reads the controller's stageProgress, not this
    // value.
    if (!SaveApi::Exists(save::stageProgress)) SaveApi::Save(save::stageProgress, 1);
    // At a progress of 4, stages 1 to 4 are open and 5 is grey, while side stage 1001 needs
    // alwaysOpen.
    open = alwaysOpen || controller->stageProgress >= stage;
    for (const Ref<Renderer>& face : tint) face->color = open ? kWhite : kGrey;
}

Ref<UiItem> StageSelectButton::Toward(Vector2 way) const {
    if (way.x == 0) return {};
    Ref<StageSelectButton> nearest;
    for (GameObject* other : Object()->Parent()->Children()) {
        const Ref<StageSelectButton> button = other->Get<StageSelectButton>();
        // The direction's sign makes distances ahead positive either way: from x = -66 going left,
        // a button at -198 is 132 ahead and one at 66 is -132. This button itself gives 0 and is
        // skipped.
        const float ahead = (other->LocalPosition().x - Object()->LocalPosition().x) * way.x;
        if (!button || ahead <= 0 || !button->TakesFocus()) continue;
        if (!nearest || ahead < (nearest->Object()->LocalPosition().x - Object()->LocalPosition().x) * way.x)
            nearest = button;
    }
    return (nearest ? nearest->Object() : Object())->Get<UiItem>();
}

void StageSelectButton::OnPress() {
    if (IsLive()) Act();
}

void StageSelectButton::Act() { target->Send(msg::SetStage, stage); }

void ChapterPage::Describe(ScriptType<ChapterPage>& type) {
    type.Field("chapter", &ChapterPage::chapter);
    type.Field("stages", &ChapterPage::stages);
    type.Field("alwaysOpen", &ChapterPage::alwaysOpen);
    type.Field("title", &ChapterPage::title);
    type.Field("row", &ChapterPage::row);
    type.Field("startButton", &ChapterPage::startButton);
    type.On(msg::Start, &ChapterPage::Start);
    type.On(msg::ChapterPageMessage, &ChapterPage::OfferLatestStage);
}

void ChapterPage::Start() {
    title->SetText(GlobalSettings::Text("chapters", chapter));
    const auto [first, last] = stages;
    for (int stage = first; stage <= last; ++stage) {
        const Ref<StageSelectButton> button = Instantiate(prefab::StageButtonPrefab, row)->Get<StageSelectButton>();
        // Centres the row on 0: for stages 1 to 4 the factor runs -3, -1, 1, 3, which gives -198,
        // -66, 66 and 198.
        button->Object()->SetLocalX(kButtonSpacing * static_cast<float>(2 * stage - first - last) / 2);
        button->stage = stage;
        button->alwaysOpen = std::ranges::find(alwaysOpen, stage) != alwaysOpen.end();
        button->target = startButton;
        // The side stages are lettered: a page may hold several.
        button->number->SetText(stage < kFirstTrial ? Concat(stage)
                                                    : std::string(1, static_cast<char>('A' + stage - kFirstTrial)));
        buttons.push_back(button);
    }
}

// The buttons stand in rising stage order, so the last match is the highest. With no match
// kNoStage is sent, which clears what the start button held.
void ChapterPage::OfferLatestStage() const {
    int latest = kNoStage;
    for (const Ref<StageSelectButton>& button : buttons)
        if (button->IsOpen() && Campaign::StageExists(button->stage)) latest = button->stage;
    startButton->Send(msg::SetStage, latest);
}

void RegisterStageSelect(ScriptRegistry& registry) { registry.Add<StageStartButton, StageSelectButton, ChapterPage>(); }

}  // namespace cinder
