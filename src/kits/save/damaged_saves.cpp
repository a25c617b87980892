#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "kits/save/save_files.h"
#include "kits/save/save_reader.h"
#include "kits/save/save_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/script_type.h"

namespace cinder::SaveApi {
namespace {

namespace fs = std::filesystem;

SaveLayout LayoutOf(SavedType type) {
    switch (type) {
        case SavedType::Int: return SaveLayoutOf<int>();
        case SavedType::Float: return SaveLayoutOf<float>();
        case SavedType::Bool: return SaveLayoutOf<bool>();
        case SavedType::Text: return SaveLayoutOf<std::string>();
    }
    throw SaveException("Unknown saved type");
}

/// Loads the key as the game will.
void LoadAs(SavedType type, const std::string& key) {
    switch (type) {
        case SavedType::Int: Load<int>(key); return;
        case SavedType::Float: Load<float>(key); return;
        case SavedType::Bool: Load<bool>(key); return;
        case SavedType::Text: Load<std::string>(key); return;
    }
}

/// Raises if a load of the key as `type`, or a save over it, would.
void Verify(const std::string& key, SavedType type) {
    SaveReader reader(SaveSettings::FromIdentifier(key));
    reader.ListTags();  // A save walks every entry to carry the others over.
    if (!reader.ScanToTag("")) throw SaveInvalidDataException("It holds no value");
    const int64_t end = reader.CurrentEntry().nextEntry;
    const SaveHeader header = reader.ReadHeader();
    const SaveLayout layout = LayoutOf(type);
    if (header.collectionKind != SaveCollectionKind::SingleValue ||
        header.valueTypeHash != layout.element.handler->hash)
        throw SaveInvalidDataException("It holds another kind of value than the game reads");
    if (header.encryption && reader.settings.encryptionPassword.empty())
        throw SaveInvalidDataException("It is enciphered, and the game has no password");
    reader.ReadBody(layout);
    if (reader.ReadByte() != save_marker::kTerminator || reader.Position() != end)
        throw SaveInvalidDataException("Its value does not end where it should");
    LoadAs(type, key);
}

/// What is wrong with the key's file, if anything. Folders, pipes, devices and links are never opened. A file that
/// cannot be read at all raises `SaveIoException`: what it holds is unknown, not damaged.
std::optional<std::string> Damage(const std::string& key, const struct stat& status, SavedType type) {
    if (!S_ISREG(status.st_mode)) return "It is not a plain file";
    try {
        Verify(key, type);
        return std::nullopt;
    } catch (const SaveIoException&) {
        throw;
    } catch (const SaveException& error) {
        return error.what();
    }
}

/// Moves `from` to `to` unless something is there already, so that it never replaces what another copy made. 0, or the
/// `errno`.
int MoveUnlessTaken(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without such renames: a second name that cannot replace either, then the first goes.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    return unlink(from.c_str()) == 0 ? 0 : errno;
}

/// Renames the file to `<key>.damaged`, or a numbered name if that is taken. Never deletes it. Whether it moved.
bool SetAside(const std::string& key, const std::string& path, const std::string& damage) {
    std::string suffix = ".damaged";
    int error = EBUSY;  // A folder that another copy may hold is left as it is.
    for (int copy = 2; !SaveStore::Current().handsOff; suffix = Concat(".damaged", copy++))
        if ((error = MoveUnlessTaken(path, path + suffix)) != EEXIST) break;
    if (error != 0) {
        // Held as removed, so that nothing reads it this launch.
        SaveStore::Current().pending.unkept[path] = {key, std::nullopt};
        Log::Warning("The saved '", key, "' is damaged and cannot be moved aside: ", std::strerror(error));
        return false;
    }
    Log::Warning("The saved '", key, "' is damaged and was moved to '", key, suffix, "'. ", damage);
    return true;
}

/// Why the folder cannot be a save folder at all, if it cannot.
std::optional<std::string> WhyNoFolder(const std::string& folder) {
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return "it is not a folder";
    fs::create_directories(folder, error);
    if (error) return Concat("it cannot be made: ", error.message());
    return std::nullopt;
}

/// Why the folder cannot take a save, if it cannot. A byte is written and synced at the name of the store's own
/// temporary, which only the copy that holds the folder writes.
std::optional<std::string> WhyUnwritable(const std::string& folder, int& code) {
    const std::string probe = folder + '/' + std::string(kGroupListName) + kWritingSuffix;
    unlink(probe.c_str());
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return Concat("it cannot be written: ", std::strerror(code = errno));
    // An empty file takes no room, so only a byte written and synced finds a full disk.
    code = WriteSyncClose(file, "?");
    unlink(probe.c_str());
    if (code == ENOSPC || code == EDQUOT) return "the disk is full";
    if (code != 0) return Concat("it cannot be written: ", std::strerror(code));
    return std::nullopt;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// Takes the folder for this game. Why not, if another copy of the game holds it (`inUse`) or the folder cannot be
/// read. Nothing else in the folder is touched first: a lock that is not a plain file (a folder, or a link that would
/// lead the lock elsewhere) is set aside, as no copy can hold it.
std::optional<std::string> LockFolder(SaveStore& store, bool& inUse, int& code) {
    if (store.folderLock >= 0) close(std::exchange(store.folderLock, -1));
    const std::string path = store.baseFolder + '/' + std::string(kFolderLockName);
    // Copies started together take turns here, or one could set aside the lock that another has just made and holds.
    // Only a folder that can be read can be locked so: on any other no copy plays, and each says why.
    const int folder = open(store.baseFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || flock(folder, LOCK_EX) != 0) {
        code = errno;
        if (folder >= 0) close(folder);
        store.handsOff = true;
        return Concat("it cannot be read, so copies of the game cannot take turns on it: ", std::strerror(code));
    }
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        SetAside(std::string(kFolderLockName), path, "It is not a plain file");
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    const int error = file < 0 ? errno : flock(file, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    close(folder);  // The next copy's turn: it finds the lock held.
    if (file < 0) {
        Log::Warning("The save folder cannot be locked, so nothing keeps a second copy of the game off it: ",
                     std::strerror(error));
        return std::nullopt;
    }
    if (error == EWOULDBLOCK) {
        close(file);
        inUse = store.handsOff = true;
        return "the game is already running on it";
    }
    if (error != 0) Log::Warning("The save folder cannot be locked: ", std::strerror(error));
    store.folderLock = file;
    return std::nullopt;
}

/// Whether something other than a plain file lies at the listed name, inside the folder: no step on the way is a link.
bool NoFileAt(const std::string& base, std::string_view relative) {
    std::string path = base;
    struct stat status {};
    for (std::size_t start = 0; start < relative.size();) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        path += Concat('/', relative.substr(start, end - start));
        if (lstat(path.c_str(), &status) != 0) return false;
        if (end < relative.size() && !S_ISDIR(status.st_mode)) return false;
        start = end + 1;
    }
    return !S_ISREG(status.st_mode);
}

/// A folder where the store writes a file of its own would block every save that needs it, and a folder or link where
/// a group cut short lands would make the launch drop the group. How many were moved.
int SetAsideFoldersInTheWay(const std::string& folder) {
    int setAside = 0;
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename();
        const bool temporary = name.ends_with(kWritingSuffix);
        const std::string_view stem =
            std::string_view(name).substr(0, name.size() - (temporary ? std::strlen(kWritingSuffix) : 0));
        const bool ours = stem == kGroupListName || (temporary && IsGameKey(stem));
        if (ours && IsFolder(item.path()))
            setAside += SetAside(name, item.path(), "It is a folder where the store writes a file of its own");
    }
    for (const std::string& name : ListedNames())
        if (NoFileAt(folder, name))
            setAside += SetAside(name, folder + '/' + name, "It is no plain file, where saved progress lands");
    return setAside;
}

/// The keys of the folder that the launch could not look at or open, and why, if any.
struct Unread {
    std::vector<std::string> keys;
    int error = 0;
    bool folder = false;   ///< The folder itself could not be listed, so no key is known.
    bool lookedUp = true;  ///< Each key could be looked up, so a moment's wait would not help.

