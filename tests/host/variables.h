#pragma once

#include <functional>
#include <map>
#include <string>

namespace cinder {

using Variables = std::map<std::string, std::string>;

/// Looks names up in the table as the system's environment would: none where it has none.
inline std::function<const char*(const char*)> LookUpIn(const Variables& variables) {
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

inline std::string Shown(const Variables& variables) {
    std::string shown;
    for (const auto& [name, value] : variables) shown += name + "=" + value + " ";
    return shown;
}

}  // namespace cinder
