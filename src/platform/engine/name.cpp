/*
 * Keeps one lasting copy of each distinct text, so equal texts share one pointer; numbered names
 * are formatted first, then stored likewise.
 */
#include "platform/engine/name.h"

#include <fmt/core.h>

#include <string>
#include <unordered_set>

namespace cinder {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return HashText(text); }
};

}  // namespace

const char* Intern(std::string_view text) {
    // A set's elements stay put when it grows, so pointers handed out earlier remain valid.
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    auto found = texts.find(text);
    if (found == texts.end()) found = texts.emplace(text).first;
    return found->c_str();
}

const char* AppendNumber(std::string_view text, int number, int digits) {
    // "Step", 7 and 2 digits give "Step07".
    return Intern(fmt::format("{}{:0{}}", text, number, digits > 1 ? digits : 1));
}

}  // namespace cinder
