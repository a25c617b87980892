#pragma once

#include <string>
#include <string_view>

#include "kits/save/save_settings.h"

namespace cinder {

/// AES-256 under a key stretched from the password. The result is salt, IV, cipher text and check tag.
std::string Encipher(std::string_view plain, std::string_view password, SaveEncryptionType type);
/// Raises SaveInvalidDataException for a wrong password or changed bytes.
std::string Decipher(std::string_view sealed, std::string_view password, SaveEncryptionType type);
void RequireEncryptionPassword(std::string_view password);

/// From the system's generator, so the game's seeded one is left alone.
std::string SecureRandomBytes(size_t count);

}  // namespace cinder
