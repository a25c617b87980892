// Leaving a stage from the options panel: the quit button and its confirmation.
#include "game/hud/options_panel.h"
#include "game/hud/windows.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "game/stage/stage_state.h"
#include "game/widgets/button.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kDialogX = -46;
constexpr Vector3 kWindowOnPhones{303.9188f, -43.32092f, -123.4806f}, kWindowOnTablets{210, -25.94566f, -123.4806f};
constexpr float kDialogClipSpeed = 1.5f, kCoverFadeRate = 5;

/// The quit button on the options panel. Pressing it swaps the panel for the confirmation.
class PauseMenu final : public Button {
public:
    PauseMenu() : Button({.shade = kDeepShade}) {}
    static void Describe(ScriptType<PauseMenu>& type) {
        type.Include<Button>();
        type.Field("cover", &PauseMenu::cover);
        type.Field("dialog", &PauseMenu::dialog);
        type.Field("window", &PauseMenu::window);
        type.On(msg::Awake, &PauseMenu::Awake);
        type.On(msg::Start, &PauseMenu::Start);
        type.On(msg::Update, &PauseMenu::Step);
        type.On(msg::LateUpdate, &PauseMenu::MarkRealtime);
    }

    void Show() {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->ShowMainPage();
        const bool tablet = stageState->deviceClass == DeviceClass::Tablet;
        window->SetLocalPosition(tablet ? kWindowOnTablets : kWindowOnPhones);
        dialog->Object()->SetLocalX(kParkedX);
        panel->mainPageActive = true;
        confirming = false;
    }

    void QuitToMenu() {
        SaveApi::Save(save::nextSceneKey, scene::MenuScene.Text());
        cover->color.a = 0;
        cover->SetEnabled(true);
        quitting = true;
    }
    bool IsQuitting() const { return quitting; }
    bool IsConfirming() const { return confirming; }

private:
    // Without a stage state the quit button never answers.
    void Awake() {
        TakeOwnLook();
        stageState = StageState::Find();
        ready = true;
        dialog->Object()->SetLocalX(kParkedX);
    }

    void Start() { dialog->State(clip::PauseMenuClip).speed = kDialogClipSpeed; }

    bool IsLive() const override { return ready && OptionsPanel::Find()->mainPageActive; }

    void Act() override {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->mainPageActive = false;
        window->SetLocalX(kParkedX);
        panel->HideMainPage();
        dialog->Replay(clip::PauseMenuClip);
        dialog->Object()->SetLocalX(kDialogX);
        confirming = true;
    }

    void Step() {
        if (Time::Scale() < 1) {
            // A stopped game moves the dialog's clip on the real time since the last step, not at its speed.
            const float realDelta = Time::Real() - lastRealtime;
            dialog->State(clip::PauseMenuClip).time += realDelta;
            if (quitting) cover->color.a += realDelta * kCoverFadeRate;
        }
        if (confirming && cover->color.a >= 1 && loadPending) {
            Time::SetScale(1);
            Scenes::Load(scene::LoadingScene);
            loadPending = false;
        }
    }

    void MarkRealtime() { lastRealtime = Time::Real(); }

    Ref<StageState> stageState;
    Ref<Renderer> cover;
    Ref<Animation> dialog;
    Ref<GameObject> window;
    bool ready = false, confirming = false, quitting = false, loadPending = true;
    float lastRealtime = 0;
};

using Answer = void (PauseMenu::*)();
constexpr Answer kStay = &PauseMenu::Show, kQuit = &PauseMenu::QuitToMenu;

/// An answer to the confirmation: `TintButtonA` stays, as Esc does, and `TintButtonB` quits.
class QuitAnswerButton final : public Button {
public:
    explicit QuitAnswerButton(Answer answer)
        : Button({.shade = kDeepShade, .keys = {answer == kStay ? key::PauseKey : Key{}}}), answer(answer) {}
    static void Describe(ScriptType<QuitAnswerButton>& type) { type.Include<Button>(); }

private:
    static PauseMenu& Menu() { return *Require(tag::PauseMenuTag)->Get<PauseMenu>(); }

    // Only while the confirmation shows, since Esc reaches the stay button wherever the dialog is parked.
    bool IsLive() const override { return Menu().IsConfirming() && !Menu().IsQuitting(); }
    void Act() override {
        (Menu().*answer)();
        AudioController::Play(sound::SelectSound);
    }

    Answer answer;
};

}  // namespace

void RegisterPauseMenu(ScriptRegistry& registry) {
    registry.Add<PauseMenu>();
    registry.Add<QuitAnswerButton, kStay>("TintButtonA");
    registry.Add<QuitAnswerButton, kQuit>("TintButtonB");
}

}  // namespace cinder
