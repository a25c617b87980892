// Needs a display: xvfb-run -s "-screen 0 1400x800x24" build/release/draw_bench

#include <benchmark/benchmark.h>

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
    for (const Quad& quad : fight.list.quads) quads.push_back(fight.window.Prepare(quad));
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

BENCHMARK(BattleFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BareSdlFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BusyFight)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace cinder
