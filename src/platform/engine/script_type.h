#pragma once

#include <new>

#include "platform/engine/reader.h"

namespace cinder {

/// Holds a small, trivially copyable callable: a member pointer, or a lambda over a few numbers or a table row.
class Closure {
public:
    Closure() = default;
    template <class F>
    explicit Closure(F callable) {
        static_assert(sizeof(F) <= sizeof(bytes) && std::is_trivially_copyable_v<F>, "capture less, or by pointer");
        new (bytes) F(callable);
    }
    template <class F>
    const F& As() const {
        return *std::launder(reinterpret_cast<const F*>(bytes));
    }

private:
    alignas(void*) unsigned char bytes[56] = {};
};

struct Receiver {
    Message message;
    Routine (*call)(const Closure&, Script&, const Value&) = nullptr;
    bool needsValue = false;
    Closure closure;
};

struct FieldInfo {
    std::string_view name;
    void (*read)(const Closure&, Script&, Reader&) = nullptr;
    Value (*get)(const Closure&, const Script&) = nullptr;  ///< Null unless the field fits a `Value`.
    void (*set)(const Closure&, Script&, const Value&) = nullptr;
    Closure closure;
};

/// All that the engine knows of a script class.
struct ScriptClass {
    void AddReceiver(const Receiver& receiver);
    void RemoveReceiver(Message message);
    void AddField(const FieldInfo& field);
    const Receiver* FindReceiver(Message message) const;
    const FieldInfo* FindField(std::string_view field) const;

    std::string name;
    const std::type_info* type = nullptr;
    Script* (*create)() = nullptr;
    int order = 0;
    std::vector<FieldInfo> fields;
    std::vector<Receiver> receivers;
    std::vector<std::uint16_t> receiverSlots;  ///< Open-addressed by message hash: index + 1, or 0.

private:
    void IndexReceivers();
};

namespace detail {

template <class... A>
struct Arguments {};
template <class C, class R, class... A>
Arguments<std::remove_cvref_t<A>...> ArgumentsOf(R (C::*)(A...));
template <class C, class R, class... A>
Arguments<std::remove_cvref_t<A>...> ArgumentsOf(R (C::*)(A...) const);
template <class C, class R, class Self, class... A>
Arguments<std::remove_cvref_t<A>...> ArgumentsAfterSelf(R (C::*)(Self, A...) const);

template <class Part, class Method>
struct PartMethod {
    Part part;
    Method method;
};

template <class T, class F, class... A>
decltype(auto) Invoke(const F& callable, T& script, A... arguments) {
    if constexpr (std::is_member_function_pointer_v<F>)
        return (script.*callable)(arguments...);
    else if constexpr (requires { callable.method; })
        return ((script.*callable.part).*callable.method)(arguments...);
    else
        return callable(script, arguments...);
}

template <class T, class F, class... A>
Routine Call(const Closure& closure, Script& script, [[maybe_unused]] const Value& value) {
    T& self = static_cast<T&>(script);
    if constexpr (std::is_same_v<decltype(Invoke(closure.As<F>(), self, value.As<A>()...)), Routine>) {
        return Invoke(closure.As<F>(), self, value.As<A>()...);
    } else {
        static_cast<void>(Invoke(closure.As<F>(), self, value.As<A>()...));
        return {};
    }
}

template <class V, class... Options>
inline constexpr bool kIsOneOf = (std::is_same_v<V, Options> || ...);
template <class V>
inline constexpr bool kIsName = false;
template <NameKind K>
inline constexpr bool kIsName<Name<K>> = true;
/// Names fit as their text: a test can then set one the content could not, as content checks names it loads.
template <class V>
inline constexpr bool kFitsValue =
    kIsOneOf<V, bool, int, float, double, Vector2, Vector3, Quaternion, Color, Rect, std::string> || kIsName<V>;

template <class T, class F>
auto& Member(const Closure& closure, const Script& script) {
    T& self = static_cast<T&>(const_cast<Script&>(script));
    if constexpr (std::is_member_object_pointer_v<F>)
        return self.*closure.As<F>();
    else
        return closure.As<F>()(self);
}

}  // namespace detail

/// What `Describe` fills in: a class's content fields, engine callbacks, message receivers and named routines.
/// A base class shares its part with `template <class T> static void DescribeBase(ScriptType<T>&)`, or with
/// `Include<Base>()`. Binding a name again replaces the earlier binding.
template <class T>
class ScriptType {
public:
    explicit ScriptType(ScriptClass& described) : described(described) {}

    /// A field that content sets: `&T::speed`, or `[](T& self) -> auto& { return self.state.speed; }`.
    template <class F>
    void Field(std::string_view name, F member) {
        using V = std::remove_reference_t<decltype(detail::Member<T, F>({}, std::declval<Script&>()))>;
        FieldInfo field{name, [](const Closure& c, Script& s, Reader& in) { in.Into(detail::Member<T, F>(c, s)); },
                        nullptr, nullptr, Closure(member)};
        if constexpr (detail::kFitsValue<V>) {
            field.get = [](const Closure& c, const Script& s) { return Value(detail::Member<T, F>(c, s)); };
            field.set = [](const Closure& c, Script& s, const Value& v) { detail::Member<T, F>(c, s) = v.As<V>(); };
        }
        described.AddField(field);
    }

