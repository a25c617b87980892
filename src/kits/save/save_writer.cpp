#include "kits/save/save_writer.h"

#include <functional>
#include <numeric>
#include <utility>

#include "kits/save/save_cipher.h"
#include "kits/save/save_reader.h"
#include "kits/save/save_text.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

void LogUnsupported(std::type_index type) { Log::Error("Cannot save ", ReadableTypeName(type), ": it has no handler"); }

}  // namespace

SaveWriter::SaveWriter(SaveSettings writerSettings) : settings(std::move(writerSettings)) {
    settings.RequireSafeToChange();
    if (settings.encrypt) RequireEncryptionPassword(settings.encryptionPassword);
    stream = SaveStream::Create(settings, SaveStream::ForWriting);
}

bool SaveWriter::WriteEntry(const SaveValue& value, const SaveLayout& layout, std::string_view tag) {
    if (const SaveElementType* unsupported = layout.Unsupported()) {
        Log::Error("The entry '", tag, "' has no type to name in its header");
        LogUnsupported(unsupported->type);
        return false;
    }
    const int64_t lengthField = WriteHeader(tag, layout);
    WriteBody(value, layout);
    WriteByte(save_marker::kTerminator);
    PatchLength(lengthField, lengthField + sizeof(int32_t));
    writtenTags.emplace(tag);
    return true;
}

int64_t SaveWriter::WriteHeader(std::string_view tag, const SaveLayout& layout) {
    using namespace save_marker;
    WriteByte(kEntry);
    WriteString(tag);
    const int64_t lengthField = stream->Position();
    WriteInt32(0);
    if (settings.encrypt) WriteByte(settings.encryptionType == SaveEncryptionType::Gcm ? kEncryptedGcm : kEncryptedOcb);
    if (layout.kind != SaveCollectionKind::SingleValue) WriteByte(static_cast<uint8_t>(layout.kind));
    WriteByte(kTypeHash);
    WriteInt32(layout.element.handler->hash);
    if (layout.key.handler) WriteInt32(layout.key.handler->hash);
    return lengthField;
}

void SaveWriter::WriteBody(const SaveValue& value, const SaveLayout& layout) {
    if (settings.encrypt) return WriteEncrypted(value, layout);
    if (value.kind != SaveCollectionKind::SingleValue) WriteCollectionSize(value);
    for (size_t i = 0; i < value.elements.size(); ++i) {
        if (value.kind == SaveCollectionKind::Dictionary) WriteElement(value.keys[i], layout.key);
        WriteElement(value.elements[i], layout.element);
    }
}

void SaveWriter::WriteCollectionSize(const SaveValue& value) {
    if (value.lengths.empty()) {
        for (int i = 0; i < ReservedBytesOf(value.kind); ++i) WriteByte(0);
        return WriteCount(value.elements.size());
    }
    if (std::accumulate(value.lengths.begin(), value.lengths.end(), size_t{1}, std::multiplies()) !=
        value.elements.size())
        throw SaveValueException("An array's lengths do not match its elements");
    WriteCount(value.lengths.size());
    for (int32_t length : value.lengths) WriteInt32(length - 1);
}

void SaveWriter::WriteEncrypted(const SaveValue& value, const SaveLayout& layout) {
    SaveWriter plain(SaveSettings::InMemory());
    plain.WriteBody(value, layout);
    const std::string sealed = Encipher(plain.GetBytes(), settings.encryptionPassword, settings.encryptionType);
    WriteCount(sealed.size());
    WriteBytes(sealed);
}

void SaveWriter::WriteElement(const std::any& value, const SaveElementType& type) {
    if (!value.has_value()) throw SaveValueException("A null value has no place in a save");
    if (!type.handler) return LogUnsupported(value.type());
    type.handler->write(value, *this);
}

int64_t SaveWriter::BeginLengthFrame() {
    const int64_t start = stream->Position();
    WriteInt32(1);
    return start;
}

void SaveWriter::EndLengthFrame(int64_t start) { PatchLength(start, start); }

void SaveWriter::PatchLength(int64_t field, int64_t countedFrom) {
    const int64_t end = stream->Position();
    stream->Seek(field);
    WriteCount(end - countedFrom);
    stream->Seek(end);
}

void SaveWriter::WriteCount(size_t count) {
    if (!std::in_range<int32_t>(count)) throw SaveValueException("The value is too large to save");
    WriteInt32(static_cast<int32_t>(count));
}

void SaveWriter::WriteChar(char16_t value) {
    std::string bytes;
    const auto add = [&](int byte) { bytes += static_cast<char>(byte); };
    if (value < 0x80) {
        add(value);
    } else {
        if (value >= 0x800) add(0xE0 | value >> 12);
        add((value >= 0x800 ? 0x80 : 0xC0) | (value >> 6 & 0x3F));
        add(0x80 | (value & 0x3F));
    }
    WriteBytes(CleanUtf8(bytes, kReplacementCharacter));
}

void SaveWriter::WriteString(std::string_view text) {
    const std::string bytes = CleanUtf8(text, kReplacementCharacter);
    size_t size = bytes.size();
    for (; size >= 0x80; size >>= 7) WriteByte(static_cast<uint8_t>(size | 0x80));
    WriteByte(static_cast<uint8_t>(size));
    WriteBytes(bytes);
}

bool SaveWriter::RenameTag(std::string_view oldTag, std::string_view newTag) {
    SaveReader old(settings);
    if (!old.ScanToTag(oldTag)) return false;
    const SaveEntry entry = old.CurrentEntry();
    old.CopyRange(0, entry.entryStart, *this);
    WriteByte(save_marker::kEntry);
    WriteString(newTag);
    old.CopyRange(entry.dataStart - sizeof(int32_t), old.StreamLength(), *this);
    return true;
}

void SaveWriter::Save() {
    if (auto old = stream->OpenStoredData()) MergeOldEntries(std::move(old));
    Store();
}

void SaveWriter::SaveMergedWithBytes(std::string bytes) {
    MergeOldEntries(SaveStream::FromBytes(std::move(bytes)));
    Store();
}

void SaveWriter::MergeOldEntries(std::unique_ptr<SaveStream> old) {
    SaveReader reader(std::move(old), settings);
    while (reader.NextEntry()) {
        const SaveEntry& entry = reader.CurrentEntry();
        if (!writtenTags.contains(entry.tag)) reader.CopyRange(entry.entryStart, entry.nextEntry, *this);
    }
}

}  // namespace cinder
