#include "kits/save/save_reader.h"

#include <algorithm>
#include <utility>

#include "kits/save/save_cipher.h"
#include "kits/save/save_text.h"
#include "kits/save/save_writer.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

using enum SaveCollectionKind;

constexpr int kDeepestNesting = 128;
constexpr int kLongestVarint = 5;

void LogUnsupported(const SaveElementType& type) {
    Log::Error("Cannot load ", ReadableTypeName(type.type), ": it has no handler");
}

void LogIfOtherType(std::string_view tag, std::string_view role, const SaveType* expected, int32_t found) {
    if (expected && expected->hash != found)
        Log::Error("The ", role, " saved under '", tag, "' is not of type ", expected->name);
}

}  // namespace

SaveReader::SaveReader(const SaveSettings& settings)
    : SaveReader(SaveStream::Create(settings, SaveStream::ForReading), settings) {
    const SaveStore& store = SaveStore::Current();
    if (settings.location == SaveLocation::File && !store.pending.Find(settings.path.fullPath))
        tagIndex = store.tagCache.Get(settings.path.fullPath);
}

SaveReader::SaveReader(std::unique_ptr<SaveStream> source, SaveSettings readerSettings)
    : settings(std::move(readerSettings)), stream(std::move(source)), enciphered(settings.encrypt) {}

SaveReader::SaveReader(std::string bytes, SaveSettings settings)
    : SaveReader(SaveStream::FromBytes(std::move(bytes)), std::move(settings)) {}

SaveReader::Nesting::Nesting(SaveReader& reader) : depth(reader.depth) {
    if (depth == kDeepestNesting) throw SaveInvalidDataException("The save data is nested too deeply");
    ++depth;
}

void SaveReader::Reset() {
    Seek(0);
    entry = {};
}

bool SaveReader::NextEntry() {
    const int64_t start = entry.nextEntry;
    if (start >= StreamLength()) return false;
    Seek(start);
    const uint8_t marker = ReadByte();
    if (marker == save_marker::kEndOfEntries) return false;
    if (marker != save_marker::kEntry) throw SaveInvalidDataException("The save data is damaged, or is not a save");
    std::string tag = ReadString();
    // A length past the end makes this the last entry: reading its value runs into the end of the data.
    const int32_t length = ReadInt32();
    // A negative length would lead the walk back to this entry or before it: the load would never return and the game
    // would hang, as good as a crash.
    if (length < 0) throw SaveInvalidDataException("The save data holds a negative count");
    entry = {std::move(tag), start, Position(), Position() + length};
    return true;
}

bool SaveReader::ScanToTag(std::string_view tag) {
    if (tagIndex) {
        if (const auto indexed = tagIndex->find(tag); indexed != tagIndex->end()) {
            entry = indexed->second;
            Seek(entry.dataStart);
            return true;
        }
    }
    for (Reset(); NextEntry();)
        if (entry.tag == tag) return true;
    return false;
}

bool SaveReader::TagExists(std::string_view tag) {
    const bool found = ScanToTag(tag);
    Reset();
    return found;
}

SaveHeader SaveReader::ReadHeader() {
    using namespace save_marker;
    SaveHeader header;
    std::optional<int32_t> keyedValueHash;  // An older dictionary names its value type first, by key.
    for (;;) {
        const uint8_t byte = ReadByte();
        if (byte == kEncryptedGcm || byte == kEncryptedOcb) {
            header.encryption = byte == kEncryptedGcm ? SaveEncryptionType::Gcm : SaveEncryptionType::Ocb;
        } else if (byte == kTypeHash || byte <= kLastHandlerKey) {
            const int32_t hash = ReadHandlerHash(byte);
            const bool isKey = header.collectionKind == Dictionary && keyedValueHash;
            header.valueTypeHash = isKey ? *keyedValueHash : hash;
            header.keyTypeHash = isKey ? hash : 0;
            break;
        } else if (byte <= kLastCollectionKind) {
            header.collectionKind = SaveCollectionKind{byte};
            if (header.collectionKind != Dictionary) continue;
            const uint8_t lead = ReadByte();
            keyedValueHash = header.valueTypeHash = ReadHandlerHash(lead);
            if (lead != kTypeHash) continue;
            header.keyTypeHash = ReadInt32();
            break;
        } else if (byte != kTerminator) {
            throw SaveInvalidDataException("A save entry has a damaged header");
        }
    }
    // Each entry as its own header says: a reader left deciphering after one encrypted entry would misread the plain
    // ones after it (a plainly wrong result).
    enciphered = header.encryption.has_value();
    return header;
}

