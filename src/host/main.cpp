#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "game/game.h"
#include "game/names/names.h"
#include "host/controls.h"
#include "host/speaker.h"
#include "host/step_pacer.h"
#include "host/window.h"
#include "kits/save/save_api.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/engine.h"
#include "platform/services/browser.h"

namespace cinder {
namespace {

struct Options {
    EngineSettings settings;
    std::string scene{scene::TitleScene.Text()};
    bool fullscreen = false, debugKeys = false;
};

std::string UserDataFolder() {
    const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(nullptr, "cinderlane"), &SDL_free);
    if (!path) throw Error("cannot make a folder for saves; name one with --save-dir");
    return path.get();
}

/// Says whether to go on. SDL turns SIGINT and SIGTERM into a quit event too.
bool HandleEvents(Window& window, Controls& controls) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11)
            window.ToggleFullscreen();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Application::NotifyPaused(true);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Application::NotifyPaused(false);
        controls.Handle(event);
    }
    return true;
}

void Play(Options options) {
    if (options.settings.savePath.empty()) options.settings.savePath = UserDataFolder();
    Engine engine(GameRegistry(), options.settings);
    SaveApi::SetAsideDamagedFiles();
    const SceneName first = SceneName::From(options.scene);
    if (!Scenes::Exists(first)) throw Error(Concat("no scene is named '", first, "'"));

    Window window(Screen::Width(), Screen::Height(), options.fullscreen);
    Speaker speaker;
    Controls controls(options.debugKeys);
    Shared<Browser>().open = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open ", url, ": ", SDL_GetError());
    };
    engine.LoadScene(first);

    using Clock = std::chrono::steady_clock;
    StepPacer pacer;
    DrawList list;
    for (Clock::time_point last = Clock::now(); HandleEvents(window, controls) && !engine.QuitRequested();) {
        const Clock::time_point now = Clock::now();
        const int due = pacer.Advance(std::chrono::duration<double>(now - std::exchange(last, now)).count());
        if (due == 0) {
            SDL_Delay(1);
            continue;
        }
        for (int i = 0; i < due; ++i) {
            engine.Step();
            speaker.PlayStep();
        }
        engine.Errors().clear();  // They have been printed.
        BuildDrawList(list);
        window.Draw(list);
        window.Present();
    }
    engine.Quit();
}

}  // namespace
}  // namespace cinder

int main(int argc, char** argv) {
    using namespace cinder;
    const std::map<std::string, ScreenShape> shapes{{"wide", ScreenShape::Wide},
                                                    {"3x2", ScreenShape::ThreeByTwo},
                                                    {"notch", ScreenShape::Notched},
                                                    {"tablet", ScreenShape::Tablet}};
    Options options;
    std::string device = "wide";
    options.settings.seed = std::random_device()();

    CLI::App app("Cinderlane: a sword-bearer against clockwork and ink.", "cinderlane");
    app.footer(kControlsHelp);
    app.add_option("--device", device, "The shape of the screen")->check(CLI::IsMember(shapes));
    app.add_flag("--fullscreen", options.fullscreen, "Fill the display");
    app.add_option("--language", options.settings.language, "The language of the texts")
        ->check(CLI::IsMember({"en", "es"}));
    app.add_option("--save-dir", options.settings.savePath, "Where progress is kept (default: your data folder)");
    app.add_option("--scene", options.scene, "The scene to start in");
    app.add_flag("--debug-keys", options.debugKeys, "Pass on the cheat keys: F1 and up, and the digits");
    try {
        app.parse(argc, argv);
        options.settings.screen = shapes.at(device);
        Play(std::move(options));
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cinderlane: %s\n", error.what());
        return 1;
    }
}
