#include "kits/save/save_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "kits/save/save_error.h"
#include "kits/save/save_store.h"
#include "kits/save/save_text.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"

namespace cinder {
namespace {

template <class T>
struct Spelling {
    std::string_view text;
    T meaning;
};

template <class T, size_t N>
const T* Find(const Spelling<T> (&spellings)[N], std::string_view text) {
    const auto found = std::ranges::find(spellings, text, &Spelling<T>::text);
    return found == std::end(spellings) ? nullptr : &found->meaning;
}

constexpr Spelling<std::string SaveSettings::*> kPasswordParameters[] = {
    {"password", &SaveSettings::encryptionPassword},
    {"encryptionpassword", &SaveSettings::encryptionPassword},
    {"webpassword", &SaveSettings::webPassword},
    {"webpass", &SaveSettings::webPassword},
};
constexpr Spelling<std::string SaveSettings::*> kTextParameters[] = {
    {"webusername", &SaveSettings::webUsername}, {"webuser", &SaveSettings::webUsername},
    {"webfilename", &SaveSettings::webFilename}, {"webfile", &SaveSettings::webFilename},
    {"filename", &SaveSettings::webFilename},
};
constexpr Spelling<bool SaveSettings::*> kFlagParameters[] = {
    {"encrypt", &SaveSettings::encrypt}, {"normals", &SaveSettings::saveNormals},   {"uv", &SaveSettings::saveUv},
    {"uv2", &SaveSettings::saveUv2},     {"tangents", &SaveSettings::saveTangents},
};
constexpr Spelling<bool> kFlags[] = {{"true", true}, {"false", false}};
constexpr Spelling<SaveLocation> kLocations[] = {
    {"preferences", SaveLocation::Preferences},
    {"prefs", SaveLocation::Preferences},
    {"options", SaveLocation::Preferences},
    {"resources", SaveLocation::Resources},
    {"content", SaveLocation::Resources},
    {"file", SaveLocation::File},
    {"disk", SaveLocation::File},
    {"memory", SaveLocation::Memory},
    {"ram", SaveLocation::Memory},
};
constexpr Spelling<SaveEncryptionType> kEncryptionTypes[] = {
    {"gcm", SaveEncryptionType::Gcm},
    {"0", SaveEncryptionType::Gcm},
    {"ocb", SaveEncryptionType::Ocb},
    {"1", SaveEncryptionType::Ocb},
};

/// In the order they are stored.
constexpr std::array kMeshOptions = {
    &SaveSettings::saveNormals,   &SaveSettings::saveUv,       &SaveSettings::saveUv2,   &SaveSettings::saveTangents,
    &SaveSettings::saveSubmeshes, &SaveSettings::saveSkinning, &SaveSettings::saveColors};
constexpr size_t kFewestMeshOptions = 4;

constexpr std::string_view kSeparators = "/\\";

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

SavePathKind KindOf(std::string_view part) {
    const std::string lower = LowerCase(part);
    for (std::string_view scheme : {"http:", "https:"})
        if (lower.size() > scheme.size() && lower.starts_with(scheme)) return SavePathKind::WebAddress;
    return !part.empty() && IsSeparator(part.back()) ? SavePathKind::Folder : SavePathKind::File;
}

/// Raises unless the path names something inside the save folder: no absolute path, no `..`, no control character.
/// Input handled unsafely: a key must never reach, overwrite or delete files outside the game's own folder.
void RequireInsideFolder(std::string_view part) {
    const auto refuse = [part](std::string_view why) {
        throw SaveException(Concat("Refused the save key '", CleanUtf8(part, "?"), "': ", why));
    };
    if (std::ranges::any_of(part, [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        refuse("it holds a control character");
    if ((!part.empty() && IsSeparator(part[0])) || (part.size() >= 2 && part[1] == ':'))
        refuse("an absolute path leaves the save folder");
    for (std::string_view name : SplitAtAny(part, kSeparators))
        if (name == "..") refuse("'..' leaves the save folder");
    const std::string_view name = part.substr(part.find_last_of(kSeparators) + 1);
    if (name == kGroupListName || name == kFolderLockName || name.ends_with(kWritingSuffix))
        refuse("the store keeps that name for itself");
}

void ParsePathPart(SavePath& path, std::string_view part) {
    path.kind = KindOf(part);
    if (path.kind != SavePathKind::WebAddress) RequireInsideFolder(part);

    std::string_view name = part;
    if (const size_t cut = part.find_last_of(kSeparators); cut != std::string_view::npos) {
        path.folder = part.substr(0, cut);
        name = part.substr(cut + 1);
    }
    const size_t dot = std::min(name.rfind('.'), name.size());
    path.fileName = name.substr(0, dot);
    path.extension = name.substr(dot);
    path.relativePath = (path.folder.empty() ? "" : path.folder + '/') + std::string(name);
    const bool isWeb = path.kind == SavePathKind::WebAddress;
    path.fullPath = isWeb ? std::string(part) : path.baseFolder + '/' + path.relativePath;
}

void ApplyParameter(SaveSettings& settings, const std::string& key, std::string_view value) {
    const auto choose = [&](const auto& spellings, auto& field) {
        if (const auto* meaning = Find(spellings, value))
            field = *meaning;
        else
            Log::Error("Save parameter '", key, "' does not accept '", value, "'");
    };
    if (key == "tag") {
        settings.path.tag = value;
    } else if (key == "location") {
        choose(kLocations, settings.location);
    } else if (key == "encryptiontype" || key == "cipher") {
        if (const auto* type = Find(kEncryptionTypes, value))
            settings.encryptionType = *type;
        else
            Log::Error("Save parameter '", key, "' does not accept that value");
    } else if (const auto* flag = Find(kFlagParameters, key)) {
        choose(kFlags, settings.**flag);
    } else if (const auto* text = Find(kTextParameters, key)) {
        settings.** text = value;
    } else if (const auto* password = Find(kPasswordParameters, key)) {
        settings.** password = value;
    } else if (key != "note") {
        Log::Error("Unknown save parameter '", key, "'");
    }
}

void Parse(SaveSettings& settings, std::string_view identifier) {
    SavePath& path = settings.path;
    std::string baseTag = std::move(path.tag);
    path = {};
    path.baseFolder = path.relativePath = path.fullPath = SaveStore::Current().baseFolder;
    if (identifier.empty()) return;

    path.identifier = identifier;
    path.tag = std::move(baseTag);
    const std::vector<std::string_view> halves = SplitAtAny(identifier, "?");
    ParsePathPart(path, halves[0]);
    if (halves.size() == 1) return;
    if (halves.size() > 2) {
        path.isMalformed = true;
        Log::Error("The save identifier for '", halves[0], "' has more than one question mark");
        return;
    }
    const std::vector<std::string_view> pieces = SplitAtAny(halves[1], "=&");
    if (pieces.size() % 2 != 0) {
        path.isMalformed = true;
        Log::Error("The save identifier for '", halves[0], "' has a parameter without a value");
    }
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) ApplyParameter(settings, LowerCase(pieces[i]), pieces[i + 1]);
}

}  // namespace

std::string SavePath::FolderPath() const { return folder.empty() ? baseFolder : baseFolder + '/' + folder; }

std::string SavePath::ResourcesPath() const {
    std::string joined = folder + '/' + fileName;
    return joined.erase(0, joined.find_first_not_of('/'));
}

std::string SavePath::LowerCaseExtension() const { return LowerCase(extension); }

std::string SavePath::PublicIdentifier() const {
    const std::vector<std::string_view> halves = SplitAtAny(identifier, "?");
    std::string result(halves[0]);
    if (halves.size() == 1 || isMalformed) return result;
    const std::vector<std::string_view> pieces = SplitAtAny(halves[1], "=&");
    char joint = '?';
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (Find(kPasswordParameters, LowerCase(pieces[i]))) continue;
        result.append(1, joint).append(pieces[i]).append("=").append(pieces[i + 1]);
        joint = '&';
    }
    return result;
}

SaveSettings::SaveSettings() : SaveDefaults(SaveStore::Current().defaults) {}

SaveSettings SaveSettings::FromIdentifier(std::string_view identifier) {
    SaveSettings settings;
    Parse(settings, identifier);
    return settings;
}

SaveSettings SaveSettings::WithIdentifier(const SaveSettings& base, std::string_view identifier) {
    SaveSettings settings = base.Clone();
    Parse(settings, identifier);
    return settings;
}

SaveSettings SaveSettings::InMemory() {
    SaveSettings settings;
    settings.location = SaveLocation::Memory;
    settings.encrypt = false;  // Enciphered values are written through these first, and must not be enciphered twice.
    return settings;
}

SaveSettings SaveSettings::Clone() const {
    const SaveDefaults& defaults = SaveStore::Current().defaults;
    SaveSettings copy = *this;
    copy.writeMode = defaults.writeMode;
    copy.bufferSize = defaults.bufferSize;
    return copy;
}

std::string SaveSettings::MeshOptionBytes() const {
    std::string bytes(1, static_cast<char>(kMeshOptions.size()));
    for (const auto option : kMeshOptions) bytes += static_cast<char>(this->*option);
    return bytes;
}

void SaveSettings::SetMeshOptions(std::string_view options) {
    if (options.size() < kFewestMeshOptions) return;
    if (options.size() > kMeshOptions.size()) {
        Log::Error("A saved mesh has ", options.size(), " options, more than are known");
        options = options.substr(0, kMeshOptions.size() - 1);
    }
    for (size_t i = 0; i < options.size(); ++i) this->*kMeshOptions[i] = options[i] != 0;
}

bool SaveSettings::IsImageFile() const {
    const std::string extension = path.LowerCaseExtension();
    return extension == kPngExtension || extension == kResourceExtension || extension == ".jpg" || extension == ".jpeg";
}

void SaveSettings::RequireSafeToChange() const {
    // Without its lost tag a delete would remove the whole file (lost data), and without its lost encryption a save
    // would go out plain (input handled unsafely).
    if (path.isMalformed) throw SaveException("Refused to change '" + path.fullPath + "': malformed parameters");
    // Lost data: with no base folder every path starts at "/", and deleting the folder would remove "/" and all under
    // it.
    const bool needsBase = location == SaveLocation::File && path.kind != SavePathKind::WebAddress;
    if (needsBase && path.baseFolder.empty()) throw SaveException("There is no save folder");
}

}  // namespace cinder
