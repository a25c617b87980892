#pragma once

#include <string>
#include <string_view>

namespace cinder {

/// Throws an `Error` with the path and the cause.
std::string ReadFile(const std::string& path);

/// What the sibling of a file being replaced is called.
inline constexpr char kWritingSuffix[] = ".writing";

/// Writes a sibling file, syncs it and renames it over the target, making folders as needed, then syncs the folder.
/// On failure it throws and the target is as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
/// Makes a rename or a new file in the folder of `path` survive a power cut.
void SyncFolderOf(const std::string& path);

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
