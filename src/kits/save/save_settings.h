#pragma once

#include <string>
#include <string_view>

namespace cinder {

enum class SaveLocation { Preferences, File, Resources, Memory };
enum class SaveWriteMode { InMemory, TempFile };
enum class SavePathKind { File, Folder, WebAddress };
/// Which mode of AES enciphers a value.
enum class SaveEncryptionType { Gcm, Ocb };

inline constexpr std::string_view kPngExtension = ".png";
inline constexpr std::string_view kResourceExtension = ".bytes";
/// The store's own file, which lists a group of saves while it lands.
inline constexpr std::string_view kGroupListName = ".saves-together";
/// The store's own file, locked while a game plays on the folder.
inline constexpr std::string_view kFolderLockName = ".in-use";

/// What fresh settings start from. No password or user is built in: one built into the program protects nothing.
struct SaveDefaults {
    SaveLocation location = SaveLocation::File;
    SaveWriteMode writeMode = SaveWriteMode::InMemory;
    bool encrypt = false;
    std::string encryptionPassword;
    SaveEncryptionType encryptionType = SaveEncryptionType::Gcm;
    std::string webUsername;
    std::string webPassword;
    std::string webFilename = "cinderlane.save";
    int bufferSize = 4098;
};

/// A parsed identifier: `folder/name.extension?key=value&key=value`.
struct SavePath {
    std::string identifier;
    std::string baseFolder;
    std::string folder;
    std::string fileName;
    std::string extension;
    std::string tag;
    std::string relativePath;  ///< Also the key in the preferences.
    std::string fullPath;
    SavePathKind kind = SavePathKind::Folder;
    /// Some parameters were lost: without its tag a delete would remove the whole file, and without its encryption a
    /// save would go out plain.
    bool isMalformed = false;

    bool HasTag() const { return !tag.empty(); }
    std::string FolderPath() const;
    std::string ResourcesPath() const;
    std::string LowerCaseExtension() const;
    /// The identifier without its password parameters: fit to be sent or logged.
    std::string PublicIdentifier() const;
};

/// Where one operation's bytes live, which entry it means and how it writes.
struct SaveSettings : SaveDefaults {
    SavePath path;
    bool saveNormals = true;
    bool saveUv = true;
    bool saveUv2 = true;
    bool saveTangents = true;
    bool saveSubmeshes = true;
    bool saveSkinning = true;
    bool saveColors = true;
    bool append = false;

    /// The store's defaults, with an empty path.
    SaveSettings();
    static SaveSettings FromIdentifier(std::string_view identifier);
    static SaveSettings WithIdentifier(const SaveSettings& base, std::string_view identifier);
    /// Plain bytes that are kept nowhere.
    static SaveSettings InMemory();
    SaveSettings Clone() const;

    /// The option count, then one byte per mesh option.
    std::string MeshOptionBytes() const;
    void SetMeshOptions(std::string_view options);
    bool IsImageFile() const;
    /// Raises unless it is safe to change what these settings name.
    void RequireSafeToChange() const;
};

}  // namespace cinder
