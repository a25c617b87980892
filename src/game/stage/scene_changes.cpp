#include "game/names/names.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/art.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// Opens the saved next scene. As `SceneLoaderB` it never shows the common overlay.
template <bool kMayShowOverlay>
class SceneLoader final : public Script {
public:
    static void Describe(ScriptType<SceneLoader>& type) {
        if constexpr (kMayShowOverlay) type.Field("showOverlay", &SceneLoader::showOverlay);
        type.On(msg::Awake, &SceneLoader::Awake);
        type.On(msg::Start, &SceneLoader::Start);
    }

private:
    // The clock already steps 60 times a second, so there is no frame rate to set.
    void Awake() {
        if (showOverlay) Instantiate(prefab::CommonOverlayPrefab);
        nextScene = SceneName::From(SaveApi::LoadOr(save::nextSceneKey, ""));
    }

    void Start() {
        Shared<Art>().UnloadUnused();
        LoadNamedScene();
    }

    void LoadNamedScene() {
        // A missing, unknown or looping target would hang the game on the loading screen for ever (a plainly wrong
        // result): the menu opens instead.
        if (!Scenes::Exists(nextScene) || nextScene == Scenes::Current()) {
            Log::Warning("cannot go on to the scene '", nextScene, "': opening the menu");
            nextScene = scene::MenuScene;
        }
        // Asked for at once, the load lands a step later, so the loading screen is drawn while the next scene opens.
        Scenes::LoadAsync(nextScene);
    }

    bool showOverlay = kMayShowOverlay && GlobalSettings::staticFlag;
    SceneName nextScene;
};

/// Darkens the screen on `SceneExitMessage` and brightens it on `SceneEnterMessage`, whatever the time scale.
/// A scene opens from the dark.
class SceneFader final : public Script {
public:
    static void Describe(ScriptType<SceneFader>& type) {
        type.Field("cover", &SceneFader::cover);
        type.Field("fadeTime", &SceneFader::fadeTime);
        type.On(msg::Start, [](SceneFader& self) { self.StartRoutine(msg::SceneEnterMessage); });
        type.On(msg::SceneEnterMessage, [](SceneFader& self) { return self.Fade(0, msg::SceneExitMessage); });
        type.On(msg::SceneExitMessage, [](SceneFader& self) { return self.Fade(1, msg::SceneEnterMessage); });
    }

private:
    Routine Fade(float goal, Message opposite) {
        StopRoutine(opposite);
        cover->SetEnabled(true);
        while (cover->color.a != goal) {
            co_yield kNextFrame;
            cover->color.a = MoveTowards(cover->color.a, goal, kStepSeconds / fadeTime);
        }
        cover->SetEnabled(goal > 0);
    }

    Ref<Renderer> cover;
    float fadeTime = 0.25f;
};

}  // namespace

void RegisterSceneChanges(ScriptRegistry& registry) {
    registry.AddAs<SceneLoader<true>>("SceneLoader");
    registry.AddAs<SceneLoader<false>>("SceneLoaderB");
    registry.Add<SceneFader>();
}

}  // namespace cinder
