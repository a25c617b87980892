/*
 * Opens, reads and writes the bytes of one save, wherever its settings place them.
 * SaveStream::Create picks the stream: bytes in memory for most cases, an open file for the
 * TempFile mode. Seek, Read and Write keep the position and length and check the bounds, then
 * leave the bytes to ReadAt and WriteAt of the chosen stream. Written content reaches its location
 * only when Store is called. File saves also consult the shared SaveStore, so that reads find
 * files held back from the disk and writes join them.
 */
#include "kits/save/save_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "kits/save/save_error.h"
#include "kits/save/save_store.h"
#include "kits/save/save_text.h"
#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"

namespace cinder {
namespace {

// The default argument reads errno at the call, so nothing that may change errno should come
// between the failed call and this one. ENOENT gets its own exception type; the other codes travel
// inside SaveIoException, where ReadOrLastSeen looks at them.
[[noreturn]] void Fail(const char* action, const std::string& path, int error = errno) {
    const std::string message = "Cannot " + (action + (" '" + path)) + "': " + std::generic_category().message(error);
    if (error == ENOENT) throw SaveNotFoundException(message);
    throw SaveIoException(message, error);
}

/// -1 if there is no such file. Anything but a plain file is refused before it is opened: a pipe or a device
/// would never end, and a folder is no save.
int OpenForReading(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // ENOTDIR means that a part of the path is a file, so nothing can lie below it: the save
        // is as absent as with ENOENT.
        if (errno == ENOENT || errno == ENOTDIR) return -1;
        Fail("open", path);
    }
    if (!S_ISREG(status.st_mode)) Fail("read", path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    // The path may name something else by now than it did at the stat. O_NONBLOCK keeps the open
    // from waiting on a pipe, and the fstat below checks the very file that was opened.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) Fail("open", path);
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        Fail("read", path, EINVAL);
    }
    return file;
}

/// Nothing if there is no such file.
std::optional<std::string> ReadIfPresent(const std::string& path) {
    const int file = OpenForReading(path);
    if (file < 0) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    ssize_t size;
    // A size of 0 is the end of the file. A read interrupted by a signal is repeated; another
    // error ends the loop with a negative size.
    while ((size = read(file, chunk, sizeof chunk)) > 0 || (size < 0 && errno == EINTR))
        if (size > 0) bytes.append(chunk, size);
    // Kept before close, which may overwrite errno.
    const int error = errno;
    close(file);
    if (size < 0) Fail("read", path, error);
    return bytes;
}

/// A fresh sibling of the file, never through a link planted at its name.
std::FILE* CreateSibling(const std::string& sibling) {
    // A sibling left over from an earlier write has to go first, since O_EXCL refuses a name that
    // exists.
    unlink(sibling.c_str());
    const int file = open(sibling.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) Fail("write", sibling);
    std::FILE* stream = fdopen(file, "w+b");
    // A stream that was made owns the descriptor; without one it must be closed here. The caller
    // checks for null.
    if (!stream) close(file);
    return stream;
}

void CreateFolderOf(const SavePath& path) {
    std::error_code error;
    if (!path.FolderPath().empty()) std::filesystem::create_directories(path.FolderPath(), error);
    if (error) Fail("create the folder", path.FolderPath(), error.value());
}

/// What the file holds, or what the store last saw there if the game plays on and the file cannot be looked up.
std::optional<std::string> ReadOrLastSeen(const std::string& path) {
    try {
        return ReadIfPresent(path);
    } catch (const SaveIoException& error) {
        // Only failures to look the file up are replaced by the last seen bytes; the rest go on to
        // the caller.
        if (!ReadsLastSeen(error.code)) throw;
        return LastSeen(path);
    }
}

/// What the file holds, or will once the saves held back land.
std::optional<std::string> StoredBytes(const std::string& path) {
    // A pending removal returns an empty optional here, so the old file still on disk is not read.
    if (const SavePendingFiles::File* pending = SaveStore::Current().pending.Find(path)) return pending->bytes;
    return ReadOrLastSeen(path);
}

void StoreFile(const SavePath& path, std::string bytes, bool append) {
    SaveStore& store = SaveStore::Current();
    // Appending builds on pending bytes too. If the disk holds ab and one group appends c and then
    // d, the staged content is first abc and then abcd.
    if (append) bytes.insert(0, StoredBytes(path.fullPath).value_or(""));
    // The cached index describes the old content, so it is dropped before the new bytes are staged
    // or landed.
    store.tagCache.Remove(path.fullPath);
    if (store.pending.Staging()) return store.pending.Stage(path.fullPath, {path.relativePath, std::move(bytes)});
    LandOrKeep({{path.fullPath, {path.relativePath, std::move(bytes)}}});
}

/// Bytes in memory. On its own it belongs to no location, so a store keeps them only as long as it lives.
class MemorySaveStream : public SaveStream {
public:
    // The base is initialised before the member, so the length is taken before the content is
    // moved away.
    explicit MemorySaveStream(std::string content = {}) : SaveStream(std::ssize(content)), bytes(std::move(content)) {}

private:
    // Read has checked the range already; substr alone would quietly return fewer bytes at the
    // end.
    std::string ReadAt(int64_t offset, int64_t count) override { return bytes.substr(offset, count); }
    // Overwrites what is there and grows past the end: xy written at offset 3 of abcd gives abcxy.
    void WriteAt(int64_t offset, std::string_view added) override { bytes.replace(offset, added.size(), added); }

