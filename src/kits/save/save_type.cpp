#include "kits/save/save_type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "kits/save/save_reader.h"

namespace cinder {
namespace {

/// The key of older files' enum entries, as the handler of all enums has it.
constexpr uint8_t kEnumKey = 32;

/// Every enum's own handler, in no manager's table. They hold no state, so one for each type serves every store.
std::map<std::type_index, SaveType>& EnumHandlers() {
    static std::map<std::type_index, SaveType> handlers;
    return handlers;
}

/// As the format names a type: its namespaces and its name, joined by full stops.
std::string FullName(std::type_index type) {
    std::string name = ReadableTypeName(type);
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

std::any ReadEnumNumber(SaveReader& in) { return in.ReadInt32(); }

}  // namespace

int32_t SaveType::NameHash(std::u16string_view text) {
    auto h = static_cast<uint32_t>(text.size());
    for (; text.size() >= 2; text.remove_prefix(2)) {
        h += text[0];
        h = (h ^ (h << 16)) ^ (uint32_t{text[1]} << 11);
        h += h >> 11;
    }
    if (!text.empty()) {
        h += text[0];
        h ^= h << 11;
        h += h >> 17;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return static_cast<int32_t>(h);
}

void SaveTypeManager::Add(const SaveType& handler) {
    // A plainly wrong result otherwise: a replaced handler would go on answering from the shortcut.
    lastHit = nullptr;
    const auto earlier = std::ranges::find(table, handler.type, &SaveType::type);
    if (earlier == table.end())
        table.push_back(&handler);
    else
        *earlier = &handler;
}

template <class T>
const SaveType* SaveTypeManager::Find(T SaveType::*field, T wanted) {
    if (lastHit && lastHit->*field == wanted) return lastHit;
    const auto found = std::ranges::find(table, wanted, field);
    return found == table.end() ? nullptr : lastHit = *found;
}

const SaveType* SaveTypeManager::Get(std::type_index type) {
    if ((lastHit = Find(&SaveType::type, type))) return lastHit;
    const auto own = EnumHandlers().find(type);
    return own == EnumHandlers().end() ? nullptr : &own->second;
}
const SaveType* SaveTypeManager::GetByHash(int32_t hash) { return Find(&SaveType::hash, hash); }
const SaveType* SaveTypeManager::GetByKey(uint8_t key) { return Find(&SaveType::key, key); }

const SaveType& SaveTypeManager::MakeEnumHandler(std::type_index type, void (*write)(const std::any&, SaveWriter&)) {
    static std::deque<std::string> names;
    if (const auto made = EnumHandlers().find(type); made != EnumHandlers().end()) return made->second;
    const std::string& name = names.emplace_back(FullName(type));
    const int32_t hash = SaveType::NameHash(std::u16string(name.begin(), name.end()));
    return EnumHandlers()
        .try_emplace(type, SaveType{name, type, kEnumKey, hash, write, ReadEnumNumber, nullptr})
        .first->second;
}

std::string ReadableTypeName(std::type_index type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return name ? name.get() : type.name();
}

}  // namespace cinder
