#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <random>
#include <string>

#include "game/game.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "platform/engine/engine.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// A battle around a hero who cannot fall, with that many enemies.
struct Crowd {
    explicit Crowd(long enemies) {
        engine.LoadScene(SceneName("Arena"));
        engine.Step();
        for (long i = 0; i < enemies; ++i)
            Pool(pool::UnitPool).Spawn(PrefabName("EnemyFighterB"), {Random::Range(-1.f, 1.5f), kGroundY, -0.3f});
        health = FindWithTag<PlayerHealth>(tag::PlayerTag);
    }

    void Step() {
        health->health = 10000;
        engine.Step();
    }

    /// The median step in microseconds, once everyone has arrived. The steps are timed in short windows, so that a
    /// burst of work elsewhere on the machine spoils a window or two rather than the figure.
    double MedianStepUs() {
        constexpr int kSettling = 60, kWindows = 15, kWindowSteps = 10;
        for (int step = 0; step < kSettling; ++step) Step();
        std::vector<double> windows;
        for (int window = 0; window < kWindows; ++window) {
            const auto start = std::chrono::steady_clock::now();
            for (int step = 0; step < kWindowSteps; ++step) Step();
            windows.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                kWindowSteps);
        }
        return Median(windows);
    }

    static double Median(std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    }

    Engine engine{GameRegistry(), {}};
    Ref<PlayerHealth> health;
};

/// Each crowd's battles, medians of each battle's median step. A battle is the same game every time, but the heap it
/// finds is not: later battles reuse what earlier ones freed. So the crowds take turns, and each sees the same.
std::vector<double> TakeTurns(std::span<const long> crowds, int battles) {
    std::vector<std::vector<double>> times(crowds.size());
    for (int battle = 0; battle < battles; ++battle)
        for (std::size_t crowd = 0; crowd < crowds.size(); ++crowd)
            times[crowd].push_back(Crowd(crowds[crowd]).MedianStepUs());
    std::vector<double> medians;
    for (auto& each : times) medians.push_back(Crowd::Median(std::move(each)));
    return medians;
}

/// The argument is the number of enemies; `step_us` is the median step over three battles.
void StepWithEnemies(benchmark::State& state) {
    const long crowd = state.range(0);
    for (auto _ : state) state.counters["step_us"] = TakeTurns({&crowd, 1}, 3)[0];
}
BENCHMARK(StepWithEnemies)->Arg(5)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

/// What each extra fighter added to a step before the step was made linear (busy machine), by the smaller crowd.
double FighterBaselineUs(long few) { return few == 50 ? 3.5 : 14.1; }
constexpr double kGrowthLimit = 10.5;

/// Ten times the enemies should cost at most 10.5 times the step, and a fighter's own step half its baseline.
/// `ratio` compares the argument's crowd with one ten times as large, over five battles each;
/// `fighter_us` is what each of the extra enemies adds, and `fighter_ratio` sets it against its baseline.
void StepGrowth(benchmark::State& state) {
    for (auto _ : state) {
        const long few = state.range(0), many = 10 * few;
        const long crowds[] = {few, many};
        const std::vector<double> steps = TakeTurns(crowds, 5);
        const double small = steps[0], large = steps[1];
        const double fighter = (large - small) / static_cast<double>(many - few), baseline = FighterBaselineUs(few);
        state.counters["step_us"] = small;
        state.counters["step_10x_us"] = large;
        state.counters["ratio"] = large / small;
        state.counters["fighter_us"] = fighter;
        state.counters["fighter_baseline_us"] = baseline;
        state.counters["fighter_ratio"] = fighter / baseline;
        state.SetLabel(
            fmt::format("{}->{}: {:.1f} x for 10 x (limit {}); fighter step: {:.2f} us, baseline {} us, {:.2f} x", few,
                        many, large / small, kGrowthLimit, fighter, baseline, fighter / baseline));
    }
}
BENCHMARK(StepGrowth)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