    std::string bytes;
};

/// Collects a file's new content in memory.
class FileSaveStream final : public MemorySaveStream {
public:
    explicit FileSaveStream(const SaveSettings& settings) : path(settings.path), append(settings.append) {}

    std::unique_ptr<SaveStream> OpenStoredData() override {
        // Null tells the caller that there is no stored file, which differs from a stream over an
        // empty one.
        std::optional<std::string> stored = StoredBytes(path.fullPath);
        return stored ? FromBytes(std::move(*stored)) : nullptr;
    }
    void Store() override { StoreFile(path, GetBytes(), append); }

private:
    SavePath path;
    bool append;
};

/// An open file, for content too large to hold in memory.
class OpenFileStream : public SaveStream {
public:
    // Opens an existing file for reading or a fresh sibling for writing, and raises if it cannot.
    // A buffer size below 1 is raised to 1, as a negative one would turn into a huge length.
    OpenFileStream(std::string filePath, Access access, int bufferSize)
        : SaveStream(0), name(std::move(filePath)), buffer(std::max(bufferSize, 1), '\0') {
        if (access == ForWriting) {
            file.reset(CreateSibling(name));
        } else if (const int handle = OpenForReading(name); handle >= 0) {
            file.reset(fdopen(handle, "rb"));
            // fdopen takes over the handle only if it succeeds.
            if (!file) close(handle);
        } else {
            Fail("open", name, ENOENT);
        }
        struct stat status {};
        if (!file || fstat(fileno(file.get()), &status) != 0) Fail("open", name);
        // The buffer has to be set before the first read or write on the stream.
        std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());
        // The size on disk when opened: 0 for a fresh sibling, the full length for a file to be
        // read.
        length = status.st_size;
    }

protected:
    // Pushes the bytes from the stream's buffer to the system and from there to the disk, then
    // closes. The first error is the one raised, but the file is closed in any case. The stream
    // cannot be read or written afterwards.
    void SyncAndClose() {
        int error = InjectedFailure(DiskStep::Write);
        if (!error && std::fflush(file.get()) != 0) error = errno;
        if (!error) error = InjectedFailure(DiskStep::Sync);
        if (!error && fsync(fileno(file.get())) != 0) error = errno;
        // release gives up ownership, so the destructor does not close the file a second time.
        if (std::fclose(file.release()) != 0 && !error) error = errno;
        if (error) Fail("write", name, error);
    }

    const std::string name;

private:
    std::string ReadAt(int64_t offset, int64_t count) override {
        std::string bytes(count, '\0');
        // C requires a seek between reading and writing the same stream. No offset equals -1, so
        // the next write will seek.
        writeOffset = -1;
        if (fseeko(file.get(), offset, SEEK_SET) != 0) Fail("read", name);
        // The loop of short reads is left to fread, so fewer bytes than asked for means that the
        // data has ended or cannot be read.
        if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) throw SaveEndOfDataException();
        return bytes;
    }

    void WriteAt(int64_t offset, std::string_view bytes) override {
        // Consecutive writes need no seek: after 10 bytes at offset 0, writeOffset is 10 and a
        // write at 10 goes straight on.
        if (offset != writeOffset && fseeko(file.get(), offset, SEEK_SET) != 0) Fail("write", name);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) Fail("write", name);
        writeOffset = offset + std::ssize(bytes);
    }

    // Declared before the file, so it is destroyed after it: closing still flushes out of this
    // buffer.
    std::string buffer;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
    int64_t writeOffset = 0;  ///< Seeking empties the buffer, so it is done only when needed.
};

