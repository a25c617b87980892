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
        const std::optional<SaveValue>* stored = Find(tag);
        if (!stored) return T{};
        if (*stored) return FromSaveValue<T>(**stored);
        // A value that could not be read stands as null, which only a single object can be.
        if constexpr (NullableSaveType<T> || std::is_same_v<T, std::any>) return T{};
        throw SaveValueException("Nothing readable is saved under '" + std::string(tag) + "'");
    }

private:
    const std::optional<SaveValue>* Find(std::string_view tag) const;

    std::map<std::string, std::optional<SaveValue>, std::less<>> entries;
};

}  // namespace cinder
