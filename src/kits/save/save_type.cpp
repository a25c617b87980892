#include "kits/save/save_type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace cinder {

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
    lastHit = nullptr;  // A replaced handler must not go on answering from the shortcut.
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

const SaveType* SaveTypeManager::Get(std::type_index type) { return lastHit = Find(&SaveType::type, type); }
const SaveType* SaveTypeManager::GetByHash(int32_t hash) { return Find(&SaveType::hash, hash); }
const SaveType* SaveTypeManager::GetByKey(uint8_t key) { return Find(&SaveType::key, key); }

std::string ReadableTypeName(std::type_index type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return name ? name.get() : type.name();
}

}  // namespace cinder
