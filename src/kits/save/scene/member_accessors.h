#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "kits/save/save_value.h"
#include "platform/engine/service.h"

namespace cinder {

/// Reaches one member of a boxed owner.
struct MemberAccessor {
    SaveLayout (*layout)();
    std::function<std::optional<SaveValue>(std::any owner)> get;  ///< Nothing for a null member.
    std::function<void(std::any& owner, const SaveValue& value)> set;
};

/// The members that scene data can name: those of the savable components, and of those members' types.
class MemberAccessors final : public Service {
public:
    MemberAccessors();

    const MemberAccessor* Find(std::type_index owner, const std::string& name) const;

    /// `Owner` is the type as it is boxed: `Vector3`, `Ref<BoxCollider>`, `std::shared_ptr<saved::Mesh>`.
    template <class Owner>
    void Property(const char* name, auto get, auto set) {
        using T = std::remove_cvref_t<std::invoke_result_t<decltype(get), Owner&>>;
        table[{typeid(Owner), name}] = {SaveLayoutOf<T>,
                                        [get](std::any owner) -> std::optional<SaveValue> {
                                            const T value = std::invoke(get, std::any_cast<Owner&>(owner));
                                            if constexpr (NullableSaveType<T>) {
                                                if (!value) return std::nullopt;
                                            }
                                            return ToSaveValue(value);
                                        },
                                        [set](std::any& owner, const SaveValue& value) {
                                            std::invoke(set, std::any_cast<Owner&>(owner), FromSaveValue<T>(value));
                                        }};
    }

    template <class Owner>
    void Field(const char* name, auto field) {
        Property<Owner>(name, field,
                        [field](Owner& owner, auto value) { std::invoke(field, owner) = std::move(value); });
    }

private:
    std::map<std::pair<std::type_index, std::string>, MemberAccessor> table;
};

}  // namespace cinder
