/*
 * Runs the save code against real files while processes are killed, writes fail, and files on disk
 * are damaged or half finished, then checks what a later load returns. The kill tests fork a child
 * that saves in a loop and reports progress through a counter in shared memory, which tells the
 * parent which versions a key may hold. Tests that limit the process itself run in death-test
 * children, so the limits end with the child, though folder permissions outlast it and are put
 * back by the parent. Other tests write group lists and broken entries by hand to reach a chosen
 * state exactly.
 */
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <random>

#include "game/game.h"
#include "save_test.h"

namespace cinder {
namespace {

using std::string;
using SaveDurability = SaveTest;

/// Large enough for a write to be cut short, and different throughout for each version.
string ValueOf(int version) { return Concat(version, ':') + string(20'000, static_cast<char>('a' + version % 26)); }

/// Forks a child that saves for ever and kills it at a random moment, once it has finished at least one save.
void KillWhileSaving(const std::atomic<int>& done, const std::function<void()>& save, std::mt19937& random,
                     int maxDelayMicros) {
    // Read before the fork: a save the child finishes straight away would otherwise be missed, and
    // the wait below would need another one.
    const int before = done;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            for (;;) save();
        } catch (...) {
            // _exit skips the exit handlers and buffered output the child inherited from the test
            // program.
            _exit(1);
        }
    }
    int status = 0;
    while (done == before) {
        // With WNOHANG, waitpid returns 0 while the child still runs. Any other result means it
        // ended by itself, and without this check the loop would wait for ever on a counter nobody
        // raises.
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the child could not save";
        usleep(100);
    }
    // The delay runs from 0 to maxDelayMicros - 1, so the kill can fall at any stage of a later
    // save.
    usleep(random() % maxDelayMicros);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    // A child that left through _exit(1) was not signalled and fails here. ASSERT only returns
    // from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(SaveDurability, KilledWhileSavingEveryKeyIsOldOrNew) {
    // The two tagged keys share a name, so the test also shows that replacing one tag's value
    // keeps the other's.
    const string keys[] = {"one", "shared?tag=a", "shared?tag=b", "two"};
    constexpr int kKeys = std::size(keys);
    // Save n goes to key n % kKeys. The child counts those that returned.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // Ordinary memory is copied at fork. Only in this shared mapping does the parent see what the
    // child counts.
    std::atomic<int>& done = *new (shared) std::atomic<int>(0);
    const auto saveNext = [&] {
        SaveApi::Save(keys[done % kKeys], ValueOf(done));
        // Counted only after Save returns. A kill between the two leaves the new value in place
        // but uncounted, which is why the check below also accepts ValueOf(done).
        ++done;
    };
    while (done < kKeys) saveNext();

    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        // Set before the fork so that the child inherits it: even rounds use InMemory, odd ones
        // TempFile.
        SaveStore::Current().defaults.writeMode = round % 2 ? SaveWriteMode::TempFile : SaveWriteMode::InMemory;
        ASSERT_NO_FATAL_FAILURE(KillWhileSaving(done, saveNext, random, 5000));

        // The last kKeys versions cover each key once, at its latest counted save.
        for (int version = done - kKeys; version < done; ++version) {
            const string held = SaveApi::Load<string>(keys[version % kKeys]);
            // With done at 10, versions 6 to 9 are held by keys 2, 3, 0 and 1. Save 10 was under
            // way and goes to key 2, so only version 6 may already have given way to version 10.
            const bool wasBeingReplaced = version + kKeys == done;
            ASSERT_TRUE(held == ValueOf(version) || (wasBeingReplaced && held == ValueOf(done))) << "round " << round;
        }
    }
    munmap(shared, sizeof done);
}

TEST_F(SaveDurability, AGroupLandsWholeOrNotAtAllWhenKilled) {
    const string keys[] = {"points", "level", "shared?tag=a", "deep/stat"};
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    std::atomic<int>& done = *new (shared) std::atomic<int>(0);
    const auto saveGroup = [&] {
        SaveApi::SaveTogether([&] {
            for (const string& key : keys) SaveApi::Save(key, ValueOf(done));
        });
        ++done;
    };
    // One whole group must exist before the first kill, so that done - 1 names a real version.
    saveGroup();

    std::mt19937 random(2);
    for (int round = 0; round < 100; ++round) {
        ASSERT_NO_FATAL_FAILURE(KillWhileSaving(done, saveGroup, random, 8000));

        Relaunch();
        // Must run before the loads: the kill may have come when only some of the group's files
        // had been moved into place.
        SaveApi::FinishInterruptedSaves();
        const string first = SaveApi::Load<string>(keys[0]);
        // With done at 7, group 6 was the last one counted and group 7 was under way. Either may
        // be found, but the loop below requires every key to agree on which.
        ASSERT_TRUE(first == ValueOf(done - 1) || first == ValueOf(done)) << "round " << round;
        for (const string& key : keys) ASSERT_EQ(SaveApi::Load<string>(key), first) << key << ", round " << round;
        ASSERT_FALSE(OnDisk(".saves-together") || OnDisk("points.writing") || OnDisk("deep/stat.writing"));
    }
    munmap(shared, sizeof done);
}

TEST_F(SaveDurability, AGroupThatRaisesSavesNothingAndReadsSeeItsOwnSaves) {
    SaveApi::Save("a", 1);
    SaveApi::SaveTogether([this] {
        SaveApi::Save("a", SaveApi::Load<int>("a") + 1);
        // The inner group sees the outer one's a, which is 2, and so saves 20. It joins the outer
        // group: b is still not on disk after it returns.
        SaveApi::SaveTogether([] { SaveApi::Save("b", SaveApi::Load<int>("a") * 10); });
        // Deleting a key that does not exist does not fail the group.
        SaveApi::Delete("gone");
        EXPECT_FALSE(OnDisk("b"));
        EXPECT_TRUE(SaveApi::Exists("b"));
    });
    EXPECT_EQ(SaveApi::Load<int>("a") + SaveApi::Load<int>("b"), 22);

    SaveApi::Save("gone", 3);
    EXPECT_THROW(SaveApi::SaveTogether([] {
                     SaveApi::Save("a", 5);
                     SaveApi::Delete("gone");
                     EXPECT_FALSE(SaveApi::Exists("gone"));
                     // Rename is refused inside a group.
                     EXPECT_THROW(SaveApi::Rename("a", "c"), SaveException);
                     throw SaveIoException("cut short");
                 }),
                 SaveIoException);
    // Still 2 + 3: neither the save of 5 nor the deletion took effect.
    EXPECT_EQ(SaveApi::Load<int>("a") + SaveApi::Load<int>("gone"), 5);
    EXPECT_EQ(SaveApi::ListFiles("").size(), 3u);
}

TEST_F(SaveDurability, ASaveThatFailsInsideAGroupFailsAllOfItEvenIfCaught) {
    SaveApi::Save("points", 1);
    std::filesystem::create_directory(PathOf("level"));  // Not a file: it cannot be read to be merged.
    for (const char* failing : {"level", "../out", "level?tag=a"}) {
        SCOPED_TRACE(failing);
        EXPECT_THROW(SaveApi::SaveTogether([failing] {
                         SaveApi::Save("points", 2);
                         try {
                             SaveApi::Save(failing, 2);
                         } catch (const SaveException&) {
                         }
                         // Work after the caught failure does not rescue the group: SaveTogether
                         // itself still throws at the end.
                         SaveApi::Delete("other");
                     }),
                     SaveIoException);
        EXPECT_EQ(SaveApi::Load<int>("points"), 1);
    }
    // A failed group leaves nothing behind that would spoil the next one.
    SaveApi::SaveTogether([] { SaveApi::Save("points", 3); });
    EXPECT_EQ(SaveApi::Load<int>("points"), 3);
}

TEST_F(SaveDurability, ALaunchFinishesAListedGroupAndDropsHalfWrittenFiles) {
    // A plus line names a file whose .writing copy is to be moved into place, a minus line one to
    // remove. The end line shows that the list was written completely.
    const string list = "cinderlane saves together 1\n+a\n+b\n-old\nend\n";
    SaveApi::Save("a", 1);
    SaveApi::Save("b", 1);
    SaveApi::Save("c", 1);
    SaveApi::Save("old", 1);
    // Cut short before anything moved.
    WriteFileAtomically(PathOf("a.writing"), EntryOf(2));
    WriteFileAtomically(PathOf("b.writing"), EntryOf(2));
    WriteFileAtomically(PathOf("c.writing"), EntryOf(3));  // No list names it.
    WriteFileAtomically(PathOf(".saves-together"), list);
    SaveApi::FinishInterruptedSaves();
    // 2 + 2 + 1: a and b take their new values, while c keeps its old one because no list vouches
    // for its .writing file.
    EXPECT_EQ(SaveApi::Load<int>("a") + SaveApi::Load<int>("b") + SaveApi::Load<int>("c"), 5);
    EXPECT_FALSE(OnDisk("old") || OnDisk("c.writing") || OnDisk(".saves-together"));

    // Cut short after the removal and one rename.
    WriteFileAtomically(PathOf("a.writing"), EntryOf(3));
    // b already holds its new value and has no .writing file, and old is gone. Finishing must
    // accept steps already done and still move a, giving 3 + 3.
    WriteFileAtomically(PathOf("b"), EntryOf(3));
    WriteFileAtomically(PathOf(".saves-together"), list);
    SaveApi::FinishInterruptedSaves();
    EXPECT_EQ(SaveApi::Load<int>("a") + SaveApi::Load<int>("b"), 6);

    // A list whose write failed after it was in place, and whose files were then dropped: none of it happens.
    SaveApi::Save("old", 1);
    WriteFileAtomically(PathOf(".saves-together"), list);
    SaveApi::FinishInterruptedSaves();
    // 3 + 1: with no .writing file left for a or b, the list is dropped without carrying out its
    // removal of old.
    EXPECT_EQ(SaveApi::Load<int>("a") + SaveApi::Load<int>("old"), 4);
    SaveApi::Delete("old");

    WriteFileAtomically(PathOf(".saves-together"), "cinderlane saves together 1\n+a\n");  // Torn: dropped.
    WriteFileAtomically(PathOf("a.writing"), EntryOf(9));
    SaveApi::FinishInterruptedSaves();
    EXPECT_EQ(SaveApi::Load<int>("a"), 3);
    EXPECT_EQ(SaveApi::ListFiles("").size(), 3u);

    // A list that names the folder itself, or a step of a path that goes nowhere, is damaged: dropped, not kept.
    for (const char* name : {".", "./a", "sub//a", "/a", "a/"}) {
        // The header, the end line and the entry for a are all good, yet one bad name rejects the
        // whole list, so a stays 3.
        WriteFileAtomically(PathOf(".saves-together"), Concat("cinderlane saves together 1\n+a\n+", name, "\nend\n"));
        WriteFileAtomically(PathOf("a.writing"), EntryOf(9));
        SaveApi::FinishInterruptedSaves();
        EXPECT_FALSE(std::filesystem::exists(PathOf(".saves-together"))) << name;
        EXPECT_EQ(SaveApi::Load<int>("a"), 3) << name;
        TakeErrors("");
    }
}

/// As on a full disk, a write gets part of the way and then fails.
void LimitFileSize() {
    // By default this signal kills the process. Ignored, it lets the write fail with an error that
    // the save code can report.
    signal(SIGXFSZ, SIG_IGN);
    // ValueOf gives over 20,000 bytes, so the limit of 1000 is met partway through.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void ForbidWriting() {
    constexpr uid_t kNobody = 65534;  // Permissions do not bind the superuser.
    // Must come before setuid, as kNobody does not own the folder and could not change its
    // permissions.
    std::filesystem::permissions(Application::PersistentDataPath(), std::filesystem::perms(0555));
    if (geteuid() == 0 && setuid(kNobody) != 0) _exit(2);
}

// Body of a death test: exits with 0 only if the save throws SaveIoException, whose message goes
// to stderr for the caller's pattern to match.
[[noreturn]] void SaveAfter(void (*sabotage)()) {
    sabotage();
    try {
        SaveApi::Save("key", ValueOf(1));
    } catch (const SaveIoException& error) {
        std::fputs(error.what(), stderr);
        _exit(0);
    }
    _exit(1);
}

TEST_F(SaveDurability, AFailedWriteSaysWhyAndKeepsTheOldValue) {
    using std::filesystem::perms;
    SaveApi::Save("key", "old");
    // Lets the child read the old file even as kNobody, so that the refusal comes from writing.
    std::filesystem::permissions(PathOf("key"), perms(0644));
    for (SaveWriteMode mode : {SaveWriteMode::InMemory, SaveWriteMode::TempFile}) {
        SaveStore::Current().defaults.writeMode = mode;
        EXPECT_EXIT(SaveAfter(LimitFileSize), testing::ExitedWithCode(0), "key.*too large");
        EXPECT_EXIT(SaveAfter(ForbidWriting), testing::ExitedWithCode(0), "key.*Permission denied");
        // The child's permission change is on disk and outlives it, so it is undone before the
        // next mode is tried.
        std::filesystem::permissions(saveFolder.Path(), perms::owner_all);
        EXPECT_EQ(SaveApi::Load<string>("key"), "old");
        // No partly written file may remain beside the key.
        EXPECT_EQ(SaveApi::ListFiles(""), std::vector<string>{"key"});
    }
}

TEST_F(SaveDurability, AFailedWriteKeepsThePreferences) {
    SaveStore::Current().defaults.location = SaveLocation::Preferences;
    SaveApi::Save("key", "old");
    EXPECT_EXIT(SaveAfter(LimitFileSize), testing::ExitedWithCode(0), "preferences.*too large");
    Relaunch();
    EXPECT_EQ(SaveApi::Load<string>("key?location=prefs"), "old");
}

// Overwrites one byte in a copy, leaving the length as it was.
string WithByte(string bytes, size_t at, char byte) { return bytes.replace(at, 1, 1, byte); }

const SaveApi::SaveFolderReport& CheckFolder() { return SaveApi::CheckSaveFolder(GameSavedType); }

TEST_F(SaveDurability, DamagedKeysAreMovedAsideAndNothingElse) {
    const string good = EntryOf(5);
    constexpr size_t kFirstHeaderByte = 6;
    const std::map<string, string> damaged = {
        {"stageProgress", good.substr(0, 12)},
        {"heroLevel", ""},
        {"killTotal", string(16, '\0')},
        {"awardOnceKey07", "not a save"},
        {"statPoints", good.substr(0, 15) + '?'},
        {"skillPoints", good.substr(0, 7) + '?' + good.substr(8)},
        {"unlockTier", good + '?'},
        {"musicEnabled", WithByte(good, kFirstHeaderByte, '\x7F')},      // The top bit gone: an encryption marker.
        {"soundEnabled", WithByte(good, kFirstHeaderByte, '\x53')},      // A collection's kind.
        {"firstClearFlag09", WithByte(good, kFirstHeaderByte, '\x10')},  // An older file's handler key.
        {"heroGauge", good},                                             // An int where the game reads a float.
        {"selectedHero", EntryOf(string("5"))},
        {"heroExp", EntryOf(std::vector{5})},
    };
    for (const auto& [key, bytes] : damaged) SaveApi::SaveBytes(key, bytes);
    SaveApi::Save("nextSceneKey", "Stage2");
    SaveApi::Save("savedLevelA?tag=other", 3);
    // Shares a file with the tagged entry above, so the check must cope with more than one entry.
    SaveApi::Save("savedLevelA", 2);
    // Unreadable as an entry, but not a key the game uses, so it must stay where it is.
    SaveApi::SaveBytes("letter", "not a key");
    std::filesystem::create_directory(PathOf("selectedCostume"));
    // Opening a pipe to read waits for a writer, and /dev/zero never ends, so the check must not
    // simply read whatever bears a key's name.
    ASSERT_EQ(mkfifo(PathOf("heroLevel2").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", PathOf("heroRecordValue"));

    // The 13 damaged entries plus the folder, the pipe and the link make 16.
    EXPECT_EQ(CheckFolder().setAside, std::ssize(damaged) + 3);
    for (const auto& [key, bytes] : damaged) {
        EXPECT_FALSE(SaveApi::Exists(key)) << key;
        EXPECT_EQ(SaveApi::LoadBytes(key + ".damaged"), bytes) << key;
    }
    // symlink_status looks at the link itself rather than at its target.
    for (const char* key : {"selectedCostume", "heroLevel2", "heroRecordValue"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(PathOf(key) + ".damaged"))) << key;
    EXPECT_TRUE(OnDisk("nextSceneKey") && OnDisk("letter"));
    EXPECT_EQ(SaveApi::LoadOr("nextSceneKey", ""), "Stage2");
    EXPECT_EQ(SaveApi::Load<int>("savedLevelA"), 2);

    SaveApi::SaveBytes("heroLevel", "again");
    // Files set aside earlier are not counted again.
    EXPECT_EQ(CheckFolder().setAside, 1);
    // The name heroLevel.damaged is taken by now, so the second file gets a 2 and the first is not
    // overwritten.
    EXPECT_EQ(SaveApi::LoadBytes("heroLevel.damaged") + SaveApi::LoadBytes("heroLevel.damaged2"), "again");
}

/// Saves and loads as the game would, in a folder that cannot take them.
void PlayOn() {
    SaveApi::Save("heroLevel", 4);
    SaveApi::SaveTogether([] { SaveApi::Save("statPoints", 2); });
    // 4 + 2: loads must return what was just saved even though no file could take it.
    if (SaveApi::Load<int>("heroLevel") + SaveApi::Load<int>("statPoints") != 6) _exit(3);
}

TEST_F(SaveDurability, AFolderThatCannotBeWrittenIsNamedAndPlayGoesOn) {
    using std::filesystem::perms;
    SaveApi::Save("heroLevel", 1);
    SaveStore& store = SaveStore::Current();
    // A copy, since baseFolder is changed below.
    const string folder = store.baseFolder;

    store.baseFolder = PathOf("missing/parent/saves");
    // The check creates missing folders, parents included.
    EXPECT_TRUE(CheckFolder().unwritable.empty());
    EXPECT_TRUE(std::filesystem::is_directory(store.baseFolder));

    store.baseFolder = PathOf("heroLevel");
    EXPECT_EQ(CheckFolder().unwritable, "it is not a folder");
    PlayOn();
    // The 4 saved by PlayOn never reached the file standing where the folder should be.
    EXPECT_EQ(ReadFile(PathOf("heroLevel")), EntryOf(1));

    Relaunch();
    std::filesystem::permissions(folder, perms(0555));
    EXPECT_EXIT(
        {
            ForbidWriting();
            const SaveApi::SaveFolderReport& report = CheckFolder();
            std::fputs((report.folder + ": " + report.unwritable).c_str(), stderr);
            PlayOn();
            _exit(0);
        },
        testing::ExitedWithCode(0), "cinderlane-.*: it cannot be written: Permission denied");
    std::filesystem::permissions(folder, perms::owner_all);
    // The child's saves ended with its process.
    EXPECT_EQ(SaveApi::Load<int>("heroLevel"), 1);
    EXPECT_FALSE(OnDisk("statPoints"));
}

// A scene change saves much that has not changed, and each rewrite would cost two syncs on the way to the next scene.
TEST_F(SaveDurability, ASaveOfWhatIsThereAlreadyLeavesTheFileAlone) {
    // Replacing a file by renaming another over it changes the inode, so an equal number shows
    // that no replacement took place.
    const auto inode = [this](const string& name) {
        struct stat status {};
        EXPECT_EQ(stat(PathOf(name).c_str(), &status), 0) << name;
        return status.st_ino;
    };
    SaveApi::Save("same", 1);
    SaveApi::Save("changed", 1);
    const auto same = inode("same"), changed = inode("changed");
    SaveApi::Save("same", 1);
    EXPECT_EQ(inode("same"), same);
    SaveApi::SaveTogether([] {
        // Skipping is decided per file: this one stays untouched although others in its group are
        // written.
        SaveApi::Save("same", 1);
        SaveApi::Save("changed", 2);
        SaveApi::Save("new", 3);
    });
    EXPECT_EQ(inode("same"), same);
    EXPECT_NE(inode("changed"), changed);
    EXPECT_EQ(SaveApi::Load<int>("changed") + SaveApi::Load<int>("new"), 5);
    // A group left with one file lands it with a plain replacement, and leaves no list behind.
    SaveApi::SaveTogether([] {
        SaveApi::Save("same", 1);
        SaveApi::Save("changed", 4);
    });
    EXPECT_EQ(SaveApi::Load<int>("changed"), 4);
    EXPECT_FALSE(OnDisk(".saves-together") || OnDisk("changed.writing"));
}

TEST_F(SaveDurability, KeysAreFileNamesThatDifferIgnoringCase) {
    std::set<string> seen;
    for (const auto& [kind, text] : GameRegistry().DeclaredNames()) {
        if (kind != NameKind::SaveKey) continue;
        string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        // Leaves out the dot, slash and question mark, so no key can look like a .writing or
        // .damaged file, a path or a tagged key.
        EXPECT_EQ(lower.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), string::npos) << text;
        // Where file names ignore case, two keys differing only in case would share one file.
        EXPECT_TRUE(seen.insert(lower).second) << text;
    }
    // Without any declared key the loop would pass having checked nothing.
    EXPECT_FALSE(seen.empty());
}

}  // namespace
}  // namespace cinder