    bool Any() const { return folder || !keys.empty(); }
};

/// Looks at every key's file as the game will load it: sets aside those that fail, and notes what the others hold as
/// what the store last saw. A file that cannot be looked at or opened is left as it is, and returned.
Unread LookAtKeys(SaveStore& store, SavedType (*typeOf)(std::string_view key)) {
    // A read that fails here is no damage, and finds no copy seen before in its place.
    const struct Looking {
        bool& flag;
        ~Looking() { flag = false; }
    } looking{store.lookingAtKeys = true};
    Unread unread;
    store.lastSeen.clear();
    std::error_code error;
    std::vector<std::string> keys;
    for (const fs::directory_entry& item : fs::directory_iterator(store.baseFolder, error))
        if (IsGameKey(item.path().filename().string())) keys.push_back(item.path().filename());
    if (error) unread = {.error = error.value(), .folder = true, .lookedUp = false};
    for (const std::string& key : keys) {
        const std::string path = store.baseFolder + '/' + key;
        struct stat status {};
        try {
            if (lstat(path.c_str(), &status) != 0) {
                if (errno == ENOENT) continue;  // Gone since the folder was listed: no key.
                unread.lookedUp = false;
                throw SaveIoException(std::strerror(errno), errno);
            }
            if (const std::optional<std::string> damage = Damage(key, status, typeOf(key)))
                store.folderReport.setAside += SetAside(key, path, *damage);
            else
                WithSaveErrors([&] { store.lastSeen[path] = {key, ReadFile(path)}; });
        } catch (const SaveIoException& failure) {
            unread.keys.push_back(key);
            unread.error = failure.code;
        }
    }
    return unread;
}

/// EACCES or EPERM if the file is there and this user may not open it, else 0.
int ShutToThisUser(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (file >= 0) close(file);
    return file < 0 && (errno == EACCES || errno == EPERM) ? errno : 0;
}

/// Looks at the keys, and again for a moment if the folder keeps some of them from view, as it may while its mode
/// changes. What it still cannot read is unknown: it stays as it is, reads find no file there, and progress is kept
/// in memory, so that nothing built on a value that was never read lands over it. So does a list of a group cut short
/// that cannot be read, if `listShut` says why.
void LookAtKeysAndHoldTheUnread(SaveStore& store, SavedType (*typeOf)(std::string_view key), int listShut) {
    using namespace std::chrono_literals;
    constexpr std::chrono::milliseconds kLookAgainFor = 2s, kLookAgainEvery = 100ms;
    SaveFolderReport& report = store.folderReport;
    Unread unread = LookAtKeys(store, typeOf);
    for (std::chrono::milliseconds waited = 0ms;
         unread.Any() && !unread.lookedUp && !store.pending.keepInMemory && waited < kLookAgainFor;
         waited += kLookAgainEvery) {
        std::this_thread::sleep_for(kLookAgainEvery);
        unread = LookAtKeys(store, typeOf);
    }
    if (listShut != 0) {
        unread.keys.emplace_back(kGroupListName);
        unread.error = listShut;
    }
    if (!unread.Any()) return;
    const std::string cause = std::strerror(unread.error);
    if (unread.folder) {
        Log::Warning("The save folder '", store.baseFolder, "' cannot be read: ", cause);
    } else {
        std::string names;
        for (const std::string& key : unread.keys) names += Concat(names.empty() ? "" : ", ", key);
        Log::Warning(unread.keys.size(), " saved files cannot be read, so they are left as they are: ", cause, " (",
                     names, ")");
    }
    for (const std::string& key : unread.keys)
        if (IsGameKey(key))
            store.pending.unkept.try_emplace(store.baseFolder + '/' + key, SavePendingFiles::File{key, std::nullopt});
    if (store.pending.keepInMemory) return;
    store.pending.KeepAllInMemory();
    report.unwritable = unread.folder ? Concat("it cannot be read: ", cause)
                                      : Concat(unread.keys.size(), " saved files in it cannot be read: ", cause);
    report.unwritableError = unread.error;
    report.unreadable = std::ssize(unread.keys);
    Log::Warning("Progress will not be kept in '", store.baseFolder, "': ", report.unwritable);
}

}  // namespace

const SaveFolderReport& CheckSaveFolder(SavedType (*typeOf)(std::string_view key)) {
    SaveStore& store = SaveStore::Current();
    SaveFolderReport& report = store.folderReport;
    report = {.folder = store.baseFolder};
    store.handsOff = false;
    store.pending.playOnWhenRefused = true;  // The game goes on, and the player is told.
    // The lock comes before anything else that changes the folder, which may be another copy's.
    std::optional<std::string> why = WhyNoFolder(store.baseFolder);
    if (!why) why = LockFolder(store, report.inUse, report.unwritableError);
    if (!why) {
        report.setAside += SetAsideFoldersInTheWay(store.baseFolder);
        // One refusal may pass: only a second tells the player.
        if (WhyUnwritable(store.baseFolder, report.unwritableError))
            why = WhyUnwritable(store.baseFolder, report.unwritableError);
    }
    if (why) {
        report.unwritable = *why;
        store.pending.keepInMemory = true;
        Log::Warning("Progress will not be kept in '", store.baseFolder, "': ", *why);
    }
    // The game must start whatever state the folder is in.
    try {
        // A list that this user may not read still makes its group saved: it waits for a launch that can read it.
        const int listShut =
            store.pending.keepInMemory ? 0 : ShutToThisUser(store.baseFolder + '/' + std::string(kGroupListName));
        if (store.pending.keepInMemory)
            SeeCutShortGroup(store.pending.unkept);
        else if (listShut == 0)
            FinishInterruptedSaves();
        LookAtKeysAndHoldTheUnread(store, typeOf, listShut);
    } catch (const SaveException& error) {
        Log::Warning(error.what());
    }
    return report;
}

SaveFolderReport& SaveFolderState() { return SaveStore::Current().folderReport; }

}  // namespace cinder::SaveApi
