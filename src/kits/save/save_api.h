#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/name.h"

// What the game needs of the save store: ints, floats, bools and strings by key. Each key is one small file, and a
// save is on disk when the call returns, unless the launch check keeps saves in memory (see CheckSaveFolder). Other
// types and collections: save_values.h. Raw bytes and files: save_files.h.

namespace cinder {

struct SaveSettings;

/// What an operation works on: a key, or `folder/file?tag=name&...`, alone or over base settings. Only ever a
/// parameter.
class SaveIdentifier {
public:
    SaveIdentifier(const SaveKey& key) : text(key.Text()) {}
    /// Raises for a null identifier, which names nothing.
    SaveIdentifier(const char* identifier);
    SaveIdentifier(const std::string& identifier) : text(identifier) {}
    SaveIdentifier(std::string_view identifier) : text(identifier) {}
    SaveIdentifier(std::string_view identifier, const SaveSettings& base) : text(identifier), base(&base) {}

    SaveSettings Settings() const;

private:
    std::string_view text;
    const SaveSettings* base = nullptr;
};

namespace SaveApi {

bool Exists(SaveIdentifier key);
void Delete(SaveIdentifier key);

void Save(SaveIdentifier key, int value);
void Save(SaveIdentifier key, float value);
void Save(SaveIdentifier key, bool value);
void Save(SaveIdentifier key, std::string_view value);
void Save(SaveIdentifier key, const char* value);

/// Raises if the key was never saved. Load the type that was saved: nothing is converted.
template <class T>
T Load(SaveIdentifier key);

int LoadOr(SaveIdentifier key, int fallback);
float LoadOr(SaveIdentifier key, float fallback);
bool LoadOr(SaveIdentifier key, bool fallback);
std::string LoadOr(SaveIdentifier key, std::string_view fallback);
std::string LoadOr(SaveIdentifier key, const char* fallback);

/// Runs `change`, and every file it saves lands together: after a crash all of them are there, or none. If it raises,
/// none is saved. Reads inside it see what it saved. A group inside a group is part of it.
void SaveTogether(const std::function<void()>& change);
/// For launch: finishes a group of saves that a crash cut short and removes what other saves left half-written.
void FinishInterruptedSaves();

/// The types that a game loads its keys as.
enum class SavedType { Int, Float, Bool, Text };

/// What the start-up check found.
struct SaveFolderReport {
    std::string folder;
    int setAside = 0;         ///< Files that could not be read, now `<key>.damaged`.
    std::string unwritable;   ///< Why the folder cannot take a save. Saves then last only until the game closes.
    int unwritableError = 0;  ///< Its `errno`, if the disk refused the launch's test.
    int unreadable = 0;       ///< Key files that cannot be read, if they are why: they stay as they are.
    bool inUse = false;       ///< Another copy of the game plays on the folder, which is left as it is.
    /// Why the disk refused a save: from then on saves are kept in memory, until one lands and takes them all with it.
    /// Empty while saves land.
    std::string refused;
    int refusedError = 0;      ///< Its `errno`, if the disk gave one.
    bool refusalTold = false;  ///< The player has been told that progress is not being kept.
    bool keptAgain = false;    ///< The disk takes saves again since the player was told it did not.
    bool told = false;         ///< The player has seen what it found.
};

/// For launch: tests that the folder can be written and locks it for as long as the store lives, finishes or drops
/// saves that a crash cut short, and renames each key's file that cannot be loaded as `typeOf` says to
/// `<key>.damaged`, with a warning, as it does a folder where the store writes a file of its own. Folders, pipes and
/// devices in place of a key are never opened. If the folder cannot be written or read, some key's file cannot be read,
/// or another copy of the game holds it, saves are kept in memory and the folder is left as it is.
const SaveFolderReport& CheckSaveFolder(SavedType (*typeOf)(std::string_view key));
/// What the last check found.
SaveFolderReport& SaveFolderState();

}  // namespace SaveApi
}  // namespace cinder
