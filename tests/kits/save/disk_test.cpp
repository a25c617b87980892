#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "game/game.h"
#include "save_test.h"

// A disk that fails, a folder shared with the player's own files, and a second copy of the game on the folder.

namespace cinder {
namespace {

namespace fs = std::filesystem;
using std::string;

class SaveDisk : public SaveTest {
protected:
    ~SaveDisk() override { InjectDiskFault(std::nullopt); }

    const SaveApi::SaveFolderReport& Launch() { return SaveApi::CheckSaveFolder(GameSavedType); }
    int OnDiskInt(const string& name) { return SaveReader(ReadFile(PathOf(name))).Read<int>(""); }

    /// What a launch would find, worked out by a child on a copy of the folder, so that nothing here changes.
    std::pair<int, int> FoundAtLaunch(const string& a, const string& b) {
        const TemporaryFolder copy;
        fs::copy(saveFolder.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0) {
            InjectDiskFault(std::nullopt);
            SaveStore::Current().baseFolder = copy.Path();
            SaveApi::FinishInterruptedSaves();
            const auto read = [&](const string& name) { return SaveReader(ReadFile(copy.Path() + '/' + name)); };
            _exit(read(a).Read<int>("") * 16 + read(b).Read<int>(""));
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status) / 16, WEXITSTATUS(status) % 16};
    }
};

TEST_F(SaveDisk, ALaunchRemovesOnlyTheStoresOwnTemporaries) {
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
    for (const string name : {"nextSceneKey.writing", "stageProgress.writing", ".saves-together"}) {
        SCOPED_TRACE(name);
        fs::create_directories(PathOf(name + "/inside"));
        WriteFileAtomically(PathOf(name + "/inside/kept"), "kept");
        Relaunch();
        EXPECT_EQ(Launch().setAside, 1);
        EXPECT_EQ(ReadFile(PathOf(name + ".damaged/inside/kept")), "kept");
        SaveApi::Save("nextSceneKey", "Stage2");
        SaveApi::SaveTogether([] {
            SaveApi::Save("stageProgress", 3);
            SaveApi::Save("heroLevel", 2);
        });
        EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
        Relaunch();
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
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(SaveApi::ListFiles(""), std::vector<string>{"heroLevel"});

    // A copy that meets it running leaves what it is writing alone, and keeps its own saves in memory.
    const std::map<string, string> left = {{"skillPoints.writing", EntryOf(4)},
                                           {".saves-together", "cinderlane saves together 1\n+skillPoints\nend\n"},
                                           {"statPoints", "damaged"}};
    for (const auto& [name, bytes] : left) WriteFileAtomically(PathOf(name), bytes);
    EXPECT_EXIT(
        {
            Relaunch();
            const SaveApi::SaveFolderReport& report = Launch();
            SaveApi::Save("heroLevel", 9);
            if (!report.inUse || report.setAside != 1 || SaveApi::Load<int>("heroLevel") != 9) _exit(2);
            std::fputs(report.unwritable.c_str(), stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "the game is already running on it");
    for (const auto& [name, bytes] : left) EXPECT_EQ(ReadFile(PathOf(name)), bytes) << name;
    EXPECT_EQ(OnDiskInt("heroLevel"), 1);
    close(other);

    Relaunch();  // The first copy quits: the next launch takes the folder.
    EXPECT_FALSE(Launch().inUse);
    EXPECT_EQ(SaveApi::Load<int>("skillPoints"), 4);
}

/// Each row fails one step of replacing a file, from the row's count on, once or for good.
struct Refusal {
    DiskStep step;
    int error;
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
        InjectDiskFault(DiskFault{row.step, row.error, row.from, row.forGood});

        size_t found = 0;
        bool refused = false;
        for (size_t step = 0; step < std::size(steps); ++step) {
            ASSERT_NO_THROW(steps[step]());
            EXPECT_EQ(std::pair(SaveApi::Load<int>("a"), SaveApi::Load<int>("b")), states[step + 1]);
            if (!report.refused.empty()) {
                refused = true;
                EXPECT_EQ(report.refusedError, row.error);
            }
            const std::pair<int, int> onDisk = FoundAtLaunch("a", "b");
            const auto at = std::ranges::find(states, onDisk) - std::begin(states);
            EXPECT_TRUE(at >= static_cast<long>(found) && at <= static_cast<long>(step + 1))
                << "after step " << step << " the disk holds " << onDisk.first << ", " << onDisk.second;
            found = at;
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(report.refused.empty());
        EXPECT_EQ(std::pair(OnDiskInt("a"), OnDiskInt("b")), states[4]);
        EXPECT_EQ(OnDiskInt("c"), 1);
        EXPECT_FALSE(OnDisk("gone"));
        EXPECT_EQ(SaveApi::ListFiles("").size(), 3u);
    }
}

TEST_F(SaveDisk, ARefusedSaveLandsAtOnceWhenTheDiskFailedOnlyOnce) {
    Launch();
    InjectDiskFault(DiskFault{DiskStep::Write, EIO});
    SaveApi::Save("a", 1);
    EXPECT_FALSE(OnDisk("a"));
    EXPECT_EQ(SaveApi::SaveFolderState().refusedError, EIO);
    SaveApi::Save("b", 1);
    EXPECT_EQ(OnDiskInt("a") + OnDiskInt("b"), 2);
    EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
}

TEST_F(SaveDisk, WithoutTheGamesLaunchARefusedSaveRaisesAndKeepsTheOldValue) {
    SaveApi::Save("a", 1);
    InjectDiskFault(DiskFault{DiskStep::Sync, ENOSPC, 1, true});
    try {
        SaveApi::Save("a", 2);
        ADD_FAILURE() << "the save returned";
    } catch (const SaveIoException& error) {
        EXPECT_EQ(error.code, ENOSPC);
    }
    EXPECT_EQ(SaveApi::Load<int>("a"), 1);
    EXPECT_FALSE(OnDisk("a.writing"));
}

TEST_F(SaveDisk, TheLaunchFindsAFullDisk) {
    InjectDiskFault(DiskFault{DiskStep::Write, ENOSPC});
    const SaveApi::SaveFolderReport& report = Launch();
    EXPECT_EQ(report.unwritable, "the disk is full");
    SaveApi::Save("a", 1);
    EXPECT_EQ(SaveApi::Load<int>("a"), 1);
    EXPECT_FALSE(OnDisk("a"));
}

}  // namespace
}  // namespace cinder
