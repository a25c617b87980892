#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kits/save/save_settings.h"

// A location holds entries, back to back. Numbers are little-endian.
//
//   7E  tag  length  [7F | 79]  [kind]  FF  value hash  [key hash]  value  7B
//
// The length counts everything after itself. A zero where an entry would start ends the data.

namespace cinder {

namespace save_marker {
inline constexpr uint8_t kEndOfEntries = 0x00;
inline constexpr uint8_t kEntry = 0x7E;
inline constexpr uint8_t kEncryptedGcm = 0x7F;
inline constexpr uint8_t kEncryptedOcb = 0x79;
inline constexpr uint8_t kTypeHash = 0xFF;
inline constexpr uint8_t kTerminator = 0x7B;
/// Older files name a handler by one byte, up to this one, in place of a hash.
inline constexpr uint8_t kLastHandlerKey = 80;
inline constexpr uint8_t kLastCollectionKind = 100;
}  // namespace save_marker

enum class SaveCollectionKind : uint8_t {
    Array = 81,
    Dictionary,
    List,
    HashSet,
    Queue,
    Stack,
    SingleValue = 124,  ///< Never in an entry header: a header without a kind means it.
};

/// The unused bytes that stand before a collection's count.
constexpr int ReservedBytesOf(SaveCollectionKind kind) {
    if (kind == SaveCollectionKind::Array) return 0;
    return kind == SaveCollectionKind::Dictionary ? 2 : 1;
}

struct SaveHeader {
    SaveCollectionKind collectionKind = SaveCollectionKind::SingleValue;
    int32_t keyTypeHash = 0;
    int32_t valueTypeHash = 0;
    std::optional<SaveEncryptionType> encryption;
};

/// Where one entry lies in its location.
struct SaveEntry {
    std::string tag;
    int64_t entryStart = 0;
    int64_t dataStart = 0;  ///< Just after the length.
    int64_t nextEntry = 0;
};

}  // namespace cinder
