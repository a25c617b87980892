#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "kits/save/save_files.h"
#include "kits/save/save_values.h"
#include "support/game_test.h"

namespace cinder {

/// Bytes from pairs of hexadecimal digits with spaces between.
inline std::string Hex(const std::string& digits) {
    std::istringstream in(digits);
    std::string bytes;
    for (int byte; in >> std::hex >> byte;) bytes += static_cast<char>(byte);
    return bytes;
}

template <class T>
std::string BodyOf(const T& value) {
    SaveWriter writer(SaveSettings::InMemory());
    writer.Write(value);
    return writer.GetBytes();
}

/// A whole save file with the one entry.
template <class T>
std::string EntryOf(const T& value, std::string_view tag = "") {
    SaveWriter writer(SaveSettings::InMemory());
    writer.Write(value, tag);
    return writer.GetBytes();
}

/// Makes this process, a child of the test, one that permissions bind, and the owner of the folder.
inline void AsNobodyOn(const std::string& folder) {
    constexpr uid_t kNobody = 65534;
    std::filesystem::permissions(folder, std::filesystem::perms(0777));
    if (chown(folder.c_str(), kNobody, kNobody) != 0 || (geteuid() == 0 && setuid(kNobody) != 0)) _exit(3);
}

class SaveTest : public GameTest {
protected:
    std::string PathOf(const std::string& name) const { return saveFolder.Path() + '/' + name; }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
};

}  // namespace cinder
