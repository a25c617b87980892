#pragma once

#include <optional>

#include "kits/save/save_api.h"
#include "kits/save/save_reader.h"
#include "kits/save/save_writer.h"

// Saving and loading of every type with a handler, and of collections of them (save_value.h lists the kinds).

namespace cinder::SaveApi {

/// The new entry comes first in its location; those with other tags follow.
template <class T>
void Save(SaveIdentifier identifier, const T& value) {
    SaveStore::Current().pending.Attempt([&] {
        SaveWriter writer(identifier.Settings());
        // A value without a handler leaves the location exactly as it was, not even an empty file behind.
        if (writer.Write(value, writer.settings.path.tag)) writer.Save();
    });
}

template <class T>
T Load(SaveIdentifier identifier) {
    SaveReader reader(identifier.Settings());
    return reader.Read<T>(reader.settings.path.tag);
}

/// Fills an existing object, or each of those in an array or a list.
template <class T>
void LoadInto(SaveIdentifier identifier, const T& target) {
    SaveReader reader(identifier.Settings());
    reader.ReadInto(reader.settings.path.tag, target);
}

/// The value as whatever type it was saved as; nothing, and no error, if the tag is not there.
std::optional<SaveValue> LoadEntry(SaveIdentifier identifier);
SaveEntrySet LoadAllEntries(SaveIdentifier identifier);
std::vector<std::string> ListTags(SaveIdentifier identifier);

}  // namespace cinder::SaveApi
