/*
 * Carries one argument or field of a few fixed kinds between scripts, content and animation
 * without templates at the call. A constructor picks the kind and fills the matching union member;
 * `As` picks the conversion at compile time from the wanted type, and checks the stored kind at
 * run time. Curves and tweens go through the channels instead, which show numeric kinds as a row
 * of floats.
 */
#pragma once

#include <string_view>

#include "platform/engine/maths.h"
#include "platform/engine/name.h"
#include "platform/engine/ref.h"

namespace cinder {

class GameObject;
class Script;

/// The argument of a message, or a field read by name. Never allocates.
class Value {
public:
    // `KindName` and `ChannelCount` index their tables by these values, so a new kind needs an
    // entry at the same place in both.
    enum class Kind { None, Bool, Int, Float, Vector2, Vector3, Quaternion, Color, Rect, Text, Object };

    Value() : integer(0) {}
    Value(bool value) : kind(Kind::Bool), integer(value) {}
    Value(int value) : kind(Kind::Int), integer(value) {}
    Value(float value) : kind(Kind::Float), floats{value} {}
    Value(double value) : Value(static_cast<float>(value)) {}
    Value(Vector2 v) : kind(Kind::Vector2), floats{v.x, v.y} {}
    Value(Vector3 v) : kind(Kind::Vector3), floats{v.x, v.y, v.z} {}
    Value(Quaternion q) : kind(Kind::Quaternion), floats{q.x, q.y, q.z, q.w} {}
    Value(Color c) : kind(Kind::Color), floats{c.r, c.g, c.b, c.a} {}
    Value(Rect r) : kind(Kind::Rect), floats{r.x, r.y, r.width, r.height} {}
    Value(std::string_view value) : kind(Kind::Text), text(Intern(value)) {}
    Value(const char* value) : Value(std::string_view(value)) {}
    template <NameKind K>
    Value(Name<K> name) : kind(Kind::Text), text(name.CString()) {}
    // An empty reference still makes an `Object`, one that holds null, so `IsNone` is false for
    // it.
    template <class T>
    Value(const Ref<T>& ref) : kind(Kind::Object), object(dynamic_cast<Tracked*>(ref.Pointer())) {}
    Value(Tracked* pointer) : kind(Kind::Object), object(pointer) {}

    Kind Type() const { return kind; }
    bool IsNone() const { return kind == Kind::None; }

    /// Ints and floats convert, truncating; an object gives its script of the wanted class, and a script its object.
    /// Anything else throws.
    template <class T>
    T As() const {
        // A bool goes through `AsInt`, so 0.5 truncates to 0 and reads as false. `Ref<GameObject>`
        // must come before the general reference case, which would search for a script instead.
        if constexpr (std::is_same_v<T, Value>)
            return *this;
        else if constexpr (std::is_same_v<T, bool>)
            return AsInt() != 0;
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<T>(AsInt());
        else if constexpr (std::is_floating_point_v<T>)
            return AsFloat();
        else if constexpr (std::is_same_v<T, Vector2>)
            return Expect(Kind::Vector2), T{floats[0], floats[1]};
        else if constexpr (std::is_same_v<T, Vector3>)
            return Expect(Kind::Vector3), T{floats[0], floats[1], floats[2]};
        else if constexpr (std::is_same_v<T, Quaternion>)
            return Four<T>(Kind::Quaternion);
        else if constexpr (std::is_same_v<T, Color>)
            return Four<T>(Kind::Color);
        else if constexpr (std::is_same_v<T, Rect>)
            return Four<T>(Kind::Rect);
        else if constexpr (std::is_same_v<T, Ref<GameObject>>)
            return AsObject();
        else if constexpr (requires(T ref) { ref.Pointer(); })
            return AsScript<T>();
        else if constexpr (requires { T::From(text); })
            return Expect(Kind::Text), T::From(text);
        else
            return Expect(Kind::Text), T(text);
    }

    /// The numbers of a number, vector, rotation, colour or rectangle, for curves and tweens.
    int ChannelCount() const;
    // Ints and bools share storage with `floats`, so they have to be converted rather than read
    // from there.
    float Channel(int index) const { return kind == Kind::Int || kind == Kind::Bool ? AsFloat() : floats[index]; }
    void SetChannel(int index, float value);

private:
    int AsInt() const;
    float AsFloat() const;
    Ref<GameObject> AsObject() const;
    void Expect(Kind wanted) const;
    /// The script that this value is, then those on its object, then null.
    Tracked* Candidate(int index) const;

    template <class T>
    T Four(Kind wanted) const {
        Expect(wanted);
        return {floats[0], floats[1], floats[2], floats[3]};
    }
    // The first match wins: the value itself, then the scripts in the order of the object's list.
    // The cast also accepts classes derived from the wanted one. No match gives an empty
    // reference, not an error.
    template <class R>
    R AsScript() const {
        for (int i = 0; Tracked* candidate = Candidate(i); ++i)
            if (auto* match = dynamic_cast<decltype(R().Pointer())>(candidate)) return match;
        return {};
    }

    Kind kind = Kind::None;
    // `kind` says which member is valid. Copying a `Value` relies on `Ref<Tracked>` being
    // trivially copyable, as a union cannot copy any other kind of member by itself.
    union {
        int integer;
        float floats[4];
        const char* text;
        Ref<Tracked> object;
    };
};

}  // namespace cinder
