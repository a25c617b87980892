// Buttons whose action is a message that content chooses.
#include "game/names/menus.h"
#include "game/names/widgets.h"
#include "game/widgets/button.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A captioned button that darkens while held, and sends `message` to `target` when let go.
class ShadedTextButton final : public Button {
public:
    ShadedTextButton() : Button({.shade = kDeepShade}) {}
    static void Describe(ScriptType<ShadedTextButton>& type) {
        type.Include<Button>();
        type.Field("target", &ShadedTextButton::target);
        type.Field("message", &ShadedTextButton::message);
    }

private:
    void Act() override { target->SendRequired(message); }

    Ref<GameObject> target;
    Message message;
};

/// Sends `messageName` at a press (Enter, through the key focus), the attack key or Esc, while the field `gate` of one
/// of the target's scripts is true.
class HudMessageButton final : public Button {
public:
    HudMessageButton() : Button({.trigger = Trigger::Press, .keys = {key::AttackKey, key::PauseKey}}) {}
    static void Describe(ScriptType<HudMessageButton>& type) {
        type.Include<Button>();
        type.Field("target", &HudMessageButton::target);
        type.Field("gate", &HudMessageButton::gate);
        type.Field("messageName", &HudMessageButton::messageName);
    }

private:
    bool IsLive() const override {
        for (const Script* script : target->Scripts())
            if (const Value open = script->GetField(gate); !open.IsNone()) return open.As<bool>();
        throw Error(Concat(target->GetName(), " has no field '", gate, "'"));
    }
    void Act() override {
        target->Send(messageName);
        AudioController::Play(sound::ClickSound);
    }

    Ref<GameObject> target;
    std::string gate;
    Message messageName;
};

/// A prompt that fades in once shown; a press dismisses it and tells the target.
class PulseButton final : public Button {
public:
    PulseButton() : Button({.trigger = Trigger::Press}) {}
    static void Describe(ScriptType<PulseButton>& type) {
        type.Include<Button>();
        type.Field("sprite", &PulseButton::sprite);
        type.Field("animation", &PulseButton::animation);
        type.Field("target", &PulseButton::target);
        for (Message show : {msg::ShowPrompt, msg::StageButtonHighlightMessage}) type.On(show, &PulseButton::Show);
        type.On(msg::Update, &PulseButton::Update);
    }

private:
    static constexpr float kFadeRate = 1.2f;

    void Show() {
        pulsing = true;
        sprite->SetEnabled(true);
        animation->Play(clip::PromptPulseClip);
    }
    void Update() {
        if (pulsing) sprite->color.a += kFadeRate * Time::Delta();
    }
    bool IsLive() const override { return pulsing; }
    void Act() override {
        pulsing = false;
        sprite->SetEnabled(false);
        target->Send(msg::PulseDismissMessage);
    }

    Ref<Renderer> sprite;
    Ref<Animation> animation;
    Ref<GameObject> target;
    bool pulsing = false;
};

}  // namespace

void RegisterMessageButtons(ScriptRegistry& registry) {
    registry.Add<HudMessageButton, PulseButton>();
    registry.AddAs<ShadedTextButton>("ShadedTextButtonA");
    registry.AddAs<ShadedTextButton>("ShadedTextButtonB");
}

}  // namespace cinder
