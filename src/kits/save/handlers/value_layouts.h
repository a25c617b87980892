/*
 * Turns typed values into bytes and back, choosing the path at compile time. Put and Take pass
 * text, characters and numbers straight to the writer or reader, split composite types into parts
 * and recurse, and hand whatever remains to Write or Read. Both get the order of a composite's
 * parts from the same Components overload, so one edit there changes the two directions together.
 */
#pragma once

#include <tuple>

#include "kits/save/save_reader.h"
#include "kits/save/save_writer.h"
#include "kits/save/saved_assets.h"

/// The byte layout of each saved type.
namespace cinder::save_layout {

// Types that are nothing but their components, in stored order.
inline auto Components(Vector2& v) { return std::tie(v.x, v.y); }
inline auto Components(Vector3& v) { return std::tie(v.x, v.y, v.z); }
inline auto Components(saved::Vector4& v) { return std::tie(v.x, v.y, v.z, v.w); }
inline auto Components(Quaternion& q) { return std::tie(q.x, q.y, q.z, q.w); }
inline auto Components(Color& c) { return std::tie(c.r, c.g, c.b, c.a); }
inline auto Components(saved::Color32& c) { return std::tie(c.r, c.g, c.b, c.a); }
inline auto Components(Rect& r) { return std::tie(r.x, r.y, r.width, r.height); }
inline auto Components(saved::Bounds& b) { return std::tie(b.center, b.size); }
inline auto Components(saved::Matrix4x4& m) { return std::tie(m.columns); }
inline auto Components(saved::BoneWeight& w) { return std::tie(w.boneIndices, w.weights); }
inline auto Components(saved::GradientAlphaKey& k) { return std::tie(k.alpha, k.time); }
inline auto Components(saved::GradientColorKey& k) { return std::tie(k.color, k.time); }
inline auto Components(saved::Decimal& d) { return std::tie(d.low, d.middle, d.high, d.flags); }
inline auto Components(saved::DateTime& t) { return std::tie(t.ticks); }
inline auto Components(SaveEnum& e) { return std::tie(e.number); }
template <class T, size_t N>
auto& Components(std::array<T, N>& items) {
    // An array serves as its own tuple, since std::apply accepts std::array.
    return items;
}

// A type joins by having a Components overload above this point. One declared further down would
// not be found, because lookup by argument searches the namespaces of the types, not save_layout.
template <class T>
concept Composite = requires(T& value) {
    Components(value);
};

template <class T>
void Put(SaveWriter& out, const T& value) {
    // The order of tests matters: char16_t counts as arithmetic and would otherwise be written as
    // a number.
    if constexpr (std::is_same_v<T, std::string>) {
        out.WriteString(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        out.WriteChar(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        out.WriteNumber(value);
    } else if constexpr (Composite<T>) {
        // Components takes a reference that can be written to, so a const value has to be copied
        // first.
        T copy = value;
        std::apply([&](const auto&... parts) { (Put(out, parts), ...); }, Components(copy));
    } else {
        out.Write(value);
    }
}

template <class T>
void Take(SaveReader& in, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        value = in.ReadString();
    } else if constexpr (std::is_same_v<T, char16_t>) {
        value = in.ReadChar();
    } else if constexpr (std::is_same_v<T, bool>) {
        value = in.ReadBool();
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = in.ReadNumber<T>();
    } else if constexpr (Composite<T>) {
        std::apply([&](auto&... parts) { (Take(in, parts), ...); }, Components(value));
    } else {
        value = in.Read<T>();
    }
}

// The comma fold runs strictly from left to right, which fixes the stored order.
void PutAll(SaveWriter& out, const auto&... values) { (Put(out, values), ...); }
void TakeAll(SaveReader& in, auto&... values) { (Take(in, values), ...); }

/// A count byte, then the properties.
void PutCounted(SaveWriter& out, const auto&... properties) {
    // The braces refuse, at compile time, more properties than a byte can count.
    PutAll(out, uint8_t{sizeof...(properties)}, properties...);
}

/// Reads the first `count` properties and leaves the others as they are.
void TakeFirst(SaveReader& in, int count, auto&... properties) { ((count-- > 0 ? Take(in, properties) : void()), ...); }

// A stored 2 for a box collider fills center and size and leaves isTrigger; a count above the
// length of the list reads no further than the list.
void TakeCounted(SaveReader& in, auto&... properties) { TakeFirst(in, in.ReadByte(), properties...); }

}  // namespace cinder::save_layout
