// Needs a display: xvfb-run -s "-screen 0 1400x800x24" build/release/launch_bench
//
// Each launch is a fresh process (this program, started again in a role), so loading the libraries counts too.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/names/names.h"
#include "host/host.h"
#include "kits/save/save_api.h"
#include "platform/engine/engine.h"

extern char** environ;

namespace cinder {
namespace {

constexpr const char* kRole = "CINDERLANE_LAUNCH_ROLE";
constexpr const char* kReport = "CINDERLANE_LAUNCH_REPORT";
constexpr int kLaunches = 9;

/// What the game does from `main` to its first frame on the screen, with progress in a folder of its own.
void LaunchGame() {
    EngineSettings settings;
    settings.savePath = std::getenv("CINDERLANE_LAUNCH_SAVES");
    Engine engine(GameRegistry(), settings);
    SaveApi::CheckSaveFolder(GameSavedType);
    Host host(engine, {});
    engine.LoadScene(scene::TitleScene);
    while (host.FramesShown() == 0 && host.RunFrame()) engine.Errors().clear();
}

/// A window that shows one empty frame.
void LaunchBare() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1334, 750,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

/// Starts this program in `role` and gives the milliseconds until it says its frame is shown, or a negative figure.
double TimeLaunch(const std::string& role, const std::string& saves) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::vector<std::string> variables{Concat(kRole, "=", role), Concat(kReport, "=", ends[1]),
                                       Concat("CINDERLANE_LAUNCH_SAVES=", saves)};
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    char* arguments[] = {self.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool started = posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()) == 0;
    close(ends[1]);
    char shown = 0;
    const bool reported = started && read(ends[0], &shown, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(ends[0]);
    int status = 0;
    if (started) waitpid(child, &status, 0);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

/// The game's launch to its first frame on the screen (the title), against a bare SDL window's; medians of nine
/// launches each, taken in turns so that a busy moment of the machine falls on both.
void LaunchToFirstFrame(benchmark::State& state) {
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / Concat("cinderlane-launch-", getpid());
    for (auto _ : state) {
        std::vector<double> bare, game;
        for (int launch = 0; launch < kLaunches; ++launch) {
            std::filesystem::remove_all(saves);
            std::filesystem::create_directories(saves);
            bare.push_back(TimeLaunch("bare", saves));
            game.push_back(TimeLaunch("game", saves));
        }
        std::filesystem::remove_all(saves);
        if (std::ranges::min(bare) < 0 || std::ranges::min(game) < 0) return state.SkipWithError("a launch failed");
        state.counters["bare_ms"] = Median(bare);
        state.counters["game_ms"] = Median(game);
        state.counters["ratio"] = Median(game) / Median(bare);
    }
}

BENCHMARK(LaunchToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cinder

int main(int argc, char** argv) {
    using namespace cinder;
    if (const char* role = std::getenv(kRole)) {
        const std::string which = role;
        (which == "game" ? LaunchGame : LaunchBare)();
        const int report = std::atoi(std::getenv(kReport));
        const char shown = 1;
        // Quits at once: closing down is not part of the launch.
        _exit(write(report, &shown, 1) == 1 ? 0 : 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