int32_t SaveReader::ReadHandlerHash(uint8_t lead) {
    if (lead == save_marker::kTypeHash) return ReadInt32();
    const SaveType* handler = SaveStore::Current().types.GetByKey(lead);
    // A crash: a key with no handler would be used as null later; it is damage like any other.
    if (!handler) throw SaveInvalidDataException("A save entry names an unknown type key");
    return handler->hash;
}

void SaveReader::CheckHeader(const SaveLayout& expected, std::string_view tag) {
    if (!ScanToTag(tag)) {
        const std::string problem = "'" + settings.path.fullPath + "' holds nothing under '" + std::string(tag) + "'";
        Log::Error(problem);
        // Reading on would hand back another entry's bytes as this one's value, so a missing tag raises.
        if (StreamLength() == 0) throw SaveEndOfDataException();
        throw SaveNotFoundException(problem);
    }
    const SaveHeader header = ReadHeader();
    if (expected.Unsupported()) Log::Error("The type asked for under '", tag, "' has no handler");
    if (header.collectionKind != expected.kind) {
        Log::Error("The entry under '", tag, "' is ",
                   expected.kind == SingleValue ? "a collection, not a single value" : "not that kind of collection");
    }
    LogIfOtherType(tag, "key", expected.key.handler, header.keyTypeHash);
    LogIfOtherType(tag, "value", expected.element.handler, header.valueTypeHash);
}

// In the reader's own mode: the header's marker only says that the body is enciphered.
SaveReader SaveReader::Deciphered() {
    return SaveReader(Decipher(ReadBytes(ReadCount()), settings.encryptionPassword, settings.encryptionType));
}

SaveValue SaveReader::ReadBody(const SaveLayout& layout) {
    if (enciphered) return Deciphered().ReadBody(layout);
    if (layout.rank > 1) {
        if (const int32_t rank = ReadInt32(); std::cmp_not_equal(rank, layout.rank))
            Log::Error("The saved array has rank ", rank, ", not ", layout.rank);
        return ReadBoundedArray(layout.element, layout.rank);
    }
    SaveValue value;
    value.kind = layout.kind;
    for (int32_t left = ReadCollectionCount(layout.kind); left > 0; --left) {
        if (layout.kind == Dictionary) value.keys.push_back(ReadElement(layout.key));
        value.elements.push_back(ReadElement(layout.element));
    }
    return value;
}

SaveValue SaveReader::ReadBoundedArray(const SaveElementType& element, size_t rank) {
    SaveValue value;
    value.kind = Array;
    int64_t count = 1;
    while (value.lengths.size() < rank) {
        const int64_t length = int64_t{ReadInt32()} + 1;
        if (length < 0 || length > INT32_MAX) throw SaveInvalidDataException("A saved array has an impossible bound");
        value.lengths.push_back(static_cast<int32_t>(length));
        count = std::min<int64_t>(count * length, INT32_MAX);
    }
    if (count > stream->Remaining()) throw SaveEndOfDataException();
    for (; count > 0; --count) value.elements.push_back(ReadElement(element));
    return value;
}

void SaveReader::ReadBodyInto(const SaveLayout& layout, const SaveValue& targets) {
    if (enciphered) return Deciphered().ReadBodyInto(layout, targets);
    const size_t count = ReadCollectionCount(layout.kind);
    for (size_t i = 0; i < count; ++i) {
        if (i == targets.elements.size()) throw SaveValueException("More was saved than there are objects to fill");
        ReadElementInto(layout.element, targets.elements[i]);
    }
}

int32_t SaveReader::ReadCollectionCount(SaveCollectionKind kind) {
    if (kind == SingleValue) return 1;
    ReadBytes(ReservedBytesOf(kind));
    return ReadCount();
}

