#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/save/save_entry_set.h"
#include "kits/save/save_store.h"
#include "kits/save/save_stream.h"
#include "kits/save/save_value.h"

namespace cinder {

class SaveWriter;

/// Reads one location. It trusts nothing in the bytes: every length, count and depth is checked before it is used.
class SaveReader {
public:
    explicit SaveReader(const SaveSettings& settings);
    SaveReader(std::unique_ptr<SaveStream> stream, SaveSettings settings);
    explicit SaveReader(std::string bytes, SaveSettings settings = SaveSettings::InMemory());

    /// The entry with the tag. Another kind or type is logged and read as a T all the same.
    template <class T>
    T Read(std::string_view tag) {
        CheckHeader(SaveLayoutOf<T>(), tag);
        return Read<T>();
    }
    /// The body at the current position.
    template <class T>
    T Read() {
        return FromSaveValue<T>(ReadBody(SaveLayoutOf<T>()));
    }
    /// Fills an existing object, or each of those in an array or a list.
    template <class T>
    void ReadInto(std::string_view tag, const T& target) {
        CheckHeader(SaveLayoutOf<T>(), tag);
        ReadInto(target);
    }
    template <class T>
    void ReadInto(const T& target) {
        ReadBodyInto(SaveLayoutOf<T>(), ToSaveValue(target));
    }
    /// A body after its length. If it cannot be read, steps over it and yields the default.
    template <class T>
    T ReadFramed() {
        T value{};
        TryFramed([&] { value = Read<T>(); });
        return value;
    }
    template <class T>
    bool ReadFramedInto(const T& target) {
        return TryFramed([&] { ReadInto(target); });
    }

    SaveValue ReadBody(const SaveLayout& layout);
    void ReadBodyInto(const SaveLayout& layout, const SaveValue& targets);
    /// An array's upper bounds, one per dimension, and its elements.
    SaveValue ReadBoundedArray(const SaveElementType& element, size_t rank);
    std::any ReadElement(const SaveElementType& type);
    void ReadElementInto(const SaveElementType& type, const std::any& target);
    /// Returns where the framed content ends.
    int64_t ReadLengthFrame();

    void Reset();
    bool NextEntry();
    const SaveEntry& CurrentEntry() const { return entry; }
    /// Stops at the data of the first entry with the tag.
    bool ScanToTag(std::string_view tag);
    bool TagExists(std::string_view tag);
    SaveHeader ReadHeader();
    void CheckHeader(const SaveLayout& expected, std::string_view tag);
    /// The current entry, by the handlers that its header names.
    std::optional<SaveValue> ReadUntyped();
    SaveEntrySet ReadAllEntries();
    std::vector<std::string> ListTags();
    void CopyRange(int64_t from, int64_t to, SaveWriter& writer);

    template <class T>
    requires std::is_arithmetic_v<T> T ReadNumber() {
        T value;
        std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
        return value;
    }
    uint8_t ReadByte() { return ReadNumber<uint8_t>(); }
    int32_t ReadInt32() { return ReadNumber<int32_t>(); }
    bool ReadBool() { return ReadByte() != 0; }
    /// A count of things that take a byte or more each.
    int32_t ReadCount();
    char16_t ReadChar();
    std::string ReadString();
    std::string ReadBytes(int64_t count) { return stream->Read(count); }
    std::string ReadAllBytes() { return ReadBytes(stream->Remaining()); }

    int64_t StreamLength() const { return stream->Length(); }
    int64_t Position() const { return stream->Position(); }
    void Seek(int64_t position) { stream->Seek(position); }

    /// Held while reading something that can contain itself, so that no file can overflow the stack.
    class Nesting {
    public:
        explicit Nesting(SaveReader& reader);
        Nesting(const Nesting&) = delete;
        ~Nesting() { --depth; }

    private:
        int& depth;
    };

    SaveSettings settings;

private:
    int32_t ReadHandlerHash(uint8_t lead);
    int32_t ReadCollectionCount(SaveCollectionKind kind);
    SaveReader Deciphered();
    bool TryFramed(const std::function<void()>& read);

    std::unique_ptr<SaveStream> stream;
    std::shared_ptr<const SaveTagCache::Index> tagIndex;
    SaveEntry entry;
    /// Whether the body ahead is enciphered: the last header's word, the settings' until one is read.
    bool enciphered;
    int depth = 0;
};

}  // namespace cinder
