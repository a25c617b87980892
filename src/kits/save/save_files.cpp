/*
 * Checks, removes, renames, lists, loads and stores whole locations, be they files, folders,
 * preferences or resources. The public functions turn an identifier into settings, and helpers
 * then branch on the location and on whether the path names a tag, a file or a folder. Changes run
 * inside the pending files' Attempt, and the state shared through SaveStore::Current() decides
 * much: held-back saves count as present, block moves and folder removals, and cached tag indexes
 * are dropped before their file changes. File system errors go through Check, which turns them
 * into save exceptions.
 */
#include "kits/save/save_files.h"

#include <fnmatch.h>

#include <filesystem>

#include "kits/save/save_reader.h"
#include "kits/save/save_stream.h"
#include "kits/save/save_writer.h"
#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"

namespace cinder::SaveApi {
namespace {

namespace fs = std::filesystem;

// Does nothing on success. A missing file gets its own exception type, so that a caller such as
// LoadAudioClip can catch that case alone.
void Check(const std::error_code& error, std::string_view action, const std::string& path) {
    if (!error) return;
    const std::string message = "Cannot " + std::string(action) + " '" + path + "': " + error.message();
    if (error == std::errc::no_such_file_or_directory) throw SaveNotFoundException(message);
    throw SaveIoException(message);
}

// A missing path is an answer here, not a failure, even if an error code comes with it. For the
// errors that ReadsLastSeen accepts, contents seen earlier stand in for the disk: the path then
// counts as a regular file if LastSeen has it, and as missing if not. Other errors throw.
fs::file_type TypeAt(const std::string& path) {
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    if (error && type != fs::file_type::not_found && ReadsLastSeen(error.value()))
        return LastSeen(path) ? fs::file_type::regular : fs::file_type::not_found;
    if (type != fs::file_type::not_found) Check(error, "look for", path);
    return type;
}

bool IsFolder(const SavePath& path) { return path.kind == SavePathKind::Folder; }
std::string DiskPath(const SavePath& path) { return IsFolder(path) ? path.FolderPath() : path.fullPath; }

// Pending files are asked before the disk, since they are newer: a held-back save counts as there,
// and a held-back removal, which has no bytes, as gone. The kind must match too, so a folder path
// that leads to a regular file yields false.
bool IsOnDisk(const SavePath& path) {
    if (path.kind == SavePathKind::WebAddress) return false;
    RefuseLinksInside(path.baseFolder, path.relativePath);
    if (const SavePendingFiles::File* pending = SaveStore::Current().pending.Find(path.fullPath))
        return pending->bytes.has_value();
    return TypeAt(DiskPath(path)) == (IsFolder(path) ? fs::file_type::directory : fs::file_type::regular);
}

// Answers for the location as a whole and leaves the tag to Exists. A resource path with a tag
// passes without a look at the file, and a tag on a folder path never holds data.
bool HoldsData(const SaveSettings& settings) {
    const SavePath& path = settings.path;
    switch (settings.location) {
        case SaveLocation::Preferences: return Preferences::Has(path.relativePath);
        case SaveLocation::Resources: return path.HasTag() || TypeAt(SaveResourceFile(path)) == fs::file_type::regular;
        default: return IsOnDisk(path) && !(path.HasTag() && IsFolder(path));
    }
}

/// False, and an error for a folder, unless the path can be a key of the preferences.
bool IsPreferenceKey(const SavePath& path) {
    if (IsFolder(path)) Log::Error("The preferences have no folders, so '", path.relativePath, "' is none");
    return path.kind == SavePathKind::File;
}

/// Saves held back would land after the move or removal and undo it.
void RefuseWhileHeldBack(std::string_view action, const SavePath& path) {
    if (SaveStore::Current().pending.Staging())
        throw SaveException(Concat("Cannot ", action, " '", path.relativePath, "' while saves are held back"));
}

void MoveOnDisk(const SavePath& from, const SavePath& to) {
    RefuseWhileHeldBack("move", from);
    const std::string source = DiskPath(from);
    const std::string target = DiskPath(to);
    if (!IsOnDisk(from) || source == target) return;
    // IsOnDisk has checked the source for links, but not the target.
    RefuseLinksInside(to.baseFolder, to.relativePath);
    // A rename must never overwrite another save in silence.
    if (TypeAt(target) != fs::file_type::not_found)
        throw SaveIoException("Cannot move '" + source + "': '" + target + "' already exists");
    // A rename does not create missing folders, so the target's parent has to exist first.
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    Check(error, "create the folder of", target);
    // An index kept under either path would point into bytes that are no longer there after the
    // rename.
    SaveStore::Current().tagCache.Remove(source);
    SaveStore::Current().tagCache.Remove(target);
    fs::rename(source, target, error);
    Check(error, "move", source);
    // The rename is an entry in the folder, so the folder is synced for it to outlast a crash.
    WithSaveErrors([&] { SyncFolderOf(target); });
}

/// Stores the new key before the old one goes, so that a crash between them loses nothing, and never blanks a key
/// that is there with one that is not.
void MovePreference(const std::string& from, const std::string& to) {
    if (from == to || (!Preferences::Has(from) && Preferences::Has(to))) return;
    Preferences::SetString(to, Preferences::GetString(from));
    Preferences::Delete(from);
}

void StoreBytes(SaveIdentifier identifier, std::string_view bytes, bool append = false) {
    SaveStore::Current().pending.Attempt([&] {
        SaveSettings settings = identifier.Settings();
        // The argument can only switch appending on: SaveBytes still appends if the identifier's
        // own settings ask for it.
        settings.append = settings.append || append;
        SaveWriter writer(std::move(settings));
        writer.WriteBytes(bytes);
        writer.Store();
    });
}

std::vector<std::string> List(const SaveSettings& settings, fs::file_type wanted, const std::string& pattern) {
    const std::string_view what = wanted == fs::file_type::directory ? "folders" : "files";
    if (settings.location == SaveLocation::Preferences || settings.location == SaveLocation::Resources)
        Log::Error("Only the file location has ", what, " to list");
    if (!IsFolder(settings.path)) Log::Error("To list ", what, ", name a folder: end the identifier with a slash");

    RefuseLinksInside(settings.path.baseFolder, settings.path.relativePath);
    std::error_code error;
    std::vector<std::string> names;
    // The lock of the folder is the store's, not a save.
    const auto same = [](const fs::path& a, const fs::path& b) {
        // Appending an empty part gives both paths a trailing slash, so "/saves" and "/saves/"
        // compare equal.
        return (a / "").lexically_normal() == (b / "").lexically_normal();
    };
    const bool base = same(settings.path.FolderPath(), SaveStore::Current().baseFolder);
    // If the folder cannot be opened, the error is set and the loop runs zero times; Check reports
    // it afterwards.
    for (const fs::directory_entry& item : fs::directory_iterator(settings.path.FolderPath(), error)) {
        const std::string name = item.path().filename();
        // The lock's name is left out in the base folder only. A file of that name in a subfolder
        // is listed like others.
        if (TypeAt(item.path()) == wanted && fnmatch(pattern.c_str(), name.c_str(), 0) == 0 &&
            !(base && name == kFolderLockName))
            names.push_back(name);
    }
    Check(error, "list", settings.path.FolderPath());
    return names;
}

// A tag is removed by rewriting its location through SaveWriter, whereas a file, folder or
// preference goes as a whole. The tag is tested first, because a path with a tag also names the
// file around it, which must stay.
void DeleteNow(const SaveSettings& settings) {
    const SavePath& path = settings.path;
    settings.RequireSafeToChange();
    if (settings.location == SaveLocation::Resources) Log::Error("Cannot delete from the resources");
    if (path.HasTag()) {
        SaveWriter writer(settings);
        writer.DeleteTag(path.tag);
        writer.Save();
    } else if (settings.location == SaveLocation::File && path.kind != SavePathKind::WebAddress) {
        SaveStore& store = SaveStore::Current();
        store.tagCache.Remove(path.fullPath);
        // While saves are held back, the removal of a file is recorded as an entry without bytes,
        // to land with the rest of its group.
        if (store.pending.Staging() && !IsFolder(path))
            return store.pending.Stage(path.fullPath, {path.relativePath, std::nullopt});
        // Staging gets this far only with a folder, which cannot be recorded as one pending file
        // and is therefore refused.
        RefuseWhileHeldBack("delete", path);
        std::error_code error;
        // Removing what is not there is no error: the code stays clear and Check passes.
        if (IsOnDisk(path)) fs::remove_all(DiskPath(path), error);
        Check(error, "delete", path.fullPath);
        std::erase_if(store.lastSeen, [&](const auto& seen) { return seen.first.starts_with(path.fullPath); });
    } else if (settings.location == SaveLocation::Preferences && IsPreferenceKey(path)) {
        Preferences::Delete(path.relativePath);
    }
}

// The source decides which branch runs. For a tag, only the target's tag is used, not its path, so
// an entry is renamed within its own location, and nothing is stored if RenameTag returns false.
void RenameNow(const SaveSettings& source, const SaveSettings& target) {
    source.RequireSafeToChange();
    target.RequireSafeToChange();
    if (source.location == SaveLocation::Resources) Log::Error("Cannot rename in the resources");
    if (source.path.HasTag()) {
        SaveWriter writer(source);
        if (writer.RenameTag(source.path.tag, target.path.tag)) writer.Store();
    } else if (source.location == SaveLocation::File && source.path.kind != SavePathKind::WebAddress) {
        MoveOnDisk(source.path, target.path);
    } else if (source.location == SaveLocation::Preferences && IsPreferenceKey(source.path)) {
        MovePreference(source.path.relativePath, target.path.relativePath);
    }
}

}  // namespace

// Memory settings are answered from the file location. The reader is opened only for a tag, and
// only once HoldsData has found something to read.
bool Exists(SaveIdentifier key) {
    SaveSettings settings = key.Settings();
    if (settings.location == SaveLocation::Memory) settings.location = SaveLocation::File;
    if (!HoldsData(settings)) return false;
    return !settings.path.HasTag() || SaveReader(settings).TagExists(settings.path.tag);
}

void Delete(SaveIdentifier key) {
    // The settings are resolved inside the attempt, so a failure to resolve them passes through it
    // like a failed removal.
    SaveStore::Current().pending.Attempt([&] { DeleteNow(key.Settings()); });
}

void Rename(SaveIdentifier from, SaveIdentifier to) {
    SaveStore::Current().pending.Attempt([&] { RenameNow(from.Settings(), to.Settings()); });
}

// The path is normalised before the test, so "/saves/.." folds to "/" and is refused, while
// "/saves" passes. Preferences are cleared without this test, as no folder is involved.
void DeleteDefaultFolder() {
    const SaveStore& store = SaveStore::Current();
    if (store.defaults.location == SaveLocation::Preferences) return Preferences::DeleteAll();
    // Lost data: an empty base folder would make this delete "/" and all under it.
    if (!fs::path(store.baseFolder).lexically_normal().has_relative_path())
        throw SaveException("Refused to delete '" + store.baseFolder + "': it is not the game's own folder");
    Delete("");
}

void SaveBytes(SaveIdentifier identifier, std::string_view bytes) { StoreBytes(identifier, bytes); }
void AppendBytes(SaveIdentifier identifier, std::string_view bytes) { StoreBytes(identifier, bytes, true); }

std::string LoadBytes(SaveIdentifier identifier) { return SaveReader(identifier.Settings()).ReadAllBytes(); }

// A wrong extension is only logged; the PNG bytes are stored under the given name all the same.
void SavePng(SaveIdentifier identifier, const saved::Texture2D& texture) {
    const SaveSettings settings = identifier.Settings();
    if (settings.path.LowerCaseExtension() != kPngExtension)
        Log::Error("A PNG file should end in ", kPngExtension, ", unlike '", settings.path.relativePath, "'");
    StoreBytes(identifier, texture.EncodeToPng());
}

std::shared_ptr<saved::Texture2D> LoadTexture(SaveIdentifier identifier) {
    const SaveSettings settings = identifier.Settings();
    if (!settings.IsImageFile()) Log::Error("'", settings.path.relativePath, "' is not named like an image");
    return saved::Texture2D::FromImage(SaveReader(settings).ReadAllBytes());
}

std::shared_ptr<saved::AudioClip> LoadAudioClip(SaveIdentifier identifier) {
    const SaveSettings settings = identifier.Settings();
    const SavePath& path = settings.path;
    if (path.extension == ".mp3") Log::Error("MP3 files such as '", path.relativePath, "' are not supported");
    // Read as every load reads: never through a link or from a pipe, and a save still held back counts.
    std::string bytes;
    // Only a missing file becomes null here. Other exceptions from the reader go on to the caller.
    try {
        bytes = SaveReader(settings).ReadAllBytes();
    } catch (const SaveNotFoundException& missing) {
        Log::Error(missing.what());
        return nullptr;
    }
    return saved::AudioClip::FromWav(bytes, std::filesystem::path(path.fullPath).stem());
}

// Walks the entries from first to last and notes where each lies. If a tag occurs twice, the later
// entry replaces the earlier one in the index.
void CacheFile(SaveIdentifier identifier) {
    SaveReader reader(identifier.Settings());
    SaveTagCache::Index index;
    while (reader.NextEntry()) index[reader.CurrentEntry().tag] = reader.CurrentEntry();
    // Only files drop their index whenever they change; any other location's would go stale.
    if (reader.settings.location == SaveLocation::File)
        SaveStore::Current().tagCache.Set(reader.settings.path.fullPath, std::move(index));
}

// The pattern is a shell wildcard matched against the bare name: "*.png" finds "a.png" in this
// folder, but nothing in its subfolders.
std::vector<std::string> ListFiles(SaveIdentifier folder, const std::string& pattern) {
    return List(folder.Settings(), fs::file_type::regular, pattern);
}

std::vector<std::string> ListFolders(SaveIdentifier folder) {
    return List(folder.Settings(), fs::file_type::directory, "*");
}

}  // namespace cinder::SaveApi
