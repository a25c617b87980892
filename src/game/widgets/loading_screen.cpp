#include "game/names/hud.h"
#include "kits/save/save_api.h"
#include "platform/engine/clip_player.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A waiting screen with a spinning icon, which goes on to the scene at the saved index, or else to the title.
class LoadingScreen final : public Script {
public:
    static void Describe(ScriptType<LoadingScreen>& type) {
        type.Field("figure", &LoadingScreen::figure);
        type.Field("icon", &LoadingScreen::icon);
        type.Field("spinRate", &LoadingScreen::spinRate);
        type.Field("iconColours", &LoadingScreen::iconColours);
        type.On(msg::Awake, [](LoadingScreen&) { Screen::SetDrawRate(kFrameRate); });
        type.On(msg::Start, &LoadingScreen::LoadRoutine);
        type.On(msg::Update, &LoadingScreen::Spin);
    }

private:
    static constexpr int kColours = 5, kFrameRate = 60;

    Routine LoadRoutine() {
        icon->color = iconColours[Random::Range(0, kColours)];
        co_yield Seconds{0.5f};
        // A damaged save's index of no scene is input handled unsafely: it would leave the player on this screen for
        // ever, so it takes the fallback too.
        const SceneName saved = Scenes::ByIndex(SaveApi::LoadOr(save::nextSceneIndex, -1));
        Scenes::LoadAsync(saved ? saved : scene::TitleScene);
    }
    void Spin() {
        icon->Rotate({0, 0, Time::Delta() * spinRate});
        figure->Play(clip::LoadingFigureClip);
    }

    Ref<ClipPlayer> figure;
    Ref<Renderer> icon;
    std::array<Color, kColours> iconColours;
    float spinRate = 0;
};

}  // namespace

void RegisterLoadingScreen(ScriptRegistry& registry) { registry.Add<LoadingScreen>(); }

}  // namespace cinder
