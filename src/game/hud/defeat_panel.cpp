// What the player may do once the hero has fallen: revive, retry or give up.
#include "game/hero/hero_controller.h"
#include "game/hud/options_panel.h"
#include "game/hud/windows.h"
#include "game/names/battle.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "game/widgets/button.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

class TextTintButton;

/// Takes one answer each time it comes in.
class DefeatPanel final : public Script, public SlidePanelScript {
public:
    static void Describe(ScriptType<DefeatPanel>& type);
    void Refresh() override;

    bool armed = false;

private:
    Ref<TextTintButton> reviveButton;
};

/// Spends a feather to get up again; greyed out without one.
class TextTintButton final : public Button {
public:
    TextTintButton() : Button({.shade = kDeepShade}) {}
    static void Describe(ScriptType<TextTintButton>& type) {
        type.Include<Button>();
        type.Field("countText", &TextTintButton::countText);
        type.Field("hideOnUse", &TextTintButton::hideOnUse);
        type.Field("locked", &TextTintButton::locked);
        type.On(msg::Start, [](TextTintButton& self) { self.hero = FindWithTag<HeroController>(tag::PlayerTag); });
    }

    void Refresh() {
        const int count = OptionsPanel::Find()->ItemCount(OptionsPanel::kReviveItem);
        countText->SetText(Concat(count));
        available = count > 0 && !locked;
        ShowPressed(!available);
    }

private:
    bool IsLive() const override { return available; }
    void Act() override {
        OptionsPanel::Find()->UseItem(OptionsPanel::kReviveItem);
        hideOnUse->SetLocalX(kParkedX);
        StartRoutine(hero->ReviveSequence());
    }

    Ref<HeroController> hero;
    Ref<GameObject> hideOnUse;
    Ref<TextMesh> countText;
    bool available = false, locked = false;
};

/// Ends the attempt: `TintButtonC` retries and `TintButtonD`, or Esc, returns to the menu.
class GiveUpButton final : public Button {
public:
    explicit GiveUpButton(Message message)
        : Button({.shade = kDeepShade, .keys = {message == msg::StageEventMessageB ? key::PauseKey : Key{}}}),
          message(message) {}
    static void Describe(ScriptType<GiveUpButton>& type) {
        type.Include<Button>();
        type.Field("gate", &GiveUpButton::gate);
        type.On(msg::Awake, [](GiveUpButton& self) {
            self.TakeOwnLook();
            self.stageObject = Require(tag::StageStateTag);
        });
    }

private:
    // Its own flag as well as the panel's: the panel arms again each time it comes in, and the button answers once.
    bool IsLive() const override { return active && gate->armed; }
    void Act() override {
        gate->armed = false;
        active = false;
        stageObject->Send(message);
    }

    Message message;
    Ref<DefeatPanel> gate;
    Ref<GameObject> stageObject;
    bool active = true;
};

void DefeatPanel::Describe(ScriptType<DefeatPanel>& type) { type.Field("reviveButton", &DefeatPanel::reviveButton); }

void DefeatPanel::Refresh() {
    armed = true;
    reviveButton->Refresh();
    Get<Animation>()->Replay(clip::DefeatPanelClip);
}

}  // namespace

void RegisterDefeatPanel(ScriptRegistry& registry) {
    registry.Add<DefeatPanel, TextTintButton>();
    registry.Add<GiveUpButton, msg::StageEventMessageA>("TintButtonC");
    registry.Add<GiveUpButton, msg::StageEventMessageB>("TintButtonD");
}

}  // namespace cinder
