#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kits/save/save_api.h"
#include "kits/save/saved_assets.h"

// Operations on a location's whole content, and on the folders that hold locations.

namespace cinder::SaveApi {

void SaveBytes(SaveIdentifier identifier, std::string_view bytes);
void AppendBytes(SaveIdentifier identifier, std::string_view bytes);
std::string LoadBytes(SaveIdentifier identifier);

void SavePng(SaveIdentifier identifier, const saved::Texture2D& texture);
std::shared_ptr<saved::Texture2D> LoadTexture(SaveIdentifier identifier);
/// Reads a WAV file. Logs and yields null if it cannot.
std::shared_ptr<saved::AudioClip> LoadAudioClip(SaveIdentifier identifier);

/// Remembers where the file's entries lie, until the file next changes.
void CacheFile(SaveIdentifier identifier);
/// Renames a tag, a file, a folder or a preference. A file or folder never replaces another.
void Rename(SaveIdentifier from, SaveIdentifier to);
std::vector<std::string> ListFiles(SaveIdentifier folder, const std::string& pattern = "*");
std::vector<std::string> ListFolders(SaveIdentifier folder);
/// Removes every save of the default location.
void DeleteDefaultFolder();

}  // namespace cinder::SaveApi
