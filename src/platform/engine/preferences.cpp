/*
 * Keeps named text values in memory and in one file. The file is read when the shared
 * PreferenceFile is constructed, and lookups then use the entries in memory. Each change edits a
 * copy of the entries and passes it to Replace, which rewrites the whole file.
 */
#include <charconv>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "platform/engine/service.h"

namespace cinder {
namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

/// The file is a quoted name and a quoted value per entry.
class PreferenceFile final : public Service {
public:
    PreferenceFile() {
        if (!std::filesystem::exists(path)) return;
        std::istringstream text(ReadFile(path));
        // Stops at the first pair that cannot be read and keeps those before it; a repeated name
        // takes its last value.
        for (std::string name, value; text >> std::quoted(name) >> std::quoted(value);) entries[name] = value;
    }

    const Entries& Read() const { return entries; }

    void Replace(Entries next) {
        std::ostringstream text;
        for (const auto& [name, value] : next) text << std::quoted(name) << ' ' << std::quoted(value) << '\n';
        // Written before the entries are replaced: if writing throws, memory still holds the
        // former values.
        WriteFileAtomically(path, text.str());
        entries = std::move(next);
    }

private:
    std::string path = Application::PersistentDataPath() + "/preferences.txt";
    Entries entries;
};

PreferenceFile& File() { return Shared<PreferenceFile>(); }

}  // namespace

bool Preferences::Has(std::string_view name) { return File().Read().contains(name); }

std::string Preferences::GetString(std::string_view name, std::string_view fallback) {
    return Has(name) ? File().Read().find(name)->second : std::string(fallback);
}

void Preferences::SetString(std::string_view name, std::string_view value) {
    Entries next = File().Read();
    next[std::string(name)] = value;
    File().Replace(std::move(next));
}

int Preferences::GetInt(std::string_view name, int fallback) {
    const std::string text = GetString(name);
    // Leaves `fallback` as it was when the text does not begin with a number or the number does
    // not fit an int; "12abc" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), fallback);
    return fallback;
}

void Preferences::SetInt(std::string_view name, int value) { SetString(name, Concat(value)); }

void Preferences::Delete(std::string_view name) {
    Entries next = File().Read();
    // Erasing an absent name changes nothing, so the file is not rewritten.
    if (next.erase(std::string(name))) File().Replace(std::move(next));
}

void Preferences::DeleteAll() { File().Replace({}); }

}  // namespace cinder
