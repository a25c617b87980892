#include <utility>

#include "game/menus/menu_control.h"
#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// The back button of every panel, and Esc.
class MenuButton final : public MenuControl {
public:
    static void Describe(ScriptType<MenuButton>& type) {
        type.Include<MenuControl>();
        type.On(msg::Update, [](MenuButton& self) { self.PollEscape(); });
    }

private:
    bool IsLive() const override { return !controller->IsOpen(MenuPanel::None) && !controller->busy; }
    void Act() override {
        // The hero's status sounds its own close, by whether anything has changed.
        if (!controller->IsOpen(MenuPanel::HeroStatus)) AudioController::Play(sound::MenuClickSound);
        StartRoutine(controller->Close());
    }
    // Esc goes one step a press: the controls back to the options, and those to the map.
    void StepBack() override {
        if (!controller->IsOpen(MenuPanel::Options) || !controller->ShowsOptionsSubPage()) return Act();
        AudioController::Play(sound::MenuClickSound);
        StartRoutine(controller->CloseOptionsSubPage());
    }
};

enum class OptionMode { Sound, Music, Achievements, Page };
constexpr const char* EnumNames(OptionMode) { return "Sound Music Achievements Page"; }

/// A button of the options panel. The two switches show `offMark` while they are off.
class AudioToggleButton final : public MenuControl {
public:
    static void Describe(ScriptType<AudioToggleButton>& type) {
        type.Include<MenuControl>();
        type.Field("mode", &AudioToggleButton::mode);
        type.Field("offMark", &AudioToggleButton::offMark);
        type.On(msg::Awake, [](AudioToggleButton& self) {
            self.Awake();
            self.ShowSetting();
        });
    }

    AudioToggleButton() : MenuControl(FlowLookUp::AsItStarts) {}

private:
    void ShowSetting() {
        if (mode != OptionMode::Sound && mode != OptionMode::Music) return;
        const SaveKey setting = mode == OptionMode::Sound ? save::soundEnabled : save::musicEnabled;
        if (!SaveApi::Exists(setting)) SaveApi::Save(setting, 1);
        offMark->SetEnabled(SaveApi::LoadOr(setting, 1) == 0);
    }

    // Not started yet, it has no flow and takes no touch.
    bool IsLive() const override { return controller && controller->IsOpen(MenuPanel::Options); }
    void OnPress() override {
        if (IsLive()) pressed = true;
        MenuControl::OnPress();
    }
    void Act() override {
        if (!std::exchange(pressed, false)) return;
        switch (mode) {
            case OptionMode::Sound: controller->audio.SetSound(offMark->IsEnabled()); break;
            case OptionMode::Music: controller->audio.SetMusic(offMark->IsEnabled()); break;
            case OptionMode::Achievements: controller->awards.ShowServiceView(); break;
            case OptionMode::Page: StartRoutine(controller->OpenOptionsSubPage()); break;
        }
        // The mark reads the switch back from the save rather than flip by itself.
        ShowSetting();
        AudioController::Play(sound::MenuClickSound);
    }

    OptionMode mode = OptionMode::Sound;
    Ref<Renderer> offMark;
    bool pressed = false;
};

}  // namespace

void RegisterPanelButtons(ScriptRegistry& registry) { registry.Add<MenuButton, AudioToggleButton>(); }

}  // namespace cinder
