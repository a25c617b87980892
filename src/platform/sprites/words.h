#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace cinder {

inline constexpr std::string_view kSpaces = " \t\r\n";

/// The pieces between any of the separators; none is empty.
inline std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(separators), text.size());
        if (end > 0) words.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

}  // namespace cinder
