#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "save_test.h"

// Two copies of the game started together on one folder, many times over: exactly one of them may play on it.

namespace cinder {
namespace {

/// How long each rename of this program waits first, to widen the window between looking at a file and moving it.
int renameDelayMs = 0;

void DelayRename() {
    if (renameDelayMs > 0) usleep(renameDelayMs * 1000);
}

}  // namespace
}  // namespace cinder

// Every rename of the program passes here, the store's own and the standard library's.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    cinder::DelayRename();
    return real(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned)>(dlsym(RTLD_NEXT, "renameat2"));
    cinder::DelayRename();
    return real(fromFolder, from, toFolder, to, flags);
}

namespace cinder {
namespace {

namespace fs = std::filesystem;

class SaveLockRace : public SaveTest {
protected:
    /// Starts two copies at once on the folder and lets both decide before either quits. What each did, sorted: 'p'
    /// plays on the folder, 'r' finds the other playing on it, 'x' keeps off it for another reason.
    std::string OutcomesOfTwo(bool asNobody) {
        int start[2], results[2], end[2];
        if (pipe(start) != 0 || pipe(results) != 0 || pipe(end) != 0) ADD_FAILURE() << "no pipes";
        Relaunch();  // Neither copy inherits a lock.
        pid_t copies[2];
        for (pid_t& copy : copies) {
            if ((copy = fork()) == 0) {
                close(start[1]);
                close(end[1]);
                if (asNobody && setuid(65534) != 0) _exit(3);
                char byte;
                while (read(start[0], &byte, 1) > 0) {
                }
                const SaveApi::SaveFolderReport& report = SaveApi::CheckSaveFolder(GameSavedType);
                const char outcome = report.inUse ? 'r' : report.unwritable.empty() ? 'p' : 'x';
                if (write(results[1], &outcome, 1) != 1) _exit(2);
                while (read(end[0], &byte, 1) > 0) {
                }
                _exit(0);
            }
        }
        close(start[1]);  // Both go.
        std::string outcomes;
        for (int told = 0; told < 2; ++told) {
            char outcome = 0;
            if (read(results[0], &outcome, 1) != 1) ADD_FAILURE() << "a copy said nothing";
            outcomes += outcome;
        }
        close(end[1]);
        for (const pid_t copy : copies) {
            int status = 0;
            waitpid(copy, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (const int file : {start[0], results[0], results[1], end[0]}) close(file);
        std::ranges::sort(outcomes);
        return outcomes;
    }
};

TEST_F(SaveLockRace, TwoCopiesStartedTogetherOnALockThatIsNoPlainFileNeverBothPlay) {
    const char* asked = std::getenv("CINDERLANE_RACE_RUNS");
    const int runs = asked ? std::max(1, std::atoi(asked)) : 8;
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a link", [&] { fs::create_symlink("elsewhere", PathOf(".in-use")); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(PathOf(".in-use").c_str(), 0600), 0); }},
    };
    // A folder that can be searched and written but not read offers nothing to take turns on: no copy plays on it.
    for (const bool readable : {true, false}) {
        const std::string expected = readable ? "pr" : "xx";
        for (const auto& [what, plant] : plants) {
            for (const int delay : {0, 30}) {
                const std::string trace = Concat(what, readable ? "" : " in a folder that cannot be read",
                                                 ", renames slowed by ", delay, " ms");
                SCOPED_TRACE(trace);
                int asExpected = 0;
                for (int run = 0; run < runs; ++run) {
                    for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path()))
                        fs::remove_all(item.path());
                    plant();
                    const fs::file_type planted = fs::symlink_status(PathOf(".in-use")).type();
                    if (!readable) {
                        ASSERT_EQ(chown(saveFolder.Path().c_str(), 65534, 65534), 0);
                        fs::permissions(saveFolder.Path(), fs::perms(0333));
                    }
                    renameDelayMs = delay;
                    const std::string outcomes = OutcomesOfTwo(!readable);
                    renameDelayMs = 0;
                    fs::permissions(saveFolder.Path(), fs::perms(0777));
                    asExpected += outcomes == expected;
                    EXPECT_EQ(outcomes, expected) << "run " << run;
                    // The planted lock is set aside once, and no copy's own lock with it; or all is left as it was.
                    EXPECT_EQ(fs::symlink_status(PathOf(".in-use")).type(),
                              readable ? fs::file_type::regular : planted);
                    for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path()))
                        if (item.path().filename() != ".in-use") {
                            EXPECT_TRUE(readable && item.symlink_status().type() != fs::file_type::regular)
                                << item.path().filename();
                        }
                }
                std::printf("%s: %d of %d runs as they should\n", trace.c_str(), asExpected, runs);
            }
        }
    }
}

}  // namespace
}  // namespace cinder
