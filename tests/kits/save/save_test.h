#pragma once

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

class SaveTest : public GameTest {
protected:
    std::string PathOf(const std::string& name) const { return saveFolder.Path() + '/' + name; }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
};

}  // namespace cinder
