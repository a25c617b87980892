/*
 * Lists the tags of the loaded entries and finds a single entry for Load.
 */
#include "kits/save/save_entry_set.h"

#include "platform/engine/error.h"

namespace cinder {

std::vector<std::string> SaveEntrySet::Tags() const {
    std::vector<std::string> tags;
    for (const auto& [tag, value] : entries) tags.push_back(tag);
    return tags;
}

// Null means no such tag; an empty optional means a tag whose value could not be read.
const std::optional<SaveValue>* SaveEntrySet::Find(std::string_view tag) const {
    const auto found = entries.find(tag);
    if (found != entries.end()) return &found->second;
    Log::Error("The loaded entries hold nothing under '", tag, "'");
    return nullptr;
}

}  // namespace cinder
