#include <fmt/core.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "game/game.h"
#include "game/names/names.h"
#include "game/names/skills.h"
#include "game/stage/stage_stat_table.h"
#include "kits/save/save_api.h"
#include "playtest/commands.h"

// Plays the campaign in a child process and kills it, either at a random moment or just after the save folder
// changes for the n-th time, then checks the folder as the next launch would see it, and plays on from there.
// A chain of such runs ends when a run gets to the end by itself.

namespace cinder {
namespace {

namespace fs = std::filesystem;

constexpr int kPointsPerLevel = 2;
constexpr int kLatestRandomKillMs = 4000;
constexpr int kReportEvery = 100;

/// What a launch finds in the folder.
struct Progress {
    int stage = 0, level = 1, experience = 0;
};

struct Figures {
    int kills = 0, aimed = 0, chains = 0, finishedRuns = 0;
    int setAside = 0, leftOver = 0, backwards = 0, inconsistent = 0, failedRuns = 0;
};

/// The child: the campaign, as `playtest --save-dir <folder> campaign --to <stage>` would play it.
[[noreturn]] void PlayInChild(const std::string& folder, int lastStage, std::uint64_t seed, const std::string& log) {
    const std::string to = std::to_string(lastStage), seedText = std::to_string(seed);
    std::freopen(log.c_str(), "w", stdout);
    // Its warnings too: a stuck bot says there what it waits for.
    dup2(fileno(stdout), STDERR_FILENO);
    execl("/proc/self/exe", "playtest", "--save-dir", folder.c_str(), "--seed", seedText.c_str(), "campaign", "--to",
          to.c_str(), "--most-deaths", "1000", nullptr);
    _exit(127);
}

/// Kills the child after `aimAt` changes to the folder, or after `delayMs` if `aimAt` is 0. False if it ended first.
bool KillWhilePlaying(pid_t child, int watch, int aimAt, int delayMs, int& status) {
    int changes = 0;
    for (int waited = 0;;) {
        if (waitpid(child, &status, WNOHANG) == child) return false;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 1) > 0) {
            alignas(inotify_event) char buffer[4096];
            for (ssize_t size = read(watch, buffer, sizeof buffer), at = 0; size > 0 && at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                ++changes;
            }
        } else {
            ++waited;
        }
        if ((aimAt > 0 && changes >= aimAt) || (aimAt == 0 && waited >= delayMs)) break;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

int SpentSkillPoints() {
    int spent = 0;
    for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
        for (int level = 0; level < SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0); ++level)
            spent += TripleTable::Terms(upgrade).costs.at(level);
    return spent;
}

/// Launches on the folder as the game would, and compares what it finds with what was there before.
Progress Check(const std::string& folder, const Progress& before, Figures& figures) {
    EngineSettings settings;
    settings.savePath = folder;
    settings.printLog = false;
    const Engine engine(GameRegistry(), settings);
    figures.setAside += CheckGameSaves().setAside;
    for (const fs::directory_entry& item : fs::directory_iterator(folder))
        if (item.path().extension() == ".writing" || item.path().filename() == ".saves-together") ++figures.leftOver;

    const Progress now{SaveApi::LoadOr(save::stageProgress, 0), SaveApi::LoadOr(save::heroLevel, 1),
                       SaveApi::LoadOr(save::heroExpTotal, 0)};
    if (now.stage < before.stage || now.level < before.level || now.experience < before.experience) {
        ++figures.backwards;
        fmt::print(stderr, "backwards in {}: stage {} -> {}, level {} -> {}\n", folder, before.stage, now.stage,
                   before.level, now.level);
    }
    int statPoints = SaveApi::LoadOr(save::statPoints, kPointsPerLevel);
    for (const SaveKey key : save::kStatLevels) statPoints += SaveApi::LoadOr(key, 0);
    const int skillPoints = SaveApi::LoadOr(save::skillPoints, kPointsPerLevel) + SpentSkillPoints();
    if (statPoints != kPointsPerLevel * now.level || skillPoints != kPointsPerLevel * now.level) {
        ++figures.inconsistent;
        fmt::print(stderr, "points in {}: level {}, stat {}, skill {}\n", folder, now.level, statPoints, skillPoints);
    }
    return now;
}

/// How many times the folder changes in one whole run, to aim the kills across it.
int ChangesInARun(const std::string& root, int lastStage, std::uint64_t seed, Figures& figures) {
    const std::string folder = root + "/measure";
    fs::create_directories(folder);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE);
    const pid_t child = fork();
    if (child == 0) PlayInChild(folder, lastStage, seed, root + "/measure.log");
    int status = 0, changes = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 5) <= 0) continue;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size = read(watch, buffer, sizeof buffer), at = 0; size > 0 && at < size; ++changes)
            at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buffer + at)->len);
    }
    close(watch);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++figures.failedRuns;
    return std::max(changes, 1);
}

