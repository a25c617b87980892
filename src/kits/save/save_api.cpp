/*
 * Connects the simple save functions to the typed store. The Save overloads lead to the template
 * for their type, LoadOr asks Exists before it loads, and the functions at the end open a
 * SaveReader on the identifier's settings to read without a known type.
 */
#include "kits/save/save_api.h"

#include "kits/save/save_values.h"

namespace cinder {

// Members are set before the body runs, and a string_view over null is undefined, so null is
// swapped for a text before the body raises.
SaveIdentifier::SaveIdentifier(const char* identifier) : text(identifier ? identifier : "") {
    if (!identifier) throw SaveException("A save needs an identifier, and a null one names nothing");
}

SaveSettings SaveIdentifier::Settings() const {
    return base ? SaveSettings::WithIdentifier(*base, text) : SaveSettings::FromIdentifier(text);
}

namespace SaveApi {

// Callers that see just the declaration of Load link against these four.
template int Load<int>(SaveIdentifier);
template float Load<float>(SaveIdentifier);
template bool Load<bool>(SaveIdentifier);
template std::string Load<std::string>(SaveIdentifier);

// The explicit <int> picks the template; a plain Save(key, value) would choose this overload again
// and recurse without end.
void Save(SaveIdentifier key, int value) { Save<int>(key, value); }
void Save(SaveIdentifier key, float value) { Save<float>(key, value); }
void Save(SaveIdentifier key, bool value) { Save<bool>(key, value); }
void Save(SaveIdentifier key, std::string_view value) { Save<std::string>(key, std::string(value)); }

// Without this overload a text literal would convert to bool rather than to string_view.
void Save(SaveIdentifier key, const char* value) {
    if (!value) throw SaveValueException("A null text has no place in a save");
    Save(key, std::string_view(value));
}

// The fallback covers a missing key alone; whatever Load raises for one that exists reaches the
// caller.
int LoadOr(SaveIdentifier key, int fallback) { return Exists(key) ? Load<int>(key) : fallback; }
float LoadOr(SaveIdentifier key, float fallback) { return Exists(key) ? Load<float>(key) : fallback; }
bool LoadOr(SaveIdentifier key, bool fallback) { return Exists(key) ? Load<bool>(key) : fallback; }
std::string LoadOr(SaveIdentifier key, const char* fallback) { return LoadOr(key, std::string_view(fallback)); }

std::string LoadOr(SaveIdentifier key, std::string_view fallback) {
    return Exists(key) ? Load<std::string>(key) : std::string(fallback);
}

std::optional<SaveValue> LoadEntry(SaveIdentifier identifier) {
    SaveReader reader(identifier.Settings());
    return reader.ScanToTag(reader.settings.path.tag) ? reader.ReadUntyped() : std::nullopt;
}

SaveEntrySet LoadAllEntries(SaveIdentifier identifier) { return SaveReader(identifier.Settings()).ReadAllEntries(); }

std::vector<std::string> ListTags(SaveIdentifier identifier) { return SaveReader(identifier.Settings()).ListTags(); }

}  // namespace SaveApi
}  // namespace cinder
