/*
 * Answers queries about the screen, device, language and save folder from the launch settings, and
 * turns requests to quit, redraw or change scene into fields of the shared engine state. No load
 * is carried out here: a scene name is checked against the scene catalog, then left in that state
 * with the step at which it falls due.
 */
#include "platform/engine/application.h"

#include <utility>

#include "platform/content/catalog.h"
#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

struct ScreenFacts {
    int width, height, generation;
};

const ScreenFacts& CurrentScreen() {
    // Indexed by the value of ScreenShape, so the rows must keep the order of that enum: Wide,
    // ThreeByTwo, Notched, Tablet.
    static constexpr ScreenFacts kScreens[] = {{1136, 640, 13}, {960, 640, 8}, {1386, 640, 39}, {1024, 768, 15}};
    return kScreens[static_cast<int>(Settings().screen)];
}

bool CheckScene(SceneName scene) {
    if (!Scenes::Exists(scene)) Log::Error("there is no scene '", scene, "'");
    return Scenes::Exists(scene);
}

void RequestScene(SceneName scene, int stepsLater) {
    if (!CheckScene(scene)) return;
    EngineState& state = State();
    // Asking again every step must not put the load off for ever.
    const std::int64_t due = state.step + stepsLater;
    // A repeated request changes the scene but keeps the earlier due step: LoadAsync at step 10 is
    // due at 11, and asking again at step 11 leaves it at 11, not 12.
    state.nextSceneStep = state.nextScene ? Min(state.nextSceneStep, due) : due;
    state.nextScene = scene;
}

}  // namespace

ScreenShape Screen::Shape() { return Settings().screen; }
int Screen::Width() { return CurrentScreen().width; }
int Screen::Height() { return CurrentScreen().height; }
void Screen::SetDrawRate(int framesPerSecond) { State().drawRate = framesPerSecond; }
int Screen::DrawRate() { return State().drawRate; }
void Screen::DrawSoon() { State().drawSoon = true; }
bool Screen::TakeDrawSoon() { return std::exchange(State().drawSoon, false); }

int Device::Generation() {
    // A generation of 0 in the settings counts as unset and falls back to the screen's own.
    return Settings().deviceGeneration ? Settings().deviceGeneration : CurrentScreen().generation;
}

const std::string& Application::PersistentDataPath() { return Settings().savePath; }
const std::string& Application::Language() { return Settings().language; }
void Application::Quit() { State().quitRequested = true; }

bool Scenes::Exists(SceneName scene) { return Catalog::Of("scenes").Has(scene.Text()); }
SceneName Scenes::Current() { return State().scene; }
void Scenes::Load(SceneName scene) { RequestScene(scene, 0); }
void Scenes::LoadAsync(SceneName scene) { RequestScene(scene, 1); }
bool Scenes::IsLoading() { return static_cast<bool>(State().nextScene); }

void Scenes::LoadAdditive(SceneName scene) {
    if (CheckScene(scene)) State().additiveScenes.emplace_back(scene, State().step + 1);
}

SceneName Scenes::ByIndex(int index) {
    const std::vector<std::string> names = Catalog::Of("scenes").Names();
    return index >= 0 && index < std::ssize(names) ? SceneName::From(names[index]) : SceneName();
}

}  // namespace cinder
