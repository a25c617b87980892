#pragma once

#include <string_view>

#include "kits/save/save_api.h"

namespace cinder {

class ScriptRegistry;

/// Every script class and declared name of the game, for an `Engine`.
const ScriptRegistry& GameRegistry();

/// What the game loads a save key as.
SaveApi::SavedType GameSavedType(std::string_view key);
/// The launch's check of the save folder, and the mending of what it set aside that the rest of the save relies on.
const SaveApi::SaveFolderReport& CheckGameSaves();

}  // namespace cinder
