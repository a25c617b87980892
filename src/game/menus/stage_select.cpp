#include "game/menus/stage_select.h"

#include <algorithm>

#include "game/menus/panel_texts.h"
#include "game/names/menus.h"
#include "game/widgets/localized_text.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr int kNoStage = 0, kFirstTrial = 1001;
constexpr float kButtonSpacing = 132, kDeadButtonAlpha = 0.3f;

/// Starts the chosen stage, and shows which that is.
class StageStartButton final : public MenuControl {
public:
    static void Describe(ScriptType<StageStartButton>& type) {
        type.Include<MenuControl>();
        type.Field("stageTitle", &StageStartButton::stageTitle);
        type.Field("stageDetails", &StageStartButton::stageDetails);
        type.Field("cursor", &StageStartButton::cursor);
        type.On(msg::SetStage, &StageStartButton::SetStage);
    }

private:
    void SetStage(int value) {
        if (value == stage) return;
        stage = value;
        // Quiet while the panel opens and its page offers its latest stage.
        if (controller->IsOpen(MenuPanel::StageSelect)) AudioController::Play(sound::StageChoiceSound);
        if (stage == kNoStage) {
            // No stage is a page of its own: the panel says why there is nothing to start.
            stageTitle->ShowLine(TextOf(PanelText::StageNotOpen));
            stageDetails->ShowLine(TextOf(PanelText::StageNotOpenDetails));
        } else {
            stageTitle->Restart(stage);
            stageDetails->Restart(stage);
        }
        for (const Ref<Renderer>& part : tint) part->SetAlpha(stage == kNoStage ? kDeadButtonAlpha : 1);
        cursor->SetActive(stage != kNoStage);
        for (const Ref<StageSelectButton>& button : FindAll<StageSelectButton>()) {
            // A side stage stands on more than one page: the ring goes to the page in view.
            if (button->stage != stage ||
                button->Object()->Parent()->Parent()->LocalPosition().y == ScreenFlowController::kParkedY)
                continue;
            cursor->SetParent(button->Object());
            cursor->SetLocalPosition(kForward);
            cursor->SetLocalScale(kOne);
        }
    }

    /// Up, to the chosen stage.
    Ref<UiItem> Toward(Vector2 way) const override {
        if (way != Vector2{0, 1} || !cursor->IsActive()) return {};
        const Ref<GameObject> chosen = cursor->Parent();
        return chosen && chosen->Get<StageSelectButton>() ? chosen->Get<UiItem>() : Ref<UiItem>{};
    }

    // A page with no stage open has nothing to load.
    bool IsLive() const override { return stage > kNoStage && controller->IsReady(MenuPanel::StageSelect); }
    void Act() override {
        StartRoutine(controller->LoadStage(stage));
        controller->openPanel = MenuPanel::None;
        controller->audio.ApplyAudioSettings();
        AudioController::Play(sound::StageStartSound);
    }

    Ref<LocalizedPagedText> stageTitle, stageDetails;
    Ref<GameObject> cursor;
    int stage = -1;
};

}  // namespace

void StageSelectButton::Describe(ScriptType<StageSelectButton>& type) {
    type.Include<MenuControl>();
    type.Field("number", &StageSelectButton::number);
    type.Field("lockMark", &StageSelectButton::lockMark);
    type.Field("clearedMark", &StageSelectButton::clearedMark);
    type.Field("unavailableMark", &StageSelectButton::unavailableMark);
}

// The flow made the progress key as it woke, and nothing removes it, so a button need not make it again.
void StageSelectButton::Refresh() {
    const bool exists = Campaign::StageExists(stage);
    open = exists && (alwaysOpen || controller->allStagesOpen || controller->stageProgress >= stage);
    // The side stages are lettered: a page may hold several.
    number->SetText(stage < kFirstTrial ? Concat(stage) : std::string(1, static_cast<char>('A' + stage - kFirstTrial)));
    for (const Ref<Renderer>& face : tint) face->color = open ? kWhite : kGrey;
    lockMark->SetActive(exists && !open);
    clearedMark->SetActive(exists && controller->stageProgress > stage);
    unavailableMark->SetActive(!exists);
}

Ref<UiItem> StageSelectButton::Toward(Vector2 way) const {
    if (way.x == 0) return {};
    Ref<StageSelectButton> nearest;
    for (GameObject* other : Object()->Parent()->Children()) {
        const Ref<StageSelectButton> button = other->Get<StageSelectButton>();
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
        button->Object()->SetLocalX(kButtonSpacing * static_cast<float>(2 * stage - first - last) / 2);
        button->stage = stage;
        button->alwaysOpen = std::ranges::find(alwaysOpen, stage) != alwaysOpen.end();
        button->target = startButton;
        button->Refresh();
        buttons.push_back(button);
    }
}

void ChapterPage::OfferLatestStage() const {
    int latest = kNoStage;
    for (const Ref<StageSelectButton>& button : buttons)
        if (button->IsOpen()) latest = button->stage;
    startButton->Send(msg::SetStage, latest);
}

void RegisterStageSelect(ScriptRegistry& registry) { registry.Add<StageStartButton, StageSelectButton, ChapterPage>(); }

}  // namespace cinder
