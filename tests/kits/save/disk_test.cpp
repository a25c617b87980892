/*
 * Takes the save store through launches and saves that go wrong, then compares what the running
 * game reads with what the folder really holds. Trouble comes from InjectDiskFault, which refuses
 * chosen steps of replacing a file, from a replaced lstat that can shut a folder halfway through a
 * launch, and from files, links and modes set up by hand. Launch or CheckGameSaves plays the start
 * of the game, and Relaunch comes before it to begin afresh. Where a test changes its user or must
 * end the process, the work is done in a child, so the parent learns of it only by exit code,
 * output and disk.
 */
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "game/game.h"
#include "game/hero/experience_counter.h"
#include "game/menus/points_display.h"
#include "game/names/save_keys.h"
#include "game/names/skills.h"
#include "save_test.h"

// A disk that fails, a folder shared with the player's own files, and a second copy of the game on the folder.

namespace cinder {
namespace {

namespace fs = std::filesystem;
using std::string;

/// A folder that shuts as the launch first looks at one of its keys, as one whose mode changes then does, and for how
/// long; for good if not.
struct ShutsAsLooked {
    // Empty while nothing is armed; lstat then goes straight through.
    string folder;
    std::optional<std::chrono::milliseconds> shutFor;
} shutsAsLooked;

// Reacts only to a direct child of the armed folder. Names that start with a dot or end as
// temporaries do are let through, so the store's own files do not set it off and the first look at
// a key does.
void ShutIfLooked(std::string_view path) {
    const fs::path looked(path);
    const string name = looked.filename();
    if (shutsAsLooked.folder.empty() || looked.parent_path() != shutsAsLooked.folder || name.starts_with('.') ||
        name.ends_with(kWritingSuffix))
        return;
    // Disarmed before anything else, so the folder shuts once and later looks cannot shut it
    // again.
    const ShutsAsLooked shut = std::exchange(shutsAsLooked, {});
    chmod(shut.folder.c_str(), 0);
    // The thread outlives this call and therefore takes its own copy of the folder and the time.
    if (shut.shutFor)
        std::thread([shut] {
            std::this_thread::sleep_for(*shut.shutFor);
            chmod(shut.folder.c_str(), 0777);
        }).detach();
}

}  // namespace
}  // namespace cinder

// Stands in for the C library's lstat throughout the test program, so looks made inside the
// standard library's file functions can pass through here too.
extern "C" int lstat(const char* path, struct stat* status) noexcept {
    // RTLD_NEXT finds the next definition after this one, the real function. Calling lstat by name
    // here would only call itself.
    static const auto real = reinterpret_cast<int (*)(const char*, struct stat*)>(dlsym(RTLD_NEXT, "lstat"));
    // Comes before the real call, so the very look that sets it off already meets the shut folder.
    cinder::ShutIfLooked(path);
    return real(path, status);
}

namespace cinder {
namespace {

class SaveDisk : public SaveTest {
protected:
    // The fault belongs to the process, not to the fixture. Without this, a fault set for good
    // would spill into the next test whenever an assertion ends one early.
    ~SaveDisk() override { InjectDiskFault(std::nullopt); }

    // The report is returned by reference and goes on changing as saves are refused and land, so a
    // test may keep it and look again later.
    const SaveApi::SaveFolderReport& Launch() { return SaveApi::CheckSaveFolder(GameSavedType); }
    // Reads the file itself, past the store, so a value kept only in memory is not taken for one
    // that landed.
    int OnDiskInt(const string& name) { return SaveReader(ReadFile(PathOf(name))).Read<int>(""); }

