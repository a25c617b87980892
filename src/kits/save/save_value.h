#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <list>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <stack>
#include <type_traits>
#include <vector>

#include "kits/save/save_error.h"
#include "kits/save/save_format.h"
#include "kits/save/save_type.h"
#include "kits/save/saved_assets.h"

// The one bridge between C++ types and the reader and writer, which know only boxes. A value's type picks its kind:
//
//   std::vector  array        SaveArray2D, SaveArray3D  arrays of rank 2 and 3      std::map    dictionary
//   std::list    list         std::set  hash set        std::queue  queue           std::stack  stack

namespace cinder {

/// An array of several dimensions; the last index runs fastest.
template <class T, size_t Rank>
struct SaveGrid {
    std::array<int32_t, Rank> lengths{};
    std::vector<T> elements;

    bool operator==(const SaveGrid&) const = default;
};
template <class T>
using SaveArray2D = SaveGrid<T, 2>;
template <class T>
using SaveArray3D = SaveGrid<T, 3>;

/// A value of any kind with its types erased. A single value is one element; a stack lies bottom first.
struct SaveValue {
    SaveCollectionKind kind = SaveCollectionKind::SingleValue;
    std::vector<std::any> elements;
    std::vector<std::any> keys;    ///< Of a dictionary.
    std::vector<int32_t> lengths;  ///< Of an array that is stored with its rank and bounds.
};

/// A type with its handler, which is null if it has none.
struct SaveElementType {
    std::type_index type = typeid(void);
    const SaveType* handler = nullptr;

    static SaveElementType Of(std::type_index type);
    static SaveElementType OfHash(int32_t hash);
};

/// All that is needed to write or read a body.
struct SaveLayout {
    SaveCollectionKind kind = SaveCollectionKind::SingleValue;
    SaveElementType element;
    SaveElementType key{};
    size_t rank = 1;

    /// The first type that is needed and has no handler, or null.
    const SaveElementType* Unsupported() const;
};

/// An enum of no type in particular, for the handler of all enums. An enum of a known type has a handler of its own.
struct SaveEnum {
    int32_t number;
};

/// What is read for a type without a handler. It unboxes to the type's default.
struct SaveUnread {};

/// An enum that a save can hold: one on a signed 32-bit number, which is how it is stored.
template <class T>
concept SavableEnum = std::is_enum_v<T> && std::is_same_v<std::underlying_type_t<T>, int32_t>;

template <class T>
concept NullableSaveType = std::is_class_v<T> && std::is_constructible_v<bool, T>;

template <class T>
const SaveType& SaveEnumHandler();

template <class T>
std::any BoxForSave(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        SaveEnumHandler<T>();
        return value;
    } else if constexpr (NullableSaveType<T>) {
        if (!value) throw SaveValueException("A null " + ReadableTypeName(typeid(T)) + " has no place in a save");
        if constexpr (std::is_same_v<T, std::shared_ptr<saved::Texture>>) {
            if (auto flat = std::dynamic_pointer_cast<saved::Texture2D>(value)) return flat;
            return value.get();  // No handler takes this, which the writer reports.
        }
    }
    return value;
}

template <class T>
T UnboxFromSave(const std::any& box) {
    if (box.type() == typeid(SaveUnread)) return T{};
    if constexpr (std::is_same_v<T, std::any>) {
        return box;
    } else if constexpr (std::is_enum_v<T>) {
        if (const T* value = std::any_cast<T>(&box)) return *value;
        return static_cast<T>(UnboxFromSave<int32_t>(box));  // As read: an enum's handler reads a plain number.
    } else if constexpr (std::is_same_v<T, std::shared_ptr<saved::Texture>>) {
        return UnboxFromSave<std::shared_ptr<saved::Texture2D>>(box);
    } else {
        if (const T* value = std::any_cast<T>(&box)) return *value;
        if (NullableSaveType<T> && !box.has_value()) return T{};
        throw SaveValueException("Expected " + ReadableTypeName(typeid(T)) + ", found " + ReadableTypeName(box.type()));
    }
}

void WriteSaveEnumNumber(int32_t number, SaveWriter& out);

/// An enum's own handler, which writes its number under a hash of the enum's name. No run-time test tells an enum, so
/// each is made known here, the first time a save meets it.
template <class T>
const SaveType& SaveEnumHandler() {
    static_assert(SavableEnum<T>, "only enums on a signed 32-bit number can be saved");
    static const SaveType& handler =
        SaveTypeManager::MakeEnumHandler(typeid(T), [](const std::any& box, SaveWriter& out) {
            WriteSaveEnumNumber(static_cast<int32_t>(UnboxFromSave<T>(box)), out);
        });
    return handler;
}