/// Keeps a failed run's folder as it was before the run, and its log, beside `root`, to be played again.
void KeepFailedRun(const fs::path& root, int chain, const std::string& before, const std::string& log, int lastStage,
                   std::uint64_t seed) {
    const fs::path kept = fs::path(root.string() + "-failed") / fmt::format("chain{}", chain);
    fs::create_directories(kept);
    fs::copy(before, kept / "save", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(log, kept / "log", fs::copy_options::overwrite_existing);
    fmt::print(stderr,
               "a run of chain {} failed, its log in {}; to play it again, on a copy of {}: "
               "playtest --save-dir COPY --seed {} campaign --to {} --most-deaths 1000\n",
               chain, (kept / "log").string(), (kept / "save").string(), seed, lastStage);
}

void Print(std::FILE* out, const Figures& figures, int changes) {
    fmt::print(
        out,
        "{{\"kills\": {}, \"aimed_at_saves\": {}, \"chains\": {}, \"changes_in_a_run\": {}, \"files_set_aside\": {}, "
        "\"left_half_written\": {}, \"progress_backwards\": {}, \"inconsistent_points\": {}, \"failed_runs\": {}}}\n",
        figures.kills, figures.aimed, figures.chains, changes, figures.setAside, figures.leftOver, figures.backwards,
        figures.inconsistent, figures.failedRuns);
    std::fflush(out);
}

}  // namespace

int KillWhileSaving(int kills, int lastStage, std::uint64_t seed) {
    const fs::path shm = "/dev/shm";
    const fs::path root =
        (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / fmt::format("cinderlane-kills-{}", getpid());
    fs::create_directories(root);
    std::mt19937_64 random(seed);
    Figures figures;
    const int changes = ChangesInARun(root, lastStage, seed, figures);

    while (figures.kills < kills) {
        const std::string folder = (root / fmt::format("chain{}", ++figures.chains)).string();
        fs::create_directories(folder);
        Progress progress;
        for (int run = 0;; ++run) {
            const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE);
            const std::string log = folder + ".log", before = folder + ".before";
            fs::remove_all(before);
            fs::copy(folder, before, fs::copy_options::recursive);
            // The child draws its seed from its own copy of the generator.
            const std::uint64_t childSeed = std::mt19937_64(random)();
            const pid_t child = fork();
            if (child == 0) PlayInChild(folder, lastStage, childSeed, log);
            const bool aimed = random() % 2 == 0;
            const int aimAt = aimed ? 1 + static_cast<int>(random() % changes) : 0;
            int status = 0;
            const bool killed =
                KillWhilePlaying(child, watch, aimAt, static_cast<int>(random() % kLatestRandomKillMs), status);
            close(watch);
            progress = Check(folder, progress, figures);
            if (!killed) {
                ++figures.finishedRuns;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                    ++figures.failedRuns;
                    KeepFailedRun(root, figures.chains, before, log, lastStage, childSeed);
                }
                break;
            }
            figures.aimed += aimed;
            if (++figures.kills % kReportEvery == 0) Print(stderr, figures, changes);
        }
        fs::remove_all(folder);
        fs::remove_all(folder + ".before");
    }
    fs::remove_all(root);
    Print(stdout, figures, changes);
    const bool clean =
        figures.setAside + figures.leftOver + figures.backwards + figures.inconsistent + figures.failedRuns == 0;
    return clean ? 0 : 1;
}

}  // namespace cinder
