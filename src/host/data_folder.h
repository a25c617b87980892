#pragma once

#include <functional>
#include <string>

namespace cinder {

/// Where the game keeps progress when no folder is named: `cinderlane` in the user's data folder, which is
/// `XDG_DATA_HOME` where that is an absolute path and `HOME/.local/share` otherwise, as the convention says. Throws
/// where neither gives an absolute path.
std::string UserDataFolder(const std::function<const char*(const char*)>& variable);
std::string UserDataFolder();

}  // namespace cinder
