#include "host/data_folder.h"

#include <cstdlib>
#include <string_view>

#include "platform/engine/error.h"

namespace cinder {

std::string UserDataFolder(const std::function<const char*(const char*)>& variable) {
    const auto absolute = [](const char* path) { return path && path[0] == '/'; };
    // An empty or relative value is to be ignored: it would put saves at the root or wherever the game was started.
    if (const char* data = variable("XDG_DATA_HOME"); absolute(data)) return std::string(data) + "/cinderlane/";
    if (const char* home = variable("HOME"); absolute(home)) return std::string(home) + "/.local/share/cinderlane/";
    throw Error("cannot find a folder for saves; name one with --save-dir");
}

std::string UserDataFolder() {
    return UserDataFolder([](const char* name) { return std::getenv(name); });
}

}  // namespace cinder
