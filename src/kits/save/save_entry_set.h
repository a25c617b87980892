#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/save/save_value.h"

namespace cinder {

/// Every value of one location, by tag.
class SaveEntrySet {
public:
    void Add(const std::string& tag, std::optional<SaveValue> value) { entries[tag] = std::move(value); }
    bool Contains(std::string_view tag) const { return entries.contains(tag); }
    std::vector<std::string> Tags() const;

    /// Logs and yields the default for a missing tag; raises for another kind or type.
    template <class T>
    T Load(std::string_view tag) const {
        const SaveValue* value = Find(tag);
        return value ? FromSaveValue<T>(*value) : T{};
    }

private:
    const SaveValue* Find(std::string_view tag) const;

    std::map<std::string, std::optional<SaveValue>, std::less<>> entries;
};

}  // namespace cinder
