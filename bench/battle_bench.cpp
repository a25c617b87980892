#include <benchmark/benchmark.h>
#include <malloc.h>

#include "game/game.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "platform/engine/engine.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// The argument is the number of enemies around a hero who cannot fall.
void StepWithEnemies(benchmark::State& state) {
    Engine engine(GameRegistry(), {});
    engine.LoadScene(SceneName("Arena"));
    engine.Step();
    for (long i = 0; i < state.range(0); ++i)
        Pool(pool::UnitPool).Spawn(PrefabName("EnemyFighterB"), {Random::Range(-1.f, 1.5f), kGroundY, -0.3f});
    const Ref<PlayerHealth> health = FindWithTag<PlayerHealth>(tag::PlayerTag);
    for (auto _ : state) {
        health->health = 10000;
        engine.Step();
    }
}
BENCHMARK(StepWithEnemies)->Arg(5)->Arg(50)->Arg(500);

/// `growth_kb` is what the heap gains over 50 scene changes, once each scene has been seen.
void ChangeScenes(benchmark::State& state) {
    Engine engine(GameRegistry(), {});
    const auto visitBoth = [&engine] {
        for (SceneName scene : {SceneName("10"), scene::MenuScene}) {
            engine.LoadScene(scene);
            for (int step = 0; step < 10 * kStepsPerSecond; ++step) engine.Step();
        }
    };
    for (int warmUp = 0; warmUp < 3; ++warmUp) visitBoth();
    const auto before = static_cast<double>(mallinfo2().uordblks);
    for (auto _ : state) visitBoth();
    state.counters["growth_kb"] = (static_cast<double>(mallinfo2().uordblks) - before) / 1024;
}
BENCHMARK(ChangeScenes)->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cinder