/// Nanoseconds to read one cache line at random from that many bytes, each read waiting for the one before.
double RandomReadNs(std::size_t bytes) {
    struct alignas(64) Line {
        std::size_t next;
    };
    std::vector<Line> lines(Max<std::size_t>(bytes / sizeof(Line), 2));
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::shuffle(order, std::mt19937(1));
    for (std::size_t i = 0; i < order.size(); ++i) lines[order[i]].next = order[(i + 1) % order.size()];
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) at = lines[at].next;  // Brought in once, as a step finds it.
    constexpr int kReads = 4'000'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReads; ++i) at = lines[at].next;
    benchmark::DoNotOptimize(at);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kReads;
}

/// Why a step's growth bends past some crowd: what a fighter holds, and what a line of it costs to reach when the
/// crowd's data is that of 50, 500 and 5,000 fighters. `fighter_kb` is the heap each of 5,000 fighters adds;
/// `step_N_us` is a step with N enemies over N.
void CrowdMemory(benchmark::State& state) {
    for (auto _ : state) {
        constexpr long kCrowd = 5000;
        std::optional<Crowd> crowd(std::in_place, 0);
        // Large blocks are mapped apart from the heap, and count too.
        const auto held = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };
        const double empty = held();
        crowd.reset();
        crowd.emplace(kCrowd);
        const double fighter = (held() - empty) / kCrowd;
        crowd.reset();
        state.counters["fighter_kb"] = fighter / 1024;
        for (const long crowdSize : {50, 500, 5000})
            state.counters[Concat("read_", crowdSize, "_ns")] =
                RandomReadNs(static_cast<std::size_t>(fighter * static_cast<double>(crowdSize)));
        // Where between 500 and 5,000 the step bends.
        constexpr long kCrowds[] = {50, 500, 1000, 2000, 5000};
        const std::vector<double> steps = TakeTurns(kCrowds, 3);
        for (std::size_t i = 0; i < steps.size(); ++i)
            state.counters[Concat("step_", kCrowds[i], "_us")] = steps[i] / static_cast<double>(kCrowds[i]);
    }
}
BENCHMARK(CrowdMemory)->Iterations(1)->Unit(benchmark::kSecond);

/// A campaign's scenes in the order a player meets them: the title, then every stage from the map and back, then the
/// closing stage's ending. `p99_ms` is over all the loads, each with its first step, and `max_ms` is the longest;
/// `ratio` sets the first against one frame of 16.7 ms.
void SceneLoads(benchmark::State& state) {
    std::vector<SceneName> campaign{scene::TitleScene, scene::MenuScene};
    for (int stage = 1; stage <= 42; ++stage)
        campaign.insert(campaign.end(), {SceneName::From(Concat(stage)), scene::MenuScene});
    campaign.push_back(SceneName("Ending"));
    for (auto _ : state) {
        Engine engine(GameRegistry(), {.printLog = false});
        std::vector<double> loads;
        std::string longest;
        for (SceneName scene : campaign) {
            const auto start = std::chrono::steady_clock::now();
            engine.LoadScene(scene);
            engine.Step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (loads.empty() || ms > std::ranges::max(loads))
                longest = Concat(scene.Text(), ", load ", loads.size() + 1);
            loads.push_back(ms);
            for (int step = 0; step < kStepsPerSecond; ++step) engine.Step();
        }
        // Which load it was, since the first visit of a scene costs most.
        state.SetLabel(longest);
        std::ranges::sort(loads);
        // The nearest rank: over fewer than a hundred loads it is the longest.
        const double p99 = loads[(loads.size() * 99 + 99) / 100 - 1];
        state.counters["loads"] = static_cast<double>(loads.size());
        state.counters["max_ms"] = loads.back();
        state.counters["p99_ms"] = p99;
        state.counters["ratio"] = p99 / (1000.0 / kStepsPerSecond);
    }
}
BENCHMARK(SceneLoads)->Iterations(1)->Unit(benchmark::kSecond);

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
