#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace cinder {

class SaveReader;
class SaveWriter;

/// The handler of one type: how its values turn into bytes and back. Values travel boxed; an empty box is null.
struct SaveType {
    static constexpr uint8_t kNoKey = 255;

    std::string_view name;
    std::type_index type;
    uint8_t key;   ///< Names the handler in older files.
    int32_t hash;  ///< Names the handler in every header we write.
    void (*write)(const std::any& value, SaveWriter& writer);
    std::any (*read)(SaveReader& reader);
    void (*readInto)(SaveReader& reader, const std::any& target);  ///< Null for plain values.

    static int32_t NameHash(std::u16string_view text);
};

/// Finds a handler by type, hash or key. Where several match, the last one found wins, then the earliest added.
class SaveTypeManager {
public:
    /// The handler must outlive the manager. It replaces an earlier one for its type.
    void Add(const SaveType& handler);
    /// A table miss on an enum that a save has met gives that enum's own handler, which is in no table.
    const SaveType* Get(std::type_index type);
    const SaveType* GetByHash(int32_t hash);
    const SaveType* GetByKey(uint8_t key);
    const std::vector<const SaveType*>& Handlers() const { return table; }

    /// Makes the handler of one enum type, named and hashed as the enum itself. Each type is made once.
    static const SaveType& MakeEnumHandler(std::type_index type, void (*write)(const std::any&, SaveWriter&));

private:
    template <class T>
    const SaveType* Find(T SaveType::*field, T wanted);

    std::vector<const SaveType*> table;
    const SaveType* lastHit = nullptr;
};

/// Namespaces and name, as in error messages. An enum's handler hashes it too, with full stops between the parts.
std::string ReadableTypeName(std::type_index type);

}  // namespace cinder
