#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kits/save/save_api.h"
#include "kits/save/save_format.h"
#include "kits/save/save_settings.h"
#include "kits/save/save_type.h"
#include "platform/engine/service.h"

namespace cinder {

/// Where the entries of chosen files lie, so that a read need not walk them.
class SaveTagCache {
public:
    using Index = std::map<std::string, SaveEntry, std::less<>>;

    void Set(const std::string& path, Index index);
    std::shared_ptr<const Index> Get(const std::string& path) const;
    /// Forgets a file, or everything in a folder.
    void Remove(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<const Index>> indexes;
};

/// Files saved but not on disk yet: those of an open group, and all of them while the folder cannot be written.
class SavePendingFiles {
public:
    struct File {
        std::string relativePath;
        std::optional<std::string> bytes;  ///< Nothing: removed.
    };
    using Files = std::map<std::string, File>;

    bool Staging() const { return groupDepth > 0 || keepInMemory; }
    /// The bytes the file will hold, by its full path: nothing if it is not pending, an empty optional if removed.
    const File* Find(const std::string& fullPath) const;
    void Stage(const std::string& fullPath, File file);
    /// Runs one save or removal. If it raises inside a group, the group is lost too, even if the caller goes on.
    void Attempt(const std::function<void()>& write);

    Files group;               ///< The open group's, which land together or not at all.
    Files unkept;              ///< Those that the folder could not take.
    std::string groupFailure;  ///< Why a save of the open group failed: the group must not land.
    int groupDepth = 0;
    bool keepInMemory = false;  ///< The folder cannot be written, and the player chose to play on.
};

/// All that the save store keeps between operations. There is one per engine, made at first use.
class SaveStore final : public Service {
public:
    SaveStore();
    static SaveStore& Current() { return Shared<SaveStore>(); }

    std::string baseFolder;      ///< The game's own folder, which relative identifiers start from.
    std::string resourceFolder;  ///< What the read-only Resources location reads from.
    SaveDefaults defaults;
    SaveTypeManager types;
    SaveTagCache tagCache;
    SavePendingFiles pending;
    SaveApi::SaveFolderReport folderReport;
};

}  // namespace cinder