/// Collects a file's new content in a sibling file, which then takes its place by a rename: a copy over the file would
/// leave it torn by a crash or a full disk.
class TempFileSaveStream final : public OpenFileStream {
public:
    explicit TempFileSaveStream(const SaveSettings& settings)
        : OpenFileStream(settings.path.fullPath + kWritingSuffix, ForWriting, settings.bufferSize),
          settings(settings) {}
    // Clears away the sibling if Store was never reached, failed, or took the append route. After
    // a successful rename nothing is left at this name.
    ~TempFileSaveStream() override { std::remove(name.c_str()); }

    std::unique_ptr<SaveStream> OpenStoredData() override {
        // Only a file that is surely absent gives null. After another error the open in Create is
        // tried, so that trouble is not taken for a missing save.
        if (access(settings.path.fullPath.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR)) return nullptr;
        return Create(settings, ForReading);
    }

    void Store() override {
        const std::string& target = settings.path.fullPath;
        // Appending needs old and new content joined, so the collected bytes are read back into
        // memory and take the route of an in-memory save. The sibling is not renamed then.
        if (settings.append) return StoreFile(settings.path, GetBytes(), true);
        // Must come before the rename: otherwise a crash could leave the target's name on content
        // that never reached the disk.
        SyncAndClose();
        SaveStore::Current().tagCache.Remove(target);
        SaveStore::Current().lastSeen.erase(target);  // Its bytes are not held, and the old ones would mislead.
        if (const int error = RenameFile(name, target)) Fail("replace", target, error);
        // The rename is a change to the folder, so the folder is synced too for it to outlast a
        // crash.
        WithSaveErrors([&] { SyncFolderOf(target); });
    }

private:
    SaveSettings settings;
};

// Preferences hold text, so the bytes of a save are kept there as Base64.
std::string ReadPreference(const std::string& key) { return DecodeBase64(Preferences::GetString(key)); }

class PreferencesSaveStream final : public MemorySaveStream {
public:
    explicit PreferencesSaveStream(const SaveSettings& settings)
        : key(settings.path.relativePath), append(settings.append) {}

    // Unlike the file streams, this one does not return null; the caller gets a stream over
    // whatever the key decodes to.
    std::unique_ptr<SaveStream> OpenStoredData() override { return FromBytes(ReadPreference(key)); }
    void Store() override {
        // The old value is decoded and the whole encoded again, since encoded pieces cannot simply
        // be joined: a is YQ== and b is Yg==, but ab is YWI=.
        const std::string text = EncodeBase64(append ? ReadPreference(key) + GetBytes() : GetBytes());
        WithSaveErrors([&] { Preferences::SetString(key, text); });
    }

private:
    std::string key;
    bool append;
};

class ResourcesSaveStream final : public MemorySaveStream {
public:
    using MemorySaveStream::MemorySaveStream;

    // Logs, then reports that there is no stored data to build on.
    std::unique_ptr<SaveStream> OpenStoredData() override { return LogReadOnly(), nullptr; }
    void Store() override { LogReadOnly(); }

private:
    static void LogReadOnly() { Log::Error("Cannot save to the resources: they are read-only"); }
};

// A missing resource is both logged and raised. The stream returned can be read, but its Store
// only logs an error.
std::unique_ptr<SaveStream> OpenResource(const SavePath& path) {
    const std::string file = SaveResourceFile(path);
    std::optional<std::string> bytes = ReadIfPresent(file);
    if (bytes) return std::make_unique<ResourcesSaveStream>(std::move(*bytes));
    Log::Error("There is no resource '", path.ResourcesPath(), "'");
    Fail("open", file, ENOENT);
}

std::unique_ptr<SaveStream> OpenFileForReading(const SaveSettings& settings) {
    const std::string& path = settings.path.fullPath;
    // Files held back come first, so a read inside a group finds what the group has saved so far.
    if (const SavePendingFiles::File* pending = SaveStore::Current().pending.Find(path)) {
        // The file is pending removal, so it reads as missing even if the disk still has it.
        if (!pending->bytes) Fail("open", path, ENOENT);
        return SaveStream::FromBytes(*pending->bytes);
    }
    // This mode reads straight from the open file and does not fall back on the last seen bytes.
    if (settings.writeMode == SaveWriteMode::TempFile)
        return std::make_unique<OpenFileStream>(path, SaveStream::ForReading, settings.bufferSize);
    std::optional<std::string> bytes = ReadOrLastSeen(path);
    if (!bytes) Fail("open", path, ENOENT);
    return SaveStream::FromBytes(std::move(*bytes));
}