namespace save_shape {

using enum SaveCollectionKind;

template <class T>
SaveElementType ElementTypeOf() {
    if constexpr (std::is_enum_v<T>) SaveEnumHandler<T>();
    return SaveElementType::Of(typeid(T));
}

template <SaveCollectionKind Kind, class T>
struct Of {
    static constexpr SaveCollectionKind kKind = Kind;
    static SaveLayout Layout() { return {Kind, ElementTypeOf<T>()}; }
};

/// Anything that can be walked and grown at its end.
template <SaveCollectionKind Kind, class Container, class T = typename Container::value_type>
struct Sequence : Of<Kind, T> {
    static void Box(const Container& values, SaveValue& boxed) {
        for (const T& value : values) boxed.elements.push_back(BoxForSave(value));
    }
    static Container Unbox(const SaveValue& boxed) {
        if (boxed.lengths.size() > 1) throw SaveValueException("The saved array has another rank");
        return UnboxElements(boxed);
    }
    static Container UnboxElements(const SaveValue& boxed) {
        Container values;
        for (const std::any& box : boxed.elements) values.insert(values.end(), UnboxFromSave<T>(box));
        return values;
    }
};

template <class T>
struct Shape : Of<SingleValue, T> {
    static void Box(const T& value, SaveValue& boxed) { boxed.elements.push_back(BoxForSave(value)); }
    static T Unbox(const SaveValue& boxed) { return UnboxFromSave<T>(boxed.elements.front()); }
};

template <class T>
struct Shape<std::vector<T>> : Sequence<Array, std::vector<T>> {};
template <class T>
struct Shape<std::list<T>> : Sequence<List, std::list<T>> {};
template <class T>
struct Shape<std::set<T>> : Sequence<HashSet, std::set<T>> {};

template <class T>
struct Shape<std::queue<T>> : Of<Queue, T> {
    static void Box(std::queue<T> values, SaveValue& boxed) {
        for (; !values.empty(); values.pop()) boxed.elements.push_back(BoxForSave(values.front()));
    }
    static std::queue<T> Unbox(const SaveValue& boxed) {
        return std::queue<T>(Sequence<Queue, std::deque<T>>::Unbox(boxed));
    }
};

template <class T>
struct Shape<std::stack<T>> : Of<Stack, T> {
    static void Box(std::stack<T> values, SaveValue& boxed) {
        for (; !values.empty(); values.pop()) boxed.elements.push_back(BoxForSave(values.top()));
        std::ranges::reverse(boxed.elements);
    }
    static std::stack<T> Unbox(const SaveValue& boxed) {
        return std::stack<T>(Sequence<Stack, std::deque<T>>::Unbox(boxed));
    }
};

template <class T, size_t Rank>
struct Shape<SaveGrid<T, Rank>> : Of<Array, T> {
    static SaveLayout Layout() { return {.kind = Array, .element = ElementTypeOf<T>(), .rank = Rank}; }
    static void Box(const SaveGrid<T, Rank>& grid, SaveValue& boxed) {
        boxed.lengths.assign(grid.lengths.begin(), grid.lengths.end());
        Shape<std::vector<T>>::Box(grid.elements, boxed);
    }
    static SaveGrid<T, Rank> Unbox(const SaveValue& boxed) {
        if (boxed.lengths.size() != Rank) throw SaveValueException("The saved array has another rank");
        SaveGrid<T, Rank> grid{.elements = Shape<std::vector<T>>::UnboxElements(boxed)};
        std::ranges::copy(boxed.lengths, grid.lengths.begin());
        return grid;
    }
};

template <class Key, class T>
struct Shape<std::map<Key, T>> : Of<Dictionary, T> {
    static SaveLayout Layout() { return {Dictionary, ElementTypeOf<T>(), ElementTypeOf<Key>()}; }
    static void Box(const std::map<Key, T>& pairs, SaveValue& boxed) {
        for (const auto& [key, value] : pairs) {
            boxed.keys.push_back(BoxForSave(key));
            boxed.elements.push_back(BoxForSave(value));
        }
    }
    static std::map<Key, T> Unbox(const SaveValue& boxed) {
        std::map<Key, T> pairs;
        for (size_t i = 0; i < boxed.keys.size(); ++i)
            if (!pairs.emplace(UnboxFromSave<Key>(boxed.keys[i]), UnboxFromSave<T>(boxed.elements[i])).second)
                throw SaveInvalidDataException("A saved dictionary holds a key twice");
        return pairs;
    }
};

}  // namespace save_shape

template <class T>
SaveLayout SaveLayoutOf() {
    return save_shape::Shape<T>::Layout();
}

/// A single value is written by the handler of what it really is; elements by that of their declared type.
template <class T>
SaveLayout SaveLayoutOf(const SaveValue& value) {
    if (value.kind != SaveCollectionKind::SingleValue) return SaveLayoutOf<T>();
    return {value.kind, SaveElementType::Of(value.elements.front().type())};
}

template <class T>
SaveValue ToSaveValue(const T& value) {
    SaveValue boxed;
    boxed.kind = save_shape::Shape<T>::kKind;
    save_shape::Shape<T>::Box(value, boxed);
    return boxed;
}

template <class T>
T FromSaveValue(const SaveValue& boxed) {
    if (boxed.kind != save_shape::Shape<T>::kKind) throw SaveValueException("The saved value is of another kind");
    return save_shape::Shape<T>::Unbox(boxed);
}

}  // namespace cinder