std::any SaveReader::ReadElement(const SaveElementType& type) {
    if (!type.handler) {
        LogUnsupported(type);
        return SaveUnread{};
    }
    const Nesting nesting(*this);
    return type.handler->read(*this);
}

void SaveReader::ReadElementInto(const SaveElementType& type, const std::any& target) {
    if (!type.handler) return LogUnsupported(type);
    if (!type.handler->readInto) return Log::Error("Cannot load into an existing ", type.handler->name);
    const Nesting nesting(*this);
    type.handler->readInto(*this, target);
}

int64_t SaveReader::ReadLengthFrame() {
    const int64_t start = Position();
    const int64_t end = start + ReadInt32();
    if (end < Position()) throw SaveInvalidDataException("A saved record has an impossible length");
    if (end > StreamLength()) throw SaveEndOfDataException();
    return end;
}

bool SaveReader::TryFramed(const std::function<void()>& read) {
    const int64_t start = Position();
    const int64_t end = start + ReadInt32();
    try {
        read();
        return true;
    } catch (const std::exception&) {
        // A length that ends inside itself would lead back over bytes already read: what follows would be misread,
        // or this frame read again for ever.
        if (end < start + int64_t{sizeof(int32_t)})
            throw SaveInvalidDataException("A saved record has an impossible length");
        // The stream cannot stand past its end; from there the next read runs out just as it would past it.
        Seek(std::min(end, StreamLength()));
        return false;
    }
}

std::optional<SaveValue> SaveReader::ReadUntyped() {
    const SaveHeader header = ReadHeader();
    SaveLayout layout{header.collectionKind, SaveElementType::OfHash(header.valueTypeHash)};
    if (layout.kind == Dictionary) layout.key = SaveElementType::OfHash(header.keyTypeHash);
    if (layout.kind > Stack && layout.kind != SingleValue) return std::nullopt;
    if (layout.Unsupported()) {
        Log::Error("The entry under '", entry.tag, "' is of a type that has no handler");
        return std::nullopt;
    }
    return ReadBody(layout);
}

SaveEntrySet SaveReader::ReadAllEntries() {
    SaveEntrySet entries;
    for (Reset(); NextEntry();) entries.Add(entry.tag, ReadUntyped());
    return entries;
}

std::vector<std::string> SaveReader::ListTags() {
    std::vector<std::string> tags;
    for (Reset(); NextEntry();) tags.push_back(entry.tag);
    return tags;
}

void SaveReader::CopyRange(int64_t from, int64_t to, SaveWriter& writer) {
    const int64_t chunk = settings.writeMode == SaveWriteMode::TempFile ? std::max(settings.bufferSize, 1) : to - from;
    for (Seek(from); Position() < to;) writer.WriteBytes(ReadBytes(std::min(chunk, to - Position())));
}

int32_t SaveReader::ReadCount() {
    const int32_t count = ReadInt32();
    if (count < 0) throw SaveInvalidDataException("The save data holds a negative count");
    if (count > stream->Remaining()) throw SaveEndOfDataException();
    return count;
}

char16_t SaveReader::ReadChar() {
    std::string bytes = ReadBytes(1);
    const size_t size = Utf8SequenceSize(bytes[0]);
    if (size == 1) return bytes[0];
    if (size == 2 || size == 3) bytes += ReadBytes(size - 1);
    if (CleanUtf8(bytes, "") != bytes) throw SaveInvalidDataException("A saved character is not UTF-8");
    int value = bytes[0] & (0x7F >> size);
    for (char next : bytes.substr(1)) value = value << 6 | (next & 0x3F);
    return static_cast<char16_t>(value);
}

std::string SaveReader::ReadString() {
    int64_t size = 0;
    for (int group = 0; group < kLongestVarint; ++group) {
        const uint8_t byte = ReadByte();
        size |= int64_t{byte & 0x7F} << (7 * group);
        if (size > INT32_MAX) break;
        if (byte < 0x80) return CleanUtf8(ReadBytes(size), "");
    }
    throw SaveInvalidDataException("A saved string has a damaged length");
}

}  // namespace cinder
