/*
 * Reads files whole, and replaces them so that a crash leaves either the old content or the new.
 * `WriteFileAtomically` writes a sibling, syncs it, renames it over the target and syncs the
 * folder. The inner steps return an `errno`, which the outer functions turn into a `FileError`.
 * Writing, syncing and renaming first consult one injected fault, shared by the whole program.
 */
#include "platform/engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/engine/error.h"

namespace cinder {
namespace {

[[noreturn]] void FailWith(int code, std::string_view action, const std::string& path) {
    throw FileError(Concat("cannot ", action, " ", path, ": ", std::strerror(code)), code);
}

struct InjectedFault {
    DiskFault fault;
    int seen = 0;
};
std::optional<InjectedFault> injected;

}  // namespace

void InjectDiskFault(std::optional<DiskFault> fault) {
    injected.reset();
    if (fault) injected = InjectedFault{*fault};
}

// Counts only steps of the fault's own kind. With `from` 2, three calls give 0, `error`, 0, or 0,
// `error`, `error` if `forGood`.
int InjectedFailure(DiskStep step) {
    if (!injected || injected->fault.step != step) return 0;
    const int count = ++injected->seen;
    const DiskFault& fault = injected->fault;
    return count == fault.from || (fault.forGood && count > fault.from) ? fault.error : 0;
}

int WriteSyncClose(int file, std::string_view bytes) {
    int code = InjectedFailure(DiskStep::Write);
    while (code == 0 && !bytes.empty()) {
        // `write` may take only part of the bytes, so the rest goes round again, as does a call
        // that a signal broke off.
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) code = errno;
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (code == 0) code = InjectedFailure(DiskStep::Sync);
    if (code == 0 && fsync(file) != 0) code = errno;
    // Reached on every path, since the caller has given up the file. An earlier failure is the one
    // reported.
    if (close(file) != 0 && code == 0) code = errno;
    return code;
}

int RenameFile(const std::string& from, const std::string& to) {
    if (const int code = InjectedFailure(DiskStep::Rename)) return code;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string ReadFile(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) FailWith(errno, "read", path);
    std::string bytes;
    char block[16384];
    ssize_t count = 0;
    while ((count = read(file, block, sizeof block)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0) bytes.append(block, static_cast<std::size_t>(count));
    // Saved first, because `close` may overwrite `errno`.
    const int code = errno;
    close(file);
    if (count < 0) FailWith(code, "read", path);
    return bytes;
}

static int CreateSibling(const std::string& sibling) {
    // Whatever was left at the sibling's name is ours to replace, and a planted link must not lead the write away.
    unlink(sibling.c_str());
    // `O_EXCL` refuses a name that has reappeared since the `unlink`.
    return open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string sibling = path + kWritingSuffix;
    int file = CreateSibling(sibling);
    // `ENOENT` here points to a missing folder, so folders are made only when the first attempt
    // fails.
    if (file < 0 && errno == ENOENT) {
        std::error_code ignored;  // The second attempt reports it.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        file = CreateSibling(sibling);
    }
    if (file < 0) FailWith(errno, "write", path);

    int code = WriteSyncClose(file, bytes);
    // Only synced bytes are renamed, so a power cut cannot leave the target's name on unfinished
    // content.
    if (code == 0) code = RenameFile(sibling, path);
    if (code == 0) return SyncFolderOf(path);
    unlink(sibling.c_str());
    FailWith(code, "write", path);
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path();
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) FailWith(errno, "sync the folder of", path);
    const int code = fsync(handle) == 0 ? 0 : errno;
    close(handle);
    // `EINVAL` means that the file system cannot sync a folder, so there is nothing more to do.
    if (code != 0 && code != EINVAL) FailWith(code, "sync the folder of", path);
}

TemporaryFolder::TemporaryFolder() : path(std::filesystem::temp_directory_path() / "cinderlane-XXXXXX") {
    // `mkdtemp` fills in the final letters in place, so `path` then holds the real name.
    if (!mkdtemp(path.data())) FailWith(errno, "make", path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace cinder
