#include "kits/save/save_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "kits/save/save_error.h"
#include "kits/save/save_reader.h"
#include "kits/save/save_store.h"
#include "kits/save/save_stream.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"

// A group lands in three moves. Every file is written beside its target and synced; then the list of the group is
// written and synced (from here on the group counts as saved); then the removed files go, each new file is renamed
// over its target, and the list is removed. At launch a list that is still there is carried out again, and files beside
// their targets that no list names are thrown away, so a group is found whole or not at all.

namespace cinder {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kListHeading = "cinderlane saves together 1";
constexpr std::string_view kListEnd = "end";

[[noreturn]] void Fail(std::string_view action, const std::string& path, int error = errno) {
    throw SaveIoException(Concat("Cannot ", action, " '", path, "': ", std::generic_category().message(error)), error);
}

std::string Sibling(const std::string& path) { return path + kWritingSuffix; }

void WriteSibling(const std::string& path, std::string_view bytes) {
    const std::string sibling = Sibling(path);
    std::error_code ignored;  // Opening reports it.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    unlink(sibling.c_str());
    const int file = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) Fail("write", path);
    if (const int error = WriteSyncClose(file, bytes)) {
        unlink(sibling.c_str());  // A full disk would keep an empty one of each key it refused.
        Fail("write", path, error);
    }
}

void SyncFolders(const std::set<std::string>& paths) {
    std::set<std::string> folders;
    for (const std::string& path : paths) folders.insert(fs::path(path).parent_path());
    for (const std::string& folder : folders) WithSaveErrors([&] { SyncFolderOf(folder + "/."); });
}

using Moves = std::vector<std::pair<char, std::string>>;

bool IsFile(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

/// Removes, then renames, each file as the group says. Safe to repeat: once a file has been renamed, every removal is
/// done. `removing` false leaves the removals out.
void Apply(const std::string& base, const Moves& moves, bool removing = true) {
    std::set<std::string> touched;
    for (const char kind : {'-', '+'}) {
        for (const auto& [move, relative] : moves) {
            if (move != kind || (kind == '-' && !removing)) continue;
            RefuseLinksInside(base, relative);
            const std::string path = base + '/' + relative;
            touched.insert(path);
            if (move == '-') {
                if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("remove", path);
            } else if (const int error = RenameFile(Sibling(path), path); error != 0 && error != ENOENT) {
                Fail("replace", path, error);
            }
        }
    }
    SyncFolders(touched);
}

/// Carries out a group that a launch found listed. Removals come first, so a group whose new files are not all there
/// has made its removals already, or has lost its files and must not make them.
void Finish(const std::string& base, const Moves& moves) {
    const bool whole = std::ranges::all_of(
        moves, [&](const auto& move) { return move.first == '-' || IsFile(Sibling(base + '/' + move.second)); });
    Apply(base, moves, whole);
}

std::string ListPath(const std::string& base) { return base + '/' + std::string(kGroupListName); }

/// Whether the name is one that the store gives its own files: the lock, a list, a half-written file, a file set aside.
bool IsStoresOwnName(std::string_view name) {
    if (name == kFolderLockName || name == kGroupListName || name.ends_with(kWritingSuffix)) return true;
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.remove_suffix(1);
    return name.ends_with(".damaged");
}

/// Whether a listed name is a key: a file inside the folder, never the folder itself, a step that goes nowhere or a
/// file of the store's own, which a group would delete or replace.
bool NamesAKey(std::string_view relative) {
    if (std::ranges::any_of(relative, [](unsigned char c) { return c < 0x20 || c == 0x7F; })) return false;
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (const std::string_view step = relative.substr(start, end - start);
            step.empty() || step == "." || IsStoresOwnName(step))
            return false;
        start = end + 1;
    }
    return true;
}

Moves ReadList(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kListHeading) throw SaveInvalidDataException("It is no list of saves");
    Moves moves;
    while (std::getline(lines, line)) {
        if (line == kListEnd) return moves;
        if (line.size() < 2 || (line[0] != '+' && line[0] != '-') || line.find("..") != std::string::npos ||
            !NamesAKey(std::string_view(line).substr(1)))
            throw SaveInvalidDataException("It names a file it should not");
        moves.emplace_back(line[0], line.substr(1));
    }
    throw SaveInvalidDataException("It ends too early");
}

/// Whether the file reads whole as saved entries.
bool ReadsAsSaves(const fs::path& path) {
    constexpr std::uintmax_t kLargestChecked = 64 << 20;
    std::error_code error;
    if (!IsFile(path) || fs::file_size(path, error) > kLargestChecked || error) return false;
    try {
        return !SaveReader(ReadFile(path)).ListTags().empty();
    } catch (const std::exception&) {
        return false;
    }
}