    /// A field behind a getter and a setter. Content calls the setter before `Awake`.
    template <class Getter, class Setter>
    void Property(std::string_view name, Getter getter, Setter setter) {
        struct Pair {
            Getter getter;
            Setter setter;
        };
        using V = std::remove_cvref_t<decltype(detail::Invoke(getter, std::declval<T&>()))>;
        FieldInfo field{name,
                        [](const Closure& c, Script& s, Reader& in) {
                            detail::Invoke(c.As<Pair>().setter, static_cast<T&>(s), in.As<V>());
                        },
                        nullptr, nullptr, Closure(Pair{getter, setter})};
        if constexpr (std::is_constructible_v<Value, V>) {
            field.get = [](const Closure& c, const Script& s) {
                return Value(detail::Invoke(c.As<Pair>().getter, static_cast<T&>(const_cast<Script&>(s))));
            };
            field.set = [](const Closure& c, Script& s, const Value& v) {
                detail::Invoke(c.As<Pair>().setter, static_cast<T&>(s), v.As<V>());
            };
        }
        described.AddField(field);
    }

    /// Binds a callback, message or routine name to a method or to a lambda `[](T& self[, argument])`.
    /// Either takes at most one argument; if it returns a `Routine`, that is started under the name.
    template <class F>
    void On(Message message, F callable) {
        if constexpr (std::is_member_function_pointer_v<F>)
            Bind(message, callable, decltype(detail::ArgumentsOf(callable))());
        else
            Bind(message, callable, decltype(detail::ArgumentsAfterSelf(&F::operator()))());
    }
    /// Binds to a method of a member: `type.On(msg::Jump, &Hero::motor, &Motor::Jump)`.
    template <class Part, class Method>
    void On(Message message, Part part, Method method) {
        Bind(message, detail::PartMethod<Part, Method>{part, method}, decltype(detail::ArgumentsOf(method))());
    }

    /// Takes over all that a base class's own `Describe` lists.
    template <class Base>
    void Include() {
        static_assert(std::is_base_of_v<Base, T>);
        ScriptType<Base> base(described);
        Base::Describe(base);
    }

    /// Unbinds what an included base bound, for a class that does not answer it.
    void Forget(Message message) { described.RemoveReceiver(message); }

    /// Lower orders wake, start and update first. The default is 0; ties go by creation.
    void Order(int order) { described.order = order; }

private:
    template <class F, class... A>
    void Bind(Message message, F callable, detail::Arguments<A...>) {
        static_assert(sizeof...(A) <= 1, "a message carries at most one value");
        constexpr bool needsValue = (!std::is_same_v<A, Value> || ...);
        described.AddReceiver({message, &detail::Call<T, F, A...>, needsValue, Closure(callable)});
    }

    ScriptClass& described;
};

/// The classes that content can name, and the names that it may use.
class ScriptRegistry {
public:
    /// A registry may build on another, whose classes it then shares.
    explicit ScriptRegistry(const ScriptRegistry* base = nullptr) : base(base) {}
    ~ScriptRegistry();
    ScriptRegistry(const ScriptRegistry&) = delete;
    ScriptRegistry& operator=(const ScriptRegistry&) = delete;

    /// Registers classes under their own names.
    template <class... T>
    void Add() {
        (AddAs<T>({}), ...);
    }

    /// Registers a member of a family that is one class and a table: `T` is constructed from `row`, which must be a
    /// constant with static storage. `Describe(type, row)` is used if the class has one.
    template <class T, const auto& row>
    void Add(std::string_view name) {
        ScriptType<T> type(NewClass(name, typeid(T), []() -> Script* { return new T(row); }));
        if constexpr (requires { T::Describe(type, row); })
            T::Describe(type, row);
        else
            T::Describe(type);
    }
    template <class T>
    void AddAs(std::string_view name) {
        ScriptType<T> type(NewClass(name, typeid(T), []() -> Script* { return new T(); }));
        T::Describe(type);
    }

    const ScriptClass* Find(std::string_view name) const;
    const ScriptClass* Find(const std::type_info& type) const;
    std::span<ScriptClass* const> Classes() const { return classes; }

    struct DeclaredName {
        NameKind kind;
        const char* text;
    };
    /// Once a kind has declared names, content may use no other name of that kind.
    void Declare(std::span<const DeclaredName> declared);
    std::span<const DeclaredName> DeclaredNames() const { return names; }
    bool Allows(NameKind kind, std::string_view text) const;

private:
    ScriptClass& NewClass(std::string_view name, const std::type_info& type, Script* (*create)());

    const ScriptRegistry* base;
    std::vector<ScriptClass*> classes;  ///< Owned; sorted by name.
    std::vector<DeclaredName> names;    ///< Sorted.
};

}  // namespace cinder
