/*
 * Asks for a reset of the shop or the hero's status and carries it out. One button opens the
 * prompt, another or Esc cancels it, and a third takes the price and resets. They share a liveness
 * test that needs one of the two panels to be ready, and leave moving panel and prompt to the
 * controller. The paying button knows the purse only after Refresh, which the controller calls as
 * it shows the prompt.
 */
#include "game/menus/reset_buttons.h"

#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr Color kGoldDown{0.7f, 0.6f, 0, 1}, kGoldUp{1, 0.89f, 0, 1};
constexpr float kUnaffordableAlpha = 0.3f;

/// Opens the reset prompt of the open panel.
class MenuButtonB final : public ResetControl {
public:
    static void Describe(ScriptType<MenuButtonB>& type) {
        type.Include<MenuControl>();
        type.Field("label", &MenuButtonB::label);
        type.On(msg::ResetWithoutPrompt, [](MenuButtonB& self) { self.ResetWithoutPrompt(); });
    }

private:
    void Act() override {
        controller->ShowResetPrompt();
        AudioController::Play(sound::MenuOpenSound);
    }
    void ShowPressed(bool down) override {
        MenuControl::ShowPressed(down);
        if (label) label->color = down ? kGoldDown : kGoldUp;
    }

    Ref<Renderer> label;
};

/// Cancels a reset prompt, as Esc does.
class MenuButtonC final : public ResetControl {
public:
    static void Describe(ScriptType<MenuButtonC>& type) {
        type.Include<MenuControl>();
        type.On(msg::ResetWithoutPrompt, [](MenuButtonC& self) { self.ResetWithoutPrompt(); });
        type.On(msg::Update, [](MenuButtonC& self) { self.PollEscape(); });
    }

private:
    void Act() override {
        controller->HideResetPrompt();
        AudioController::Play(sound::MenuClickSound);
    }
};

}  // namespace

bool ResetControl::IsLive() const {
    return controller->IsReady(MenuPanel::Shop) || controller->IsReady(MenuPanel::HeroStatus);
}

// Reached by message, so it makes the liveness test itself.
void ResetControl::ResetWithoutPrompt() {
    if (IsLive()) controller->ResetOpenPanel();
}

void SavedValueButton::Describe(ScriptType<SavedValueButton>& type) {
    type.Include<MenuControl>();
    type.Field("balanceLabel", &SavedValueButton::balanceLabel);
    type.Field("cost", &SavedValueButton::cost);
}

void SavedValueButton::Refresh() {
    balance = SaveApi::LoadOr(save::heroRecordValue, 0);
    balanceLabel->SetText(Concat(balance));
    // The same comparison as in IsLive, so a purse of exactly the price looks affordable and is.
    for (const Ref<Renderer>& part : tint) part->color = kWhite.WithAlpha(balance >= cost ? 1 : kUnaffordableAlpha);
}

void SavedValueButton::Act() {
    controller->HideResetPrompt();
    // Lowered before the save because the change below writes this field: a purse of 50 and a
    // price of 30 store 20.
    balance -= cost;
    // The points come back and the coins go in one change. A failure reported as success mended: a reset the disk
    // refused would look done and paid for until the next launch.
    const bool saved = controller->SaveOrTell([this] {
        controller->ResetOpenPanel();
        SaveApi::Save(save::heroRecordValue, balance);
    });
    if (saved) {
        AudioController::Play(sound::ConfirmSound);
        return;
    }
    // The purse in memory goes back, 20 to 50 in the example, and the panel drops the reset by
    // reading the save again.
    balance += cost;
    controller->ReadOpenPanelSaved();
}

void RegisterResetButtons(ScriptRegistry& registry) { registry.Add<MenuButtonB, MenuButtonC, SavedValueButton>(); }

}  // namespace cinder