/// Whether the store wrote the file beside a target of its own, and not a player whose folder it shares: by its name
/// beside a key of the game, or else by its target or itself reading whole as saved entries.
bool IsStoreTemporary(const fs::path& path, bool topLevel) {
    const std::string name = path.filename();
    if (!name.ends_with(kWritingSuffix) || !IsFile(path)) return false;
    const std::string target = name.substr(0, name.size() - std::strlen(kWritingSuffix));
    if (topLevel && (target == kGroupListName || IsGameKey(target))) return true;
    return ReadsAsSaves(path.parent_path() / target) || ReadsAsSaves(path);
}

/// A group is saved once its list is in place: if the disk refused its renames, it is finished before the next.
void FinishRefusedGroup(const std::string& base) {
    if (!IsFile(ListPath(base))) return;
    WithSaveErrors([&] { Finish(base, ReadList(ReadFile(ListPath(base)))); });
    if (unlink(ListPath(base).c_str()) != 0) Fail("remove", ListPath(base));
}

void Land(const SavePendingFiles::Files& files) {
    const std::string& base = SaveStore::Current().baseFolder;
    Moves moves;
    std::set<std::string> written;
    try {
        for (const auto& [path, file] : files) {
            if (file.bytes) {
                WriteSibling(path, *file.bytes);
                written.insert(path);
            }
            moves.emplace_back(file.bytes ? '+' : '-', file.relativePath);
        }
        SyncFolders(written);
        std::string list = Concat(kListHeading, '\n');
        for (const auto& [move, relative] : moves) list += Concat(move, relative, '\n');
        WithSaveErrors([&] { WriteFileAtomically(ListPath(base), Concat(list, kListEnd, '\n')); });
    } catch (...) {
        // The list may be in place though its write failed: it goes first, or a launch would find it without its files.
        if (unlink(ListPath(base).c_str()) == 0 || errno == ENOENT)
            for (const std::string& path : written) unlink(Sibling(path).c_str());
        throw;
    }
    Apply(base, moves);
    if (unlink(ListPath(base).c_str()) != 0) Fail("remove", ListPath(base));
    WithSaveErrors([&] { SyncFolderOf(ListPath(base)); });
}

/// Lands the files, or raises.
void LandNow(SavePendingFiles::Files files) {
    // Before anything is compared with the disk or written beside it: a single file's write would replace a listed
    // file of the group.
    FinishRefusedGroup(SaveStore::Current().baseFolder);
    std::erase_if(files,
                  [](const auto& item) { return item.second.bytes && HoldsAlready(item.first, *item.second.bytes); });
    if (files.empty()) return;
    // One file needs no list: its rename lands it whole.
    if (const auto& [path, file] = *files.begin(); files.size() == 1 && file.bytes)
        return WithSaveErrors([&] { WriteFileAtomically(path, *file.bytes); });
    Land(files);
}

void ReportRefusal(const SaveException& error) {
    SaveStore& store = SaveStore::Current();
    SaveApi::SaveFolderReport& report = store.folderReport;
    if (report.refused.empty()) Log::Warning("Progress is kept in memory until the disk takes it: ", error.what());
    ++store.pending.refusals;
    report.refused = error.what();
    const auto* failure = dynamic_cast<const SaveIoException*>(&error);
    report.refusedError = failure ? failure->code : 0;
}

/// The files of a listed group as it will leave them, so that reads see it before the disk takes it.
SavePendingFiles::Files ListedFiles(const std::string& base, const Moves& moves) {
    SavePendingFiles::Files files;
    for (const auto& [move, relative] : moves) {
        const std::string path = base + '/' + relative;
        if (move == '-') {
            files[path] = {relative, std::nullopt};
        } else if (IsFile(Sibling(path))) {
            try {
                files[path] = {relative, ReadFile(Sibling(path))};
            } catch (const Error& error) {
                Log::Warning("A save waiting to land cannot be read: ", error.what());
            }
        }
    }
    return files;
}

/// Whether a list failed for what it names (a file that cannot be there, a link), not for a disk that refuses.
bool NamesWhatCannotBe(int error) {
    constexpr int kNamingErrors[] = {0, ENOENT, ENOTDIR, EISDIR, ENAMETOOLONG, EINVAL, ELOOP, EXDEV, ENOTEMPTY, EEXIST};
    return std::ranges::find(kNamingErrors, error) != std::end(kNamingErrors);
}