    /// What a launch would find, worked out by a child on a copy of the folder, so that nothing here changes.
    std::pair<int, int> FoundAtLaunch(const string& a, const string& b) {
        const TemporaryFolder copy;
        fs::copy(saveFolder.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0) {
            // The fork copied the parent's fault along with everything else; a launch after the
            // trouble has passed must not meet it.
            InjectDiskFault(std::nullopt);
            SaveStore::Current().baseFolder = copy.Path();
            SaveApi::FinishInterruptedSaves();
            const auto read = [&](const string& name) { return SaveReader(ReadFile(copy.Path() + '/' + name)); };
            // An exit code has eight bits, so the two values share it and each must stay within 0
            // to 15: 3 and 4 leave as 52 and come back as 52 / 16 = 3 and 52 % 16 = 4. _exit skips
            // the exit handlers the child inherited.
            _exit(read(a).Read<int>("") * 16 + read(b).Read<int>(""));
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status) / 16, WEXITSTATUS(status) % 16};
    }
};

TEST_F(SaveDisk, ALaunchRemovesOnlyTheStoresOwnTemporaries) {
    // The ending alone does not make a file the store's. notes.writing is kept though it is as
    // empty as heroLevel.writing, because heroLevel is a key of the game, and
    // docs/stageProgress.writing is kept because it lies away from that key and holds no entries.
    const std::map<string, string> players = {
        {"docs/novel.writing", "Chapter one. It was a dark night.\n"},
        {"notes.writing", ""},
        {"docs/stageProgress.writing", "a draft, named like a save"},
    };
    for (const auto& [name, text] : players) WriteFileAtomically(PathOf(name), text);
    const string stores[] = {"stageProgress.writing", "heroLevel.writing", ".saves-together.writing",
                             "deep/stat.writing"};
    WriteFileAtomically(PathOf("stageProgress.writing"), "torn");  // Named beside a key of the game.
    WriteFileAtomically(PathOf("heroLevel.writing"), "");
    WriteFileAtomically(PathOf(".saves-together.writing"), "cinderlane saves");
    WriteFileAtomically(PathOf("deep/stat.writing"), EntryOf(3));  // Whole entries, wherever it lies.

    EXPECT_EQ(Launch().setAside, 0);
    for (const auto& [name, text] : players) EXPECT_EQ(ReadFile(PathOf(name)), text) << name;
    for (const string& name : stores) EXPECT_FALSE(OnDisk(name)) << name;
}

TEST_F(SaveDisk, AFolderWhereTheStoreWritesItsOwnFileIsSetAsideAndSavesGoOn) {
    for (const string name :
         {"nextSceneKey.writing", "stageProgress.writing", ".saves-together", ".saves-together.writing"}) {
        // Each name is one the saves below have to write: the temporary of a single save, the
        // temporary of a file in a group, the group's list, and the temporary of that list.
        SCOPED_TRACE(name);
        fs::create_directories(PathOf(name + "/inside"));
        WriteFileAtomically(PathOf(name + "/inside/kept"), "kept");
        Relaunch();
        EXPECT_EQ(Launch().setAside, 1);
        // The folder is moved whole, with what was in it, and nothing is deleted.
        EXPECT_EQ(ReadFile(PathOf(name + ".damaged/inside/kept")), "kept");
        SaveApi::Save("nextSceneKey", "Stage2");
        SaveApi::SaveTogether([] {
            SaveApi::Save("stageProgress", 3);
            SaveApi::Save("heroLevel", 2);
        });
        EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
        Relaunch();
        // The second launch finds nothing left to move, so setting the folder aside was enough.
        EXPECT_EQ(Launch().setAside, 0);
        EXPECT_EQ(SaveApi::Load<string>("nextSceneKey") + Concat(SaveApi::Load<int>("stageProgress")), "Stage23");
        fs::remove_all(PathOf(name + ".damaged"));
    }
}

TEST_F(SaveDisk, ASecondCopyOfTheGameLeavesTheFolderAsItIs) {
    SaveApi::Save("heroLevel", 1);
    Launch();
    // The first copy holds the folder while it runs: another cannot take it.
    const int other = open(PathOf(".in-use").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A lock made with flock belongs to the opened file, not to the process, so a second open in
    // this same test is turned away just as another copy of the game would be.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(SaveApi::ListFiles(""), std::vector<string>{"heroLevel"});

    // A copy that meets it running leaves what it is writing alone, and keeps its own saves in memory.
    const std::map<string, string> left = {{"skillPoints.writing", EntryOf(4)},
                                           {".saves-together", "cinderlane saves together 1\n+skillPoints\nend\n"},
                                           {".saves-together.writing", "cinderlane saves together 1\n"},
                                           {"statPoints", "damaged"}};
    for (const auto& [name, bytes] : left) WriteFileAtomically(PathOf(name), bytes);
    // The parent goes on holding the lock while the child launches, so the child is the second
    // copy. It leaves with 2 if it fails to see that, counts a file as moved, or cannot read back
    // its own save.
    EXPECT_EXIT(
        {
            Relaunch();
            const SaveApi::SaveFolderReport& report = Launch();
            SaveApi::Save("heroLevel", 9);
            // The damaged file is not moved, so nothing is told as set aside.
            if (!report.inUse || report.setAside != 0 || SaveApi::Load<int>("heroLevel") != 9) _exit(2);
            std::fputs(report.unwritable.c_str(), stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "the game is already running on it");
    for (const auto& [name, bytes] : left) EXPECT_EQ(ReadFile(PathOf(name)), bytes) << name;
    // The 9 that the second copy saved stayed in its memory.
    EXPECT_EQ(OnDiskInt("heroLevel"), 1);
    close(other);

    Relaunch();  // The first copy quits: the next launch takes the folder.
    EXPECT_FALSE(Launch().inUse);
    // This launch owns the folder and finishes the group that was left: skillPoints.writing,
    // holding 4, takes its key's name.
    EXPECT_EQ(SaveApi::Load<int>("skillPoints"), 4);
}

TEST_F(SaveDisk, ALockThatIsNoPlainFileIsSetAsideAndTheFolderLockedAllTheSame) {
    // A link to a missing file, a link to itself, a folder and a fifo. Opening the first to create
    // it would make a file somewhere else, the second can never be opened, and opening a fifo may
    // wait for another process.
    const std::function<void()> plants[] = {
        [&] { fs::create_symlink("elsewhere", PathOf(".in-use")); },
        [&] { fs::create_symlink(".in-use", PathOf(".in-use")); },
        [&] { fs::create_directories(PathOf(".in-use/inside")); },
        [&] { ASSERT_EQ(mkfifo(PathOf(".in-use").c_str(), 0600), 0); },
    };
    for (const auto& plant : plants) {
        fs::remove_all(saveFolder.Path());
        fs::create_directories(saveFolder.Path());
        Relaunch();
        plant();
        // symlink_status tells of the link itself and not of what it points to. Kept from before
        // the launch, the type shows that the very thing found there was moved aside.
        const fs::file_type planted = fs::symlink_status(PathOf(".in-use")).type();
        EXPECT_FALSE(Launch().inUse);
        EXPECT_EQ(fs::symlink_status(PathOf(".in-use")).type(), fs::file_type::regular);
        EXPECT_EQ(fs::symlink_status(PathOf(".in-use.damaged")).type(), planted);
        EXPECT_FALSE(OnDisk("elsewhere"));
        const int other = open(PathOf(".in-use").c_str(), O_RDWR | O_CLOEXEC);
        // The new file is really locked, so a second copy is turned away here as well.
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }
}

TEST_F(SaveDisk, AFolderThatCannotBeLookedUpStartsTheGameInMemory) {
    const string inside = saveFolder.Path() + "/inside";
    const std::pair<const char*, std::function<string()>> folders[] = {
        {"a loop of links",
         [&] {
             // Each link leads to the other, so no path through them can ever be resolved.
             fs::create_symlink(inside + "/b", inside + "/a");
             fs::create_symlink(inside + "/a", inside + "/b");
             return inside + "/a/saves";
         }},
        {"a name of 256 bytes", [&] { return inside + '/' + string(256, 'n'); }},
        {"a path of 4,236 characters",
         [&] {
             // Each folder name has only 10 characters, well within the limit of 255 bytes, so it
             // is the length of the whole path, past 4,096, that the system refuses.
             string path = inside;
             while (path.size() < 4236 - 11) path += "/" + string(10, 'p');
             return path.substr(0, 4236);
         }},
    };
    for (const auto& [what, make] : folders) {
        SCOPED_TRACE(what);
        fs::remove_all(inside);
        fs::create_directories(inside);
        // Called only once the folder has been made anew, because making the loop puts its links
        // there.
        settings.savePath = make();
        Relaunch();
        // A pointer, because the report is taken inside the macro's own block and is needed after
        // it.
        const SaveApi::SaveFolderReport* report = nullptr;
        ASSERT_NO_THROW(report = &CheckGameSaves());
        EXPECT_NE(report->unwritable, "");
        EXPECT_EQ(report->setAside, 0);
        // Saves and reads go on in memory, and a key that was never saved still gives its
        // fallback.
        SaveApi::Save("heroLevel", 3);
        EXPECT_EQ(SaveApi::LoadOr("heroLevel", 1), 3);
        EXPECT_EQ(SaveApi::LoadOr("statPoints", 0), 0);
    }

    // A folder that can be read but not searched: nothing in it can be looked at, and nothing is damaged.
    settings.savePath = saveFolder.Path();
    Relaunch();
    SaveApi::Save("heroLevel", 4);
    SaveApi::Save("heroExpTotal", 700);
    // Without the search bit the names can be listed, but no file behind them can be opened or
    // looked at. Code 4 means that the launch misjudged this, and 5 that the save was not found
    // again in memory.
    EXPECT_EXIT(
        {
            AsNobodyOn(saveFolder.Path());
            fs::permissions(saveFolder.Path(), fs::perms(0666));
            Relaunch();
            const SaveApi::SaveFolderReport& report = CheckGameSaves();
            if (report.unwritable.empty() || report.setAside != 0) _exit(4);
            SaveApi::Save("heroLevel", 5);
            _exit(SaveApi::LoadOr("heroLevel", 1) == 5 ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
    // The child's 5 never reached the disk, and the old values were neither overwritten nor moved
    // aside as damaged.
    EXPECT_EQ(OnDiskInt("heroLevel"), 4);
    EXPECT_EQ(OnDiskInt("heroExpTotal"), 700);
    for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path()))
        EXPECT_NE(item.path().extension(), ".damaged") << item.path();
}

TEST_F(SaveDisk, AFolderThatStopsBeingSearchableInPlayIsReadAsLastSeenAndTakesItAllOnceItIsAgain) {
    SaveApi::Save("heroLevel", 4);
    SaveApi::Save("heroExpTotal", 700);
    // The total goes from 700 to 750 while the folder is open. Once it shuts, 750 is still read
    // and 800 is kept in memory. After it opens again, a save of heroLevel alone must bring the
    // 800 to the disk along with it.
    EXPECT_EXIT(
        {
            AsNobodyOn(saveFolder.Path());
            Relaunch();
            Launch();
            SaveApi::SaveTogether([] { SaveApi::Save("heroExpTotal", SaveApi::LoadOr("heroExpTotal", 0) + 50); });
            fs::permissions(saveFolder.Path(), fs::perms(0666));
            // What it held, and what was saved since, with what cannot land kept in memory.
            if (SaveApi::LoadOr("heroLevel", 1) != 4 || SaveApi::LoadOr("skillPoints", 0) != 0) _exit(4);
            SaveApi::SaveTogether([] { SaveApi::Save("heroExpTotal", SaveApi::LoadOr("heroExpTotal", 0) + 50); });
            if (SaveApi::LoadOr("heroExpTotal", 0) != 800 || SaveApi::SaveFolderState().refused.empty()) _exit(5);
            fs::permissions(saveFolder.Path(), fs::perms(0777));
            SaveApi::Save("heroLevel", 5);
            _exit(SaveApi::SaveFolderState().refused.empty() ? 0 : 6);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(OnDiskInt("heroExpTotal"), 800);
    EXPECT_EQ(OnDiskInt("heroLevel"), 5);
}

TEST_F(SaveDisk, AListThatNamesAFileOfTheStoresOwnIsDroppedAndTheLockHeld) {
    // Rows naming the lock, the list itself, a temporary or something set aside are never written
    // by the store. Obeying "-.in-use" would remove the lock file while it is held, and a second
    // copy could then lock a new one; obeying "-heroLevel.damaged" would lose what had been set
    // aside.
    const string rows[] = {"-.in-use",           "+.in-use",
                           "-heroLevel.damaged", "-heroLevel.damaged2",
                           "+.saves-together",   "-statPoints.writing",
                           "+deep/.in-use",      "-deep.damaged/heroLevel"};
    for (const string& row : rows) {
        SCOPED_TRACE(row);
        Relaunch();
        SaveApi::Save("heroLevel", 1);
        // A row with a plus moves a temporary over its name, so the temporaries are put there as
        // well; otherwise obeying "+.in-use" would change nothing and go unseen.
        for (const string name : {"heroLevel.damaged", "heroLevel.damaged2", ".in-use.writing", "deep/.in-use.writing",
                                  "deep.damaged/heroLevel", "statPoints.writing"})
            WriteFileAtomically(PathOf(name), "kept");
        // The list also has a good row, for heroLevel. It must not be carried out either: one bad
        // row drops the whole list, so the key stays at 1 and does not become 2.
        WriteFileAtomically(PathOf("heroLevel.writing"), EntryOf(2));
        WriteFileAtomically(PathOf(".saves-together"),
                            Concat("cinderlane saves together 1\n+heroLevel\n", row, "\nend\n"));
        Launch();
        EXPECT_FALSE(OnDisk(".saves-together"));
        EXPECT_EQ(SaveApi::Load<int>("heroLevel"), 1);
        for (const string name : {"heroLevel.damaged", "heroLevel.damaged2", "deep.damaged/heroLevel"})
            EXPECT_EQ(ReadFile(PathOf(name)), "kept") << name;
        // A second copy is refused.
        const int other = open(PathOf(".in-use").c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
        TakeErrors("");
    }
}

TEST_F(SaveDisk, AFolderOrLinkWhereAGroupCutShortLandsIsSetAsideAndTheGroupFinished) {
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a folder", [&] { WriteFileAtomically(PathOf("heroExpTotal/inside"), "kept"); }},
        {"a link", [&] { fs::create_symlink("elsewhere", PathOf("heroExpTotal")); }},
        {"a link to a folder", [&] { fs::create_directory_symlink(saveFolder.Path(), PathOf("heroExpTotal")); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        fs::remove_all(saveFolder.Path());
        fs::create_directories(saveFolder.Path());
        Relaunch();
        // Cut short once heroExp landed: the total waits beside its key, and then something takes the key's place.
        SaveApi::Save("heroExp", 500);
        WriteFileAtomically(PathOf("heroExpTotal.writing"), EntryOf(700));
        WriteFileAtomically(PathOf(".saves-together"), "cinderlane saves together 1\n+heroExp\n+heroExpTotal\nend\n");
        // The comma runs the plant first, so the type is that of the thing just put in the key's
        // place.
        const fs::file_type planted = (plant(), fs::symlink_status(PathOf("heroExpTotal")).type());
        EXPECT_EQ(Launch().setAside, 1);
        // The waiting 700 landed at the key after the obstacle was moved, and was not written
        // through the link or lost with it.
        EXPECT_EQ(SaveApi::Load<int>("heroExpTotal"), 700);
        EXPECT_EQ(SaveApi::Load<int>("heroExp"), 500);
        EXPECT_EQ(fs::symlink_status(PathOf("heroExpTotal.damaged")).type(), planted);
        EXPECT_FALSE(OnDisk(".saves-together") || OnDisk("heroExpTotal.writing"));
    }
    // Only the last round's folder is left, so the thing set aside is the link to the save folder.
    // Reading through it finds the total that landed, which shows that the link was moved and not
    // the folder behind it.
    EXPECT_EQ(ReadFile(PathOf("heroExpTotal.damaged/heroExpTotal")), EntryOf(700)) << "the link's folder is this one";
}

TEST_F(SaveDisk, OnlyWhatWasMovedIsToldAsSetAside) {
    WriteFileAtomically(PathOf("heroLevel"), "damaged");
    WriteFileAtomically(PathOf("statPoints"), "damaged");
    // The child finds two damaged files that it can read but not rename. They must not count as
    // set aside, and the damaged heroLevel must not pass for a save.
    EXPECT_EXIT(
        {
            AsNobodyOn(saveFolder.Path());
            fs::permissions(saveFolder.Path(), fs::perms(0555));  // Read, but nothing moves.
            Relaunch();
            const SaveApi::SaveFolderReport& report = Launch();
            if (report.unwritable.empty() || report.setAside != 0 || SaveApi::Exists("heroLevel")) _exit(4);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(PathOf("heroLevel")), "damaged");
    // A launch that can move files now sets both aside, which also shows that the child left them
    // in place.
    EXPECT_EQ(Launch().setAside, 2);
}

/// Each row fails one step of replacing a file, from the row's count on, once or for good.
struct Refusal {
    DiskStep step;
    int error;
    // Counts from 1 among steps of the same kind: {Rename, EIO, 3, false} lets two renames through
    // and refuses the third.
    int from;
    bool forGood;
};

TEST_F(SaveDisk, WhatTheDiskRefusesIsKeptInMemoryAndLandsWithTheNextSaveThatWorks) {
    using enum DiskStep;
    const Refusal rows[] = {
        {Write, ENOSPC, 1, false}, {Write, ENOSPC, 1, true}, {Write, EIO, 1, false}, {Write, EIO, 2, true},
        {Sync, ENOSPC, 1, false},  {Sync, EIO, 1, true},     {Sync, EIO, 3, false},  {Rename, ENOSPC, 1, true},
        {Rename, EIO, 1, false},   {Rename, EIO, 3, false},  {Rename, EIO, 3, true}, {Rename, ENOSPC, 4, true},
    };
    // What a launch may find after each step: the first step's state, or a later one's, never a mix.
    const std::pair<int, int> states[] = {{1, 1}, {2, 1}, {3, 3}, {4, 4}, {4, 4}};
    // Step i should leave the game at states[i + 1]. The last one lifts the fault and saves
    // another key, which gives whatever was refused its chance to land without changing a or b.
    const std::function<void()> steps[] = {
        [] { SaveApi::Save("a", 2); },
        [] {
            SaveApi::SaveTogether([] {
                SaveApi::Save("a", 3);
                SaveApi::Save("b", 3);
            });
        },
        [] {
            SaveApi::SaveTogether([] {
                SaveApi::Save("a", 4);
                SaveApi::Save("b", 4);
                SaveApi::Delete("gone");
            });
        },
        [] {
            InjectDiskFault(std::nullopt);
            SaveApi::Save("c", 1);
        },
    };
    for (const Refusal& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(row.step) << ", errno " << row.error << ", from "
                                        << row.from << (row.forGood ? ", for good" : ", once"));
        fs::remove_all(saveFolder.Path());
        fs::create_directories(saveFolder.Path());
        Relaunch();
        for (const char* key : {"a", "b", "gone"}) SaveApi::Save(key, 1);
        const SaveApi::SaveFolderReport& report = Launch();
        // Set only after the launch, so that the launch's own writes neither fail nor use up the
        // count.
        InjectDiskFault(DiskFault{row.step, row.error, row.from, row.forGood});

        size_t found = 0;
        bool refused = false;
        for (size_t step = 0; step < std::size(steps); ++step) {
            ASSERT_NO_THROW(steps[step]());
            // The game must read its newest values after each step, whether or not the disk took
            // them.
            EXPECT_EQ(std::pair(SaveApi::Load<int>("a"), SaveApi::Load<int>("b")), states[step + 1]);
            if (!report.refused.empty()) {
                refused = true;
                EXPECT_EQ(report.refusedError, row.error);
            }
            // Asks what would be left if the game were killed at this moment.
            const std::pair<int, int> onDisk = FoundAtLaunch("a", "b");
            // The position among the states is the disk's progress. It may lag behind the game but
            // must neither run ahead of it nor go back. Half a group, such as 3 and 1, matches no
            // state and so gives 5, which is past step + 1 at each step.
            const auto at = std::ranges::find(states, onDisk) - std::begin(states);
            EXPECT_TRUE(at >= static_cast<long>(found) && at <= static_cast<long>(step + 1))
                << "after step " << step << " the disk holds " << onDisk.first << ", " << onDisk.second;
            found = at;
        }
        // Without a refusal the fault never struck, and the row would have tested nothing.
        EXPECT_TRUE(refused);
        EXPECT_TRUE(report.refused.empty());
        EXPECT_EQ(std::pair(OnDiskInt("a"), OnDiskInt("b")), states[4]);
        EXPECT_EQ(OnDiskInt("c"), 1);
        // The delete was part of a group too, and had to land with the rest of it.
        EXPECT_FALSE(OnDisk("gone"));
        EXPECT_EQ(SaveApi::ListFiles("").size(), 3u);
    }
}

/// A hero at level 3 with the points of it: 100 into the level, 680 earned.
void SaveLevelThree() {
    SaveApi::Save(save::heroLevel, 3);
    SaveApi::Save(save::heroExp, 100);
    SaveApi::Save(save::heroExpTotal, 680);
    // 2 points unspent and 4 spent on a stat make 6, and there are 6 skill points as well.
    // FoundWhole asks for both sums to be kPointsPerLevel times the level, here 3.
    SaveApi::Save(save::statPoints, 2);
    SaveApi::Save(save::savedLevelA, 4);
    SaveApi::Save(save::skillPoints, 6);
}

/// Launches on the folder as the game does and asks that nothing is torn or left over, that the experience and the
/// level agree and that the points add up to it. The experience in the level and in all, as found.
std::pair<int, int> FoundWhole(const string& folder) {
    EXPECT_EQ(CheckGameSaves().setAside, 0);
    for (const fs::directory_entry& item : fs::directory_iterator(folder))
        EXPECT_TRUE(item.path().extension() != ".writing" && item.path().filename() != ".saves-together")
            << item.path().filename();
    const int level = SaveApi::Load<int>(save::heroLevel);
    const int exp = SaveApi::Load<int>(save::heroExp), expTotal = SaveApi::Load<int>(save::heroExpTotal);
    // The total must be the points into this level plus the cost of each level already left. At
    // level 3 with 100 into it and 680 in all, levels 1 and 2 cost 580 together; 150 goes with 730
    // in the same way.
    int earned = exp;
    for (int below = 1; below < level; ++below) earned += ExperienceCounter::ExpToLeave(below);
    EXPECT_EQ(earned, expTotal) << "level " << level << ", " << exp << " into it";
    int stat = SaveApi::Load<int>(save::statPoints);
    // A stat that was never bought has no file and counts as 0.
    for (const SaveKey key : save::kStatLevels) stat += SaveApi::LoadOr(key, 0);
    EXPECT_EQ(stat, kPointsPerLevel * level);
    EXPECT_EQ(SaveApi::Load<int>(save::skillPoints), kPointsPerLevel * level);
    return {exp, expTotal};
}

TEST_F(SaveDisk, AGroupWhoseListIsOnDiskLandsWhateverTheDiskRefusesAtLaunchOrInPlay) {
    using enum DiskStep;
    // Both numbers grow by the same 50, so either pair passes the sum in FoundWhole. A mix of the
    // two, such as 150 with 680, does not.
    const std::pair<int, int> before{100, 680}, after{150, 730};
    for (const DiskStep step : {Write, Sync, Rename})
        for (const int error : {ENOSPC, EIO})
            for (const bool forGood : {false, true})
                for (const bool atLaunch : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "step " << static_cast<int>(step) << ", errno " << error
                                 << (forGood ? ", for good" : ", once") << (atLaunch ? ", at launch" : ", in play"));
                    fs::remove_all(saveFolder.Path());
                    fs::create_directories(saveFolder.Path());
                    Relaunch();
                    SaveLevelThree();
                    if (atLaunch) {
                        // Cut short after its first rename.
                        SaveApi::Save(save::heroExp, after.first);
                        WriteFileAtomically(PathOf("heroExpTotal.writing"), EntryOf(after.second));
                        WriteFileAtomically(PathOf(".saves-together"),
                                            "cinderlane saves together 1\n+heroExp\n+heroExpTotal\nend\n");
                        Relaunch();
                        // Set after the files are in place and just before the launch, so the
                        // first step refused is one the launch itself takes.
                        InjectDiskFault(DiskFault{step, error, 1, forGood});
                        CheckGameSaves();
                    } else {
                        Relaunch();
                        CheckGameSaves();
                        // From the third of its kind: the group's list and its first file land, the next is refused.
                        InjectDiskFault(DiskFault{step, error, 3, forGood});
                        SaveApi::SaveTogether([&] {
                            SaveApi::Save(save::heroExp, after.first);
                            SaveApi::Save(save::heroExpTotal, after.second);
                        });
                    }
                    // In play the game must see the group as saved, even while part of it is still
                    // waiting.
                    EXPECT_EQ(std::pair(SaveApi::Load<int>(save::heroExp), SaveApi::Load<int>(save::heroExpTotal)),
                              after);
                    // A save of one file, and one of many, while the group may wait.
                    SaveApi::Save(save::heroExp, after.first);
                    SaveApi::Save(save::musicEnabled, 1);
                    SaveApi::Save(save::heroExpTotal, after.second);
                    EXPECT_EQ(SaveApi::Load<int>(save::heroExpTotal), after.second);
                    for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path()))
                        EXPECT_FALSE(item.path().extension() == ".writing" && item.file_size() == 0)
                            << "a refused write left " << item.path().filename();

                    // From here the disk works again, and what the launch finds decides whether
                    // the group was kept whole.
                    InjectDiskFault(std::nullopt);
                    Relaunch();
                    const std::pair<int, int> found = FoundWhole(saveFolder.Path());
                    // A group listed on disk is saved, and a refusal that passed lets everything land.
                    if (atLaunch || step == Rename || !forGood) {
                        EXPECT_EQ(found, after);
                    } else {
                        // With writes or syncs refused for good in play, the group may not have
                        // reached the disk, so the old pair is as right as the new one. FoundWhole
                        // has already ruled out a mixture.
                        EXPECT_TRUE(found == before || found == after) << found.first << ", " << found.second;
                    }
                }
}

TEST_F(SaveDisk, KeysThatAnotherOwnerKeepsShutAreLeftAsTheyAreAndNothingLandsOverThem) {
    SaveLevelThree();
    // A group cut short once heroExp landed, its list and the total waiting beside its key.
    SaveApi::Save(save::heroExp, 150);
    WriteFileAtomically(PathOf("heroExpTotal.writing"), EntryOf(730));
    WriteFileAtomically(PathOf(".saves-together"), "cinderlane saves together 1\n+heroExp\n+heroExpTotal\nend\n");
    // Another's, as a run of the game by another user leaves them.
    const string shut[] = {"heroExpTotal", "statPoints", "heroExpTotal.writing", ".saves-together"};
    std::map<string, string> before;
    for (const string& name : shut) {
        fs::permissions(PathOf(name), fs::perms(0600));
        before[name] = ReadFile(PathOf(name));
    }
    // The log lies outside the save folder, so it does not count among the saves. The child writes
    // it without a buffer, because _exit would drop whatever was still held in one.
    const TemporaryFolder logs;
    const string log = logs.Path() + "/log";
    EXPECT_EXIT(
        {
            if (!std::freopen(log.c_str(), "w", stderr) || std::setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(2);
            AsNobodyOn(saveFolder.Path());
            settings.printLog = true;
            Relaunch();
            const SaveApi::SaveFolderReport& report = CheckGameSaves();
            if (report.setAside != 0 || report.unreadable != 3 || report.unwritableError != EACCES) _exit(4);
            // A stage's gain and a bought stat stay in memory, where reads find them.
            SaveApi::SaveTogether([] {
                // heroExp can be read, so 150 + 50 gives the 200 asked for at the exit. The total
                // cannot be read and starts from the fallback 0, which is why it must never land.
                SaveApi::Save(save::heroExp, SaveApi::LoadOr(save::heroExp, 0) + 50);
                SaveApi::Save(save::heroExpTotal, SaveApi::LoadOr(save::heroExpTotal, 0) + 50);
            });
            SaveApi::SaveTogether([] {
                // The points are shut as well, so the 2 comes from the fallback.
                SaveApi::Save(save::statPoints, SaveApi::LoadOr(save::statPoints, 2) - 1);
                SaveApi::Save(save::savedLevelB, 1);
            });
            _exit(SaveApi::LoadOr(save::heroExp, 0) == 200 && SaveApi::LoadOr(save::savedLevelB, 0) == 1 ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
    for (const string& name : shut) {
        EXPECT_EQ(ReadFile(PathOf(name)), before[name]) << name;
        EXPECT_EQ(fs::status(PathOf(name)).permissions(), fs::perms(0600)) << name;
    }
    // heroExp could be read, yet its 200 must not land either: the total it was saved with cannot,
    // and the two would no longer agree.
    EXPECT_EQ(std::pair(OnDiskInt("heroLevel"), OnDiskInt("heroExp")), std::pair(3, 150));
    // Landing the bought stat without the point it cost would give the hero a point for nothing.
    EXPECT_FALSE(OnDisk("savedLevelB"));
    for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path()))
        EXPECT_NE(item.path().extension(), ".damaged") << item.path();
    // Told once, with the cause.
    const string said = ReadFile(log);
    for (const string name : {"heroExpTotal", "statPoints", ".saves-together"}) {
        int named = 0;
        // Counts each mention in the log, so a second complaint, or one about
        // heroExpTotal.writing, would raise the number past 1.
        for (std::size_t at = said.find(name); at != string::npos; at = said.find(name, at + 1)) ++named;
        EXPECT_EQ(named, 1) << said;
    }
    EXPECT_NE(said.find("Permission denied"), string::npos) << said;
    Relaunch();  // A launch that can read them finishes the group.
    EXPECT_EQ(FoundWhole(saveFolder.Path()), std::pair(150, 730));
}

// The lstat above shuts the folder in the middle of the launch, so some of it has been looked at
// before and the rest can no longer be.
TEST_F(SaveDisk, ALaunchThatSeesOnlyPartOfTheFolderLetsNothingLandOverWhatItCouldNotRead) {
    using namespace std::chrono_literals;
    // Shut for a moment the launch looks again and goes on; shut longer it keeps progress in memory.
    for (const bool brief : {true, false}) {
        SCOPED_TRACE(brief ? "shut for a moment" : "shut till the launch is over");
        const auto shutFor = brief ? std::optional(300ms) : std::nullopt;
        fs::remove_all(saveFolder.Path());
        fs::create_directories(saveFolder.Path());
        Relaunch();
        SaveLevelThree();
        EXPECT_EXIT(
            {
                AsNobodyOn(saveFolder.Path());
                Relaunch();
                shutsAsLooked.folder = saveFolder.Path();
                shutsAsLooked.shutFor = shutFor;
                CheckGameSaves();
                // What a stage reads as it starts, and saves with what it earned once the folder is open.
                const int exp = SaveApi::LoadOr(save::heroExp, 0);
                const int total = SaveApi::LoadOr(save::heroExpTotal, 0);
                std::this_thread::sleep_for(400ms);
                fs::permissions(saveFolder.Path(), fs::perms(0777));
                SaveApi::SaveTogether([&] {
                    // In the brief round 100 and 680 are read, so 150 and 730 land. In the other
                    // the reads may have fallen back to 0, and landing 50 and 50 over the real
                    // values would wipe out the hero's progress.
                    SaveApi::Save(save::heroExp, exp + 50);
                    SaveApi::Save(save::heroExpTotal, total + 50);
                });
                SaveApi::Save(save::musicEnabled, 1);
                _exit(0);
            },
            testing::ExitedWithCode(0), "");
        Relaunch();
        EXPECT_EQ(FoundWhole(saveFolder.Path()), brief ? std::pair(150, 730) : std::pair(100, 680));
    }
}

TEST_F(SaveDisk, ARefusedSaveLandsAtOnceWhenTheDiskFailedOnlyOnce) {
    Launch();
    InjectDiskFault(DiskFault{DiskStep::Write, EIO});
    SaveApi::Save("a", 1);
    EXPECT_FALSE(OnDisk("a"));
    EXPECT_EQ(SaveApi::SaveFolderState().refusedError, EIO);
    // Saving another key tries the refused one again, so both files hold 1 and their sum is 2.
    SaveApi::Save("b", 1);
    EXPECT_EQ(OnDiskInt("a") + OnDiskInt("b"), 2);
    EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
}

TEST_F(SaveDisk, WithoutTheGamesLaunchARefusedSaveRaisesAndKeepsTheOldValue) {
    SaveApi::Save("a", 1);
    // There has been no launch, so the store does not keep refused saves in memory: the error goes
    // to the caller instead.
    InjectDiskFault(DiskFault{DiskStep::Sync, ENOSPC, 1, true});
    try {
        SaveApi::Save("a", 2);
        ADD_FAILURE() << "the save returned";
    } catch (const SaveIoException& error) {
        EXPECT_EQ(error.code, ENOSPC);
    }
    // The refusal came before the new file took the key's place, so the old value stands and no
    // temporary is left behind.
    EXPECT_EQ(SaveApi::Load<int>("a"), 1);
    EXPECT_FALSE(OnDisk("a.writing"));
}

TEST_F(SaveDisk, TheLaunchFindsAFullDiskButLetsOneRefusalPass) {
    for (const bool forGood : {true, false}) {
        fs::remove_all(saveFolder.Path());
        fs::create_directories(saveFolder.Path());
        Relaunch();
        InjectDiskFault(DiskFault{DiskStep::Write, ENOSPC, 1, forGood});
        const SaveApi::SaveFolderReport& report = Launch();
        // A single refusal is not taken for a full disk; one that persists is, and it is named in
        // the report.
        EXPECT_EQ(report.unwritable, forGood ? "the disk is full" : "");
        InjectDiskFault(std::nullopt);
        SaveApi::Save("a", 1);
        EXPECT_EQ(SaveApi::Load<int>("a"), 1);
        // A launch that found the disk full keeps its saves in memory from then on, even though
        // the fault is gone by the time of this save.
        EXPECT_EQ(OnDisk("a"), !forGood);
    }
}

}  // namespace
}  // namespace cinder