std::unique_ptr<SaveStream> OpenFileForWriting(const SaveSettings& settings) {
    const bool heldBack = SaveStore::Current().pending.Staging();
    // While saves are held back the content must be in memory, whatever the mode: a temporary file
    // would be renamed into place at once, ahead of the group or the refused files.
    if (settings.writeMode == SaveWriteMode::InMemory || heldBack) return std::make_unique<FileSaveStream>(settings);
    // The sibling is created in the target's folder, so the folder has to exist first.
    CreateFolderOf(settings.path);
    return std::make_unique<TempFileSaveStream>(settings);
}

}  // namespace

bool HoldsAlready(const std::string& path, std::string_view bytes) {
    try {
        // A missing file differs from every content, even from empty bytes.
        return ReadIfPresent(path) == bytes;
    } catch (const SaveException&) {
        return false;  // The write finds out what is wrong.
    }
}

// Walks the path part by part below the folder: for saves/slot1 under /data it looks at
// /data/saves and then at /data/saves/slot1. The folder itself is not checked, so it may be a
// link.
void RefuseLinksInside(const std::string& folder, std::string_view relative) {
    std::string path = folder;
    for (size_t start = 0; start < relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        // An empty part, from a doubled or leading slash, adds nothing to the path.
        if (end > start) {
            path += '/';
            path += relative.substr(start, end - start);
            struct stat status {};
            // lstat looks at the link itself, where stat would follow it and hide it.
            if (lstat(path.c_str(), &status) != 0) return;  // Nothing lies beyond a part that is not there.
            if (S_ISLNK(status.st_mode))
                throw SaveIoException(Concat("Refused '", CleanUtf8(relative, "?"), "': '", path, "' is a link"));
        }
        start = end + 1;
    }
}

// Gives callers one family of exceptions to catch. A SaveException passes through unchanged, so
// its exact type survives, and FileError is caught ahead of Error so that its code is kept along
// with the message.
void WithSaveErrors(const std::function<void()>& action) {
    try {
        action();
    } catch (const SaveException&) {
        throw;
    } catch (const FileError& error) {
        throw SaveIoException(error.what(), error.code);
    } catch (const Error& error) {
        throw SaveIoException(error.what());
    }
}

std::unique_ptr<SaveStream> SaveStream::Create(const SaveSettings& settings, Access access) {
    // Web saves, like the Memory location below, start from an empty stream that is tied to no
    // location.
    if (settings.path.kind == SavePathKind::WebAddress) return FromBytes({});
    switch (settings.location) {
        case SaveLocation::File:
            // Done for reading and writing alike, before the file is opened or a sibling is
            // created.
            RefuseLinksInside(settings.path.baseFolder, settings.path.relativePath);
            return access == ForReading ? OpenFileForReading(settings) : OpenFileForWriting(settings);
        case SaveLocation::Preferences:
            if (access == ForReading) return FromBytes(ReadPreference(settings.path.relativePath));
            return std::make_unique<PreferencesSaveStream>(settings);
        // The access is not looked at: a writer gets the same stream, and a missing resource
        // raises for it too.
        case SaveLocation::Resources: return OpenResource(settings.path);
        case SaveLocation::Memory: return FromBytes({});
    }
    // Reached only if the location holds a value outside the enumeration.
    throw SaveException("Unknown save location");
}

std::unique_ptr<SaveStream> SaveStream::FromBytes(std::string bytes) {
    return std::make_unique<MemorySaveStream>(std::move(bytes));
}

void SaveStream::Seek(int64_t target) {
    // A target equal to the length is allowed: it is the place where the next write extends the
    // data.
    if (target < 0 || target > length) throw SaveEndOfDataException();
    position = target;
}

// Returns exactly the count asked for or raises, and moves the position only after ReadAt has
// succeeded. A negative count is told apart from a short stream, since lengths can come from the
// save data itself.
std::string SaveStream::Read(int64_t count) {
    if (count < 0) throw SaveInvalidDataException("The save data holds a negative length");
    if (count > Remaining()) throw SaveEndOfDataException();
    std::string bytes = ReadAt(position, count);
    position += count;
    return bytes;
}

void SaveStream::Write(std::string_view bytes) {
    if (bytes.empty()) return;
    WriteAt(position, bytes);
    position += std::ssize(bytes);
    // Writing inside the data does not shorten it: with length 10 and position 4, three bytes move
    // the position to 7 and leave the length at 10.
    length = std::max(length, position);
}

// Another extension in the path is only logged; the file name is still built, with the resource
// extension at its end.
std::string SaveResourceFile(const SavePath& path) {
    if (path.extension != kResourceExtension)
        Log::Error("A saved resource must end in ", kResourceExtension, ", unlike '", path.relativePath, "'");
    return SaveStore::Current().resourceFolder + '/' + path.ResourcesPath() + std::string(kResourceExtension);
}

}  // namespace cinder
