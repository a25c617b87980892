// One save of a key against a bare write, sync, rename and folder sync of the same bytes. The two take turns, so that a
// busy disk slows both alike. Set TMPDIR to measure another disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/game.h"
#include "kits/save/save_files.h"
#include "platform/engine/engine.h"

namespace cinder {
namespace {

constexpr double kMostOverhead = 1.5;

/// What a durable replacement needs at the least: the rename itself is on disk only once its folder is synced.
bool BareWrite(const std::string& temp, const std::string& target, const std::string& bytes) {
    const int file = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = write(file, bytes.data(), bytes.size()) == std::ssize(bytes) && fsync(file) == 0 &&
                         close(file) == 0 && std::rename(temp.c_str(), target.c_str()) == 0;
    const int folder = open(Application::PersistentDataPath().c_str(), O_RDONLY | O_DIRECTORY);
    const bool synced = fsync(folder) == 0 && close(folder) == 0;
    return written && synced;
}

double Microseconds(auto action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

void SaveAgainstBareWrite(benchmark::State& state) {
    const Engine engine(GameRegistry(), {});
    SaveApi::Save("key", 1);
    const std::string bytes = SaveApi::LoadBytes("key");
    const std::string target = Application::PersistentDataPath() + "/bare";
    const std::string temp = target + ".new";

    std::vector<double> saves, bareWrites;
    bool written = true;
    for (auto _ : state) {
        saves.push_back(Microseconds([] { SaveApi::Save("key", 1); }));
        bareWrites.push_back(Microseconds([&] { written &= BareWrite(temp, target, bytes); }));
    }
    const double ratio = Median(saves) / Median(bareWrites);
    state.counters = {{"save_us", Median(saves)}, {"bare_us", Median(bareWrites)}, {"ratio", ratio}};
    if (!written) state.SkipWithError("the bare write failed");
    if (ratio > kMostOverhead) state.SetLabel("OVER BUDGET");
}
BENCHMARK(SaveAgainstBareWrite)->Iterations(1000)->UseRealTime();

}  // namespace
}  // namespace cinder