std::optional<Moves> ReadListAt(const std::string& list) {
    try {
        return ReadList(ReadFile(list));
    } catch (const Error& damage) {
        Log::Warning("A list of saves that were cut short cannot be read, so they are dropped: ", damage.what());
    } catch (const SaveException& damage) {
        Log::Warning("A list of saves that were cut short cannot be read, so they are dropped: ", damage.what());
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> ListedNames() {
    const std::string list = ListPath(SaveStore::Current().baseFolder);
    std::vector<std::string> names;
    try {
        if (IsFile(list))
            for (const auto& [move, relative] : ReadList(ReadFile(list))) names.push_back(relative);
    } catch (const Error&) {
    } catch (const SaveException&) {
    }  // The launch drops it, and says why.
    return names;
}

void SeeCutShortGroup(SavePendingFiles::Files& into) {
    const std::string& base = SaveStore::Current().baseFolder;
    if (!IsFile(ListPath(base))) return;
    if (const std::optional<Moves> moves = ReadListAt(ListPath(base)))
        for (auto& [path, file] : ListedFiles(base, *moves)) into[path] = std::move(file);
}

void LandOrKeep(SavePendingFiles::Files files) {
    SavePendingFiles& pending = SaveStore::Current().pending;
    try {
        LandNow(files);
        SeeLanded(files);
    } catch (const SaveException& error) {
        if (!pending.playOnWhenRefused) throw;
        for (auto& [path, file] : files) pending.failed[path] = std::move(file);
        ReportRefusal(error);
    }
}

void LandRefusedSaves() {
    SaveStore& store = SaveStore::Current();
    try {
        LandNow(store.pending.failed);
    } catch (const SaveException& error) {
        return ReportRefusal(error);
    }
    SeeLanded(store.pending.failed);
    store.pending.failed.clear();
    store.folderReport.refused.clear();
    store.folderReport.keptAgain = store.folderReport.refusalTold;
    store.folderReport.refusalTold = false;
    Log::Info("The disk takes saves again, and has all that it refused");
}

namespace SaveApi {

void SaveTogether(const std::function<void()>& change) {
    SavePendingFiles& pending = SaveStore::Current().pending;
    if (pending.groupDepth > 0) return change();
    ++pending.groupDepth;
    const auto drop = [&] {
        for (const auto& dropped : pending.group) SaveStore::Current().tagCache.Remove(dropped.first);
        pending.group.clear();
        pending.groupFailure.clear();
        --pending.groupDepth;
    };
    try {
        change();
    } catch (...) {
        drop();
        throw;
    }
    // A save that failed and was caught inside the group still fails all of it.
    if (const std::string failure = pending.groupFailure; !failure.empty()) {
        drop();
        throw SaveIoException(Concat("Nothing of a change was saved, since part of it could not be: ", failure));
    }
    SavePendingFiles::Files files = std::move(pending.group);
    pending.group.clear();
    --pending.groupDepth;
    if (pending.keepInMemory) {
        for (auto& [path, file] : files) pending.unkept[path] = std::move(file);
    } else if (!pending.failed.empty()) {
        for (auto& [path, file] : files) pending.failed[path] = std::move(file);
        LandRefusedSaves();
    } else {
        LandOrKeep(std::move(files));
    }
}

void FinishInterruptedSaves() {
    SaveStore& store = SaveStore::Current();
    const std::string& base = store.baseFolder;
    const std::string list = ListPath(base);
    std::set<fs::path> waiting;  // The files of a group that the disk would not finish.
    if (IsFile(list)) {
        std::optional<Moves> moves = ReadListAt(list);
        try {
            if (moves) {
                Finish(base, *moves);
                Log::Info("Finished saving a group of progress that was cut short");
            }
            moves.reset();
        } catch (const SaveIoException& error) {
            if (NamesWhatCannotBe(error.code)) {
                Log::Warning("A list of saves that were cut short cannot be carried out, so they are dropped: ",
                             error.what());
                moves.reset();
            } else {
                // Its list makes it saved: it waits on disk, and in memory, where reads see it, until a save or the
                // next launch finishes it.
                for (auto& [path, file] : ListedFiles(base, *moves)) {
                    waiting.insert(fs::path(Sibling(path)).lexically_normal());
                    store.pending.failed[path] = std::move(file);
                }
                ReportRefusal(error);
            }
        } catch (const SaveException& damage) {
            Log::Warning("A list of saves that were cut short cannot be carried out, so they are dropped: ",
                         damage.what());
            moves.reset();
        }
        if (!moves) {
            unlink(list.c_str());
            WithSaveErrors([&] { SyncFolderOf(list); });
        }
    }
    // What the store left beside a target was never part of a finished save.
    std::error_code error;
    for (fs::recursive_directory_iterator walk(base, error), end; !error && walk != end; walk.increment(error))
        if (!waiting.contains(walk->path().lexically_normal()) && IsStoreTemporary(walk->path(), walk.depth() == 0))
            fs::remove(walk->path(), error);
}

}  // namespace SaveApi
}  // namespace cinder
