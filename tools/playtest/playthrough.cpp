/*
 * Runs the game step by step, measures it and sums it up in one line of JSON. Steps that load a
 * scene are kept apart from ordinary ones, so that a slow load shows in `load_ms_max` and doesn't
 * spoil the mean and p99 of a step.
 */
#include "playtest/playthrough.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <numeric>

#include "game/game.h"
#include "host/canvas.h"
#include "kits/save/save_api.h"
#include "platform/engine/clock.h"

namespace cinder {
namespace {

template <class F>
float Microseconds(F work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives `ru_maxrss` in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

}  // namespace

Playthrough::Playthrough(const EngineSettings& settings) : engine(GameRegistry(), settings) {
    CheckGameSaves();
    EnableScreenshots();
}

void Playthrough::Load(SceneName scene) {
    longestLoadMilliseconds = std::max(longestLoadMilliseconds, Microseconds([&] { engine.LoadScene(scene); }) / 1000);
}

void Playthrough::Step() {
    const float before = Time::SinceSceneLoad();
    const SceneName scene = Scenes::Current();
    const float microseconds = Microseconds([this] { engine.Step(); });
    // The clock goes back when the same scene is loaded again, which the scene's name alone would
    // not show.
    if (Scenes::Current() != scene || Time::SinceSceneLoad() < before) {
        ++loadingSteps;
        longestLoadMilliseconds = std::max(longestLoadMilliseconds, microseconds / 1000);
    } else {
        stepMicroseconds.push_back(microseconds);
    }
    for (const auto& observer : observers) observer();
}

void Playthrough::Play(const std::function<void()>& player) {
    playerMicroseconds += Microseconds(player);
    ++playerTurns;
}

void Playthrough::Report(std::string_view name, int figure) {
    // Starts with a comma because it is printed straight after the last fixed figure.
    extraFigures += fmt::format(R"(, "{}": {})", name, figure);
}

int Playthrough::Finish(std::string_view result, bool succeeded) {
    // Taken before `Quit`, so that the hash is of the state the play ended in.
    const std::uint64_t hash = engine.StateHash();
    engine.Quit();
    for (const auto& close : closers) close();
    const std::size_t errors = engine.Errors().size(), timed = stepMicroseconds.size();
    std::ranges::sort(stepMicroseconds);
    const double total = std::accumulate(stepMicroseconds.begin(), stepMicroseconds.end(), 0.0);
    // The p99 needs the times sorted: of 200 it takes index 198. With none, the step figures are
    // 0. Errors turn "ok" into "failed"; "cleared" stays, but the exit code is still 1.
    fmt::print(R"({{"result": "{}", "steps": {}, "errors": {}, "state_hash": "{:016x}", "step_us_mean": {:.1f}, )"
               R"("step_us_p99": {:.1f}, "bot_us_mean": {:.1f}, "load_ms_max": {:.1f}, "peak_rss_mb": {:.1f}{}}})"
               "\n",
               result == "ok" && errors ? "failed" : result, Steps(), errors, hash,
               timed ? total / static_cast<double>(timed) : 0, timed ? stepMicroseconds[timed * 99 / 100] : 0,
               playerTurns ? playerMicroseconds / playerTurns : 0, longestLoadMilliseconds, PeakMegabytes(),
               extraFigures);
    return succeeded && errors == 0 ? 0 : 1;
}

}  // namespace cinder
