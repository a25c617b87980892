/*
 * Tracks what the save code holds between operations: where the entries of files lie, which files
 * wait for the disk, and what the folder last held. A save runs inside SavePendingFiles::Attempt;
 * a file that cannot land yet goes through Stage into one of three maps, where Find looks it up
 * for later reads. ReadsLastSeen and LastSeen answer for a folder that cannot be looked up. All of
 * this state hangs on the one SaveStore that Current returns.
 */
#include "kits/save/save_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "kits/save/handlers/save_type_registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// One spelling per file, with a final slash so that a folder's is a prefix of its files'.
std::string CacheKey(const std::string& path) { return std::filesystem::path(path + '/').lexically_normal(); }

}  // namespace

void SaveTagCache::Set(const std::string& path, Index index) {
    // The index is shared, so a reader that still holds it keeps it whole when the file is
    // forgotten or indexed anew.
    indexes[CacheKey(path)] = std::make_shared<const Index>(std::move(index));
}

std::shared_ptr<const SaveTagCache::Index> SaveTagCache::Get(const std::string& path) const {
    if (indexes.empty()) return nullptr;
    const auto found = indexes.find(CacheKey(path));
    return found == indexes.end() ? nullptr : found->second;
}

void SaveTagCache::Remove(const std::string& path) {
    // Removing /s/a drops /s/a and /s/a/x but not /s/ab, since each key ends in a slash.
    std::erase_if(indexes, [&](const auto& cached) { return cached.first.starts_with(CacheKey(path)); });
}

const SavePendingFiles::File* SavePendingFiles::Find(const std::string& fullPath) const {
    // The same path can lie in more than one map. While a group is open, its copy is the newest,
    // so it is asked first.
    for (const Files* files : {&group, &failed, &unkept})
        if (const auto found = files->find(fullPath); found != files->end()) return &found->second;
    return nullptr;
}

void SavePendingFiles::Stage(const std::string& fullPath, File file) {
    (groupDepth > 0 ? group : keepInMemory ? unkept : failed)[fullPath] = std::move(file);
}

void SavePendingFiles::Attempt(const std::function<void()>& write) {
    const int refusedBefore = refusals;
    try {
        write();
    } catch (const std::exception& error) {
        // Only the first failure of a group is kept as its reason.
        if (groupDepth > 0 && groupFailure.empty()) groupFailure = error.what();
        throw;
    }
    // The save that the disk has just refused is not tried again at once.
    if (groupDepth == 0 && !failed.empty() && refusals == refusedBefore) LandRefusedSaves();
}

void SavePendingFiles::KeepAllInMemory() {
    keepInMemory = true;
    // A refused file replaces an entry of the same path that unkept already holds.
    for (auto& [path, file] : failed) unkept[path] = std::move(file);
    failed.clear();
}

SaveStore::SaveStore()
    : baseFolder(Application::PersistentDataPath()),
      resourceFolder(Settings().contentPath + "/resources"),
      types(BuiltInSaveTypes()) {}  // With the store itself, so that no look-up can come before the handlers.

SaveStore::~SaveStore() {
    if (folderLock >= 0) close(folderLock);
}

bool ReadsLastSeen(int error) {
    constexpr int kLookUpErrors[] = {EACCES, EPERM, ELOOP, ENAMETOOLONG, EIO, EOVERFLOW};
    SaveStore& store = SaveStore::Current();
    // ENOENT is not among the codes, so a file that is plainly missing stays missing.
    if (!store.pending.playOnWhenRefused || store.lookingAtKeys ||
        std::ranges::find(kLookUpErrors, error) == std::end(kLookUpErrors))
        return false;
    // The exchange yields the old flag, so the warning is not repeated at each read while the flag
    // stays set.
    if (!std::exchange(store.pending.readingLastSeen, true))
        Log::Warning("The save folder '", store.baseFolder, "' cannot be looked up (", std::strerror(error),
                     "), so reads find what it held when last seen");
    return true;
}

std::optional<std::string> LastSeen(const std::string& fullPath) {
    const SavePendingFiles::Files& seen = SaveStore::Current().lastSeen;
    const auto found = seen.find(fullPath);
    // An entry noted as removed has no bytes, so it yields nothing, just like a path never seen.
    return found == seen.end() ? std::nullopt : found->second.bytes;
}

void SeeLanded(const SavePendingFiles::Files& files) {
    for (const auto& [path, file] : files) SaveStore::Current().lastSeen[path] = file;
}

bool IsGameKey(std::string_view name) {
    // The name slot12 is tried as slot12, slot1 and slot. A name of digits alone runs out of
    // characters and is refused, unless one of the forms on the way is allowed.
    for (;; name.remove_suffix(1)) {
        if (name.empty()) return false;
        if (Registry().Allows(NameKind::SaveKey, name)) return true;
        if (name.back() < '0' || name.back() > '9') return false;
    }
}

}  // namespace cinder
