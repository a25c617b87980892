#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/error.h"

namespace cinder {

/// Throws an `Error` with the path and the cause.
std::string ReadFile(const std::string& path);

/// What the sibling of a file being replaced is called.
inline constexpr char kWritingSuffix[] = ".writing";

/// What the file functions throw: the path, the cause, and the cause's `errno`.
class FileError final : public Error {
public:
    FileError(std::string text, int code) : Error(std::move(text)), code(code) {}
    int code;
};

/// Writes a sibling file, syncs it and renames it over the target, making folders as needed, then syncs the folder.
/// On failure it throws a `FileError` and the target is as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
/// Makes a rename or a new file in the folder of `path` survive a power cut.
void SyncFolderOf(const std::string& path);

/// Writes all the bytes to an open file, syncs it and closes it, whatever happens. 0, or the `errno` of what failed.
int WriteSyncClose(int file, std::string_view bytes);
/// `rename`: 0, or the `errno`.
int RenameFile(const std::string& from, const std::string& to);

/// The steps of replacing a file that a failing disk refuses.
enum class DiskStep { Write, Sync, Rename };
/// A stand-in for a full or failing disk: the `from`-th step of its kind after it is set fails with `error`, and every
/// later one too if `forGood`.
struct DiskFault {
    DiskStep step = DiskStep::Write;
    int error = 0;
    int from = 1;
    bool forGood = false;
};
/// For tests and the playtest: every write of a file above takes its steps through it. Nothing, to end it.
void InjectDiskFault(std::optional<DiskFault> fault);
/// 0, or the `errno` with which the step is to fail.
int InjectedFailure(DiskStep step);

/// A new folder that is deleted with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

}  // namespace cinder
