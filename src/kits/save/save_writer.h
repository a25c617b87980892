#pragma once

#include <bit>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "kits/save/save_stream.h"
#include "kits/save/save_value.h"

namespace cinder {

/// Builds the new content of one location. Dropping it before Save leaves the location as it was.
class SaveWriter {
public:
    explicit SaveWriter(SaveSettings settings);

    /// A whole entry. If a handler is missing it logs, writes nothing and returns false.
    template <class T>
    bool Write(const T& value, std::string_view tag) {
        const SaveValue boxed = ToSaveValue(value);
        return WriteEntry(boxed, SaveLayoutOf<T>(boxed), tag);
    }
    /// The body alone.
    template <class T>
    void Write(const T& value) {
        const SaveValue boxed = ToSaveValue(value);
        WriteBody(boxed, SaveLayoutOf<T>(boxed));
    }
    /// The body after its length, so that a reader can step over it.
    template <class T>
    void WriteFramed(const T& value) {
        const int64_t frame = BeginLengthFrame();
        Write(value);
        EndLengthFrame(frame);
    }

    bool WriteEntry(const SaveValue& value, const SaveLayout& layout, std::string_view tag);
    void WriteBody(const SaveValue& value, const SaveLayout& layout);
    void WriteElement(const std::any& value, const SaveElementType& type);
    int64_t BeginLengthFrame();
    void EndLengthFrame(int64_t start);

    template <class T>
    requires std::is_arithmetic_v<T>
    void WriteNumber(T value) {
        static_assert(std::endian::native == std::endian::little);
        WriteBytes({reinterpret_cast<const char*>(&value), sizeof value});
    }
    void WriteByte(uint8_t value) { WriteNumber(value); }
    void WriteInt32(int32_t value) { WriteNumber(value); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteCount(size_t count);
    void WriteChar(char16_t value);
    void WriteString(std::string_view text);
    void WriteBytes(std::string_view bytes) { stream->Write(bytes); }

    /// Makes the next merge drop the tag's old entries.
    void DeleteTag(std::string_view tag) { writtenTags.emplace(tag); }
    /// Writes the location's content again with one tag changed. False if the old tag is not there.
    bool RenameTag(std::string_view oldTag, std::string_view newTag);

    /// Carries over the location's entries with other tags, then stores.
    void Save();
    /// As Save, with the old entries taken from the given bytes.
    void SaveMergedWithBytes(std::string bytes);
    /// Stores just what was written.
    void Store() { stream->Store(); }
    std::string GetBytes() { return stream->GetBytes(); }

    SaveSettings settings;

private:
    /// Returns where the length is to be patched in.
    int64_t WriteHeader(std::string_view tag, const SaveLayout& layout);
    void WriteEncrypted(const SaveValue& value, const SaveLayout& layout);
    void WriteCollectionSize(const SaveValue& value);
    void PatchLength(int64_t field, int64_t countedFrom);
    void MergeOldEntries(std::unique_ptr<SaveStream> old);

    std::unique_ptr<SaveStream> stream;
    std::set<std::string, std::less<>> writtenTags;
};

}  // namespace cinder
