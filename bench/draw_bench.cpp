// Needs a display: xvfb-run -s "-screen 0 1400x800x24" build/release/draw_bench

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "game/game.h"
#include "game/names/names.h"
#include "host/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kWidth = 1334, kHeight = 750, kFighters = 8;

/// The hero, hacking away among a crowd.
struct Fight {
    Fight() {
        engine.LoadScene(SceneName("Arena"));
        engine.Step();
        const Vector3 hero = Require(tag::PlayerTag)->Position();
        for (int i = 0; i < kFighters; ++i)
            Pool(pool::UnitPool)
                .Spawn(PrefabName::From(i % 2 ? "EnemyFighterA" : "EnemyFighterB"),
                       hero + Vector3{Random::Range(-0.4f, 0.4f), 0, Random::Range(-0.1f, 0.1f)}, {});
        for (int step = 0; step < 2 * kStepsPerSecond; ++step) {
            Step();
            Draw();
        }
    }

    void Step() {
        Shared<InputFeed>().SetKey(key::AttackKey, Time::StepCount() % 8 < 4);
        engine.Step();
    }

    void Draw() {
        BuildDrawList(list);
        window.Draw(list);
        window.Present();
    }

    Engine engine{GameRegistry(), {.printLog = false}};
    bool unpaced = SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Window window{kWidth, kHeight, false};
    DrawList list;
};

void BattleFrame(benchmark::State& state) {
    Fight fight;
    for (auto _ : state) fight.Draw();
    state.counters["quads"] = static_cast<double>(fight.list.quads.size());
}

/// The same quads, with their vertices and textures made beforehand.
void BareSdlFrame(benchmark::State& state) {
    Fight fight;
    SDL_Renderer* renderer = fight.window.Renderer();
    std::vector<Window::Geometry> quads;
    for (const Quad& quad : fight.list.quads) fight.window.Prepare(quad, quads.emplace_back());
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        for (const Window::Geometry& quad : quads) quad.Submit(renderer);
        SDL_RenderPresent(renderer);
    }
}

/// Steps too, and rasterises whatever appears for the first time. Sixty frames a second need under 16.7 ms.
void BusyFight(benchmark::State& state) {
    Fight fight;
    for (auto _ : state) {
        fight.Step();
        fight.Draw();
    }
}

/// The memory that the process holds now, in megabytes.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// Runs the work in a child of its own, since a display driver never hands back what it took, and gives what the
/// work reports.
std::vector<double> InChild(const std::function<std::vector<double>()>& work) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    if (fork() == 0) {
        const std::vector<double> figures = work();
        const auto bytes = static_cast<ssize_t>(figures.size() * sizeof(double));
        _exit(write(ends[1], figures.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
    }
    close(ends[1]);
    std::vector<double> figures(8);
    const ssize_t got = read(ends[0], figures.data(), figures.size() * sizeof(double));
    close(ends[0]);
    wait(nullptr);
    figures.resize(static_cast<std::size_t>(Max<ssize_t>(got, 0)) / sizeof(double));
    return figures;
}

/// A window that shows a battle, against a bare SDL window of the same size that presents empty frames.
/// `battle_mb` is a crowd of forty in stage 10; `scenes_mb` is after 50 changes of scene, drawn, and `growth_mb` is
/// what those changes added to the memory held after the first ten.
void WindowMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<double> bare = InChild([] {
            SDL_Init(SDL_INIT_VIDEO);
            SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                                  kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            for (int frame = 0; frame < 60; ++frame) {
                SDL_RenderClear(renderer);
                SDL_RenderPresent(renderer);
            }
            return std::vector{ResidentMb()};
        });
        const std::vector<double> game = InChild([] {
            Engine engine{GameRegistry(), {.printLog = false}};
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            Window window{kWidth, kHeight, false};
            DrawList list;
            const auto play = [&](int steps) {
                for (int step = 0; step < steps; ++step) {
                    engine.Step();
                    BuildDrawList(list);
                    window.Draw(list);
                    window.Present();
                }
            };
            constexpr int kCrowd = 40;
            engine.LoadScene(SceneName("10"));
            play(60);
            const Vector3 hero = Require(tag::PlayerTag)->Position();
            for (int i = 0; i < kCrowd; ++i)
                Pool(pool::UnitPool)
                    .Spawn(PrefabName::From(i % 2 ? "EnemyFighterA" : "EnemyFighterB"),
                           hero + Vector3{Random::Range(-0.6f, 0.6f), 0, Random::Range(-0.1f, 0.1f)}, {});
            play(300);
            const double battle = ResidentMb();
            double afterTen = 0;
            for (int change = 1; change <= 50; ++change) {
                engine.LoadScene(change % 2 ? scene::MenuScene : SceneName("10"));
                play(30);
                if (change == 10) afterTen = ResidentMb();
            }
            return std::vector{battle, ResidentMb(), ResidentMb() - afterTen};
        });
        if (bare.size() != 1 || game.size() != 3) return state.SkipWithError("a child failed");
        state.counters["bare_mb"] = bare[0];
        state.counters["battle_mb"] = game[0];
        state.counters["ratio"] = game[0] / bare[0];
        state.counters["scenes_mb"] = game[1];
        state.counters["growth_mb"] = game[2];
    }
}

/// The longest draw in each stage's first second, the first frame apart (`first_ms`, the slowest of those), over a
/// run of stages from the map, as a player meets them.
void FirstSecond(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine{GameRegistry(), {.printLog = false}};
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        Window window{kWidth, kHeight, false};
        DrawList list;
        double first = 0, longest = 0;
        const auto draw = [&] {
            BuildDrawList(list);
            const auto start = std::chrono::steady_clock::now();
            window.Draw(list);
            window.Present();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        for (const int stage : {1, 5, 10, 16, 25, 33, 40}) {
            engine.LoadScene(scene::MenuScene);
            engine.Step();
            draw();
            engine.LoadScene(SceneName::From(Concat(stage)));
            engine.Step();
            first = std::max(first, draw());
            for (int step = 1; step < kStepsPerSecond; ++step) {
                engine.Step();
                longest = std::max(longest, draw());
            }
        }
        state.counters["first_ms"] = first;
        state.counters["longest_ms"] = longest;
        state.counters["ratio"] = longest / (1000.0 / kStepsPerSecond);
    }
}

BENCHMARK(BattleFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BareSdlFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BusyFight)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(WindowMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FirstSecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cinder
