#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    bool Staging() const { return groupDepth > 0 || keepInMemory || !failed.empty(); }
    /// The bytes the file will hold, by its full path: nothing if it is not pending, an empty optional if removed.
    const File* Find(const std::string& fullPath) const;
    void Stage(const std::string& fullPath, File file);
    /// Runs one save or removal. If it raises inside a group, the group is lost too, even if the caller goes on.
    /// Outside a group, it lands what the disk refused before along with it.
    void Attempt(const std::function<void()>& write);
    /// From now on nothing lands: what the disk refused is kept with the rest, until the game closes.
    void KeepAllInMemory();

    Files group;               ///< The open group's, which land together or not at all.
    Files unkept;              ///< Those that the folder could not take.
    Files failed;              ///< Those that the disk refused, kept until a save lands them all together.
    std::string groupFailure;  ///< Why a save of the open group failed: the group must not land.
    int groupDepth = 0;
    int refusals = 0;                ///< How many times the disk refused a save.
    bool keepInMemory = false;       ///< The folder cannot be written, and the player chose to play on.
    bool playOnWhenRefused = false;  ///< A save that the disk refuses is kept in memory and reported, not raised.
    bool readingLastSeen = false;    ///< A read could not look up its file, and found what the store last saw.
};

/// All that the save store keeps between operations. There is one per engine, made at first use.
class SaveStore final : public Service {
public:
    SaveStore();
    ~SaveStore() override;
    static SaveStore& Current() { return Shared<SaveStore>(); }

    std::string baseFolder;      ///< The game's own folder, which relative identifiers start from.
    std::string resourceFolder;  ///< What the read-only Resources location reads from.
    SaveDefaults defaults;
    SaveTypeManager types;
    SaveTagCache tagCache;
    SavePendingFiles pending;
    SaveApi::SaveFolderReport folderReport;
    int folderLock = -1;         ///< Held open while the game plays on the folder, so that a second copy keeps off it.
    bool handsOff = false;       ///< Another copy may play on the folder: the launch moves nothing in it.
    bool lookingAtKeys = false;  ///< The launch is reading every key, and what it saw before counts for nothing.
    /// What the folder held at the launch check and what landed since, by full path: what a read finds of a file that
    /// the folder no longer lets it look up.
    SavePendingFiles::Files lastSeen;
};

/// Whether a read that failed with `error` to look a file up finds what the store last saw there instead: once the
/// game's launch check has run, so that the game plays on whatever the folder is.
bool ReadsLastSeen(int error);
/// What the store last saw at the path: nothing if it saw no file there.
std::optional<std::string> LastSeen(const std::string& fullPath);
/// Notes what has just landed, or been removed, in the folder.
void SeeLanded(const SavePendingFiles::Files& files);

/// Whether the name is one of the game's keys, or of a numbered family of them.
bool IsGameKey(std::string_view name);

/// Puts the files on disk: one by a plain replacement, more as a group. If the disk refuses them and the game plays on,
/// they are kept in memory and the refusal is reported, not raised.
void LandOrKeep(SavePendingFiles::Files files);
/// Lands all that the disk refused before, if it takes them now.
void LandRefusedSaves();
/// The names that a list of a group cut short names, if it reads whole.
std::vector<std::string> ListedNames();
/// For a launch that leaves the folder as it is: adds what a group that was cut short holds, as it will land.
void SeeCutShortGroup(SavePendingFiles::Files& into);

}  // namespace cinder
