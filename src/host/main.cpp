/*
 * Turns the command line into settings and runs the game with them. main fills one Options with
 * defaults, lets the parser overwrite what was given, and hands it to Play, which builds the
 * engine, then the window, and loops over frames until one says stop. What parsing or Play throws
 * is caught in main and becomes the exit code.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <random>

#include "game/game.h"
#include "game/names/names.h"
#include "host/arguments.h"
#include "host/data_folder.h"
#include "host/host.h"
#include "host/language.h"
#include "kits/save/save_api.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/engine.h"

namespace cinder {
namespace {

struct Options {
    EngineSettings settings;
    std::string scene{scene::TitleScene.Text()};
    HostSettings host;
};

void Play(Options options) {
    // Only now, as UserDataFolder may throw: neither --help nor a folder given by --save-dir
    // should depend on it.
    if (options.settings.savePath.empty()) options.settings.savePath = UserDataFolder();
    Engine engine(GameRegistry(), options.settings);
    CheckGameSaves();
    const SceneName first = SceneName::From(options.scene);
    // Checked before the host is made, so that a misspelt name gives a message and no window.
    if (!Scenes::Exists(first)) throw Error(Concat("no scene is named '", first, "'"));

    // Declared after the engine it refers to, and so destroyed before it.
    Host host(engine, options.host);
    engine.LoadScene(first);
    while (host.RunFrame()) engine.Errors().clear();  // They have been printed.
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
    options.settings.language = LanguageOfLocale();

    CLI::App app("Cinderlane: a sword-bearer against clockwork and ink.", "cinderlane");
    app.footer(kControlsHelp);
    app.add_option("--device", device, "The shape of the screen")->check(CLI::IsMember(shapes));
    app.add_flag("--fullscreen", options.host.fullscreen, "Fill the display");
    app.add_option("--language", options.settings.language,
                   "The language of the texts (default: the system's, from LC_ALL, LC_MESSAGES or LANG)")
        ->check(CLI::IsMember({"en", "es"}));
    app.add_option("--save-dir", options.settings.savePath, "Where progress is kept (default: your data folder)")
        ->check(InAnExistingFolder());
    app.add_option("--scene", options.scene, "The scene to start in");
    app.add_flag("--debug-keys", options.host.debugKeys, "Pass on the cheat keys: F1 and up, and the digits");
    try {
        app.parse(argc, argv);
        // Finds its key, as the check on --device lets only names in shapes through.
        options.settings.screen = shapes.at(device);
        Play(std::move(options));
    } catch (const CLI::Success& help) {
        // Caught ahead of std::exception, its base, so that --help prints its text and returns 0
        // instead of 1.
        return app.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cinderlane: %s\n", error.what());
        return 1;
    }
}
