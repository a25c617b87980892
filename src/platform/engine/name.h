#pragma once

#include <cstdint>
#include <string_view>

namespace cinder {

/// Returns a copy of the text that lives as long as the program.
const char* Intern(std::string_view text);
const char* AppendNumber(std::string_view text, int number, int digits);

constexpr std::uint64_t HashText(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return text.empty() ? 0 : hash;
}

enum class NameKind { Message, Tag, Clip, Sound, Prefab, Pool, Scene, SaveKey, Sprite, Object, Key };

/// A text that names one kind of thing. Cheap to copy and compare; the default names nothing.
template <NameKind Kind>
class Name {
public:
    constexpr Name() = default;
    consteval explicit Name(const char* literal) : hash(HashText(literal)), text(literal) {}
    /// The same text in another role: a routine named after its clip, say.
    template <NameKind Other>
    constexpr explicit Name(Name<Other> other) : hash(other.Hash()), text(other.CString()) {}

    /// For texts known only at run time.
    static Name From(std::string_view text) { return Name(HashText(text), Intern(text)); }
    /// This name followed by a number, padded with zeros to `digits`.
    Name Numbered(int number, int digits = 0) const { return From(AppendNumber(text, number, digits)); }

    constexpr std::string_view Text() const { return text; }
    constexpr const char* CString() const { return text; }
    constexpr std::uint64_t Hash() const { return hash; }
    constexpr explicit operator bool() const { return hash != 0; }
    constexpr bool operator==(Name other) const { return hash == other.hash; }
    constexpr bool operator<(Name other) const { return Text() < other.Text(); }

private:
    constexpr Name(std::uint64_t hash, const char* text) : hash(hash), text(text) {}

    std::uint64_t hash = 0;
    const char* text = "";
};

using Message = Name<NameKind::Message>;  ///< Also names routines and engine callbacks.
using Tag = Name<NameKind::Tag>;
using ClipName = Name<NameKind::Clip>;
using SoundId = Name<NameKind::Sound>;
using PrefabName = Name<NameKind::Prefab>;
using PoolName = Name<NameKind::Pool>;
using SceneName = Name<NameKind::Scene>;
using SaveKey = Name<NameKind::SaveKey>;
using SpriteName = Name<NameKind::Sprite>;
using ObjectName = Name<NameKind::Object>;  ///< An object, a path of objects ("Model/Hand"), or a bone.
using Key = Name<NameKind::Key>;            ///< What a key or axis is for; the host maps real keys to these.

// One namespace per kind, so that a constant never collides with the method it is named after.
// clang-format off
namespace msg { using Type = Message; }
namespace tag { using Type = Tag; }
namespace clip { using Type = ClipName; }
namespace sound { using Type = SoundId; }
namespace prefab { using Type = PrefabName; }
namespace pool { using Type = PoolName; }
namespace scene { using Type = SceneName; }
namespace save { using Type = SaveKey; }
namespace sprite { using Type = SpriteName; }
namespace object { using Type = ObjectName; }
namespace key { using Type = Key; }

/// `NAMES(msg, Jump, Land);` declares `msg::Jump` and `msg::Land`, each with its own spelling as its text.
/// At most 80 per use. The build lists every such name for the content validator.
#define NAMES(space, ...) namespace space { NAMES_SCAN(NAMES_EACH(__VA_ARGS__)) } static_assert(true)
/// A name whose text must differ from its spelling.
#define NAME_AS(space, id, text) namespace space { inline constexpr Type id{text}; } static_assert(true)

#define NAMES_EACH(id, ...) inline constexpr Type id{#id}; __VA_OPT__(NAMES_AGAIN NAMES_PARENS (__VA_ARGS__))
#define NAMES_AGAIN() NAMES_EACH
#define NAMES_PARENS ()
#define NAMES_SCAN(...) NAMES_SCAN16(NAMES_SCAN16(NAMES_SCAN16(NAMES_SCAN16(__VA_ARGS__))))
#define NAMES_SCAN16(...) NAMES_SCAN4(NAMES_SCAN4(NAMES_SCAN4(NAMES_SCAN4(__VA_ARGS__))))
#define NAMES_SCAN4(...) NAMES_SCAN1(NAMES_SCAN1(NAMES_SCAN1(NAMES_SCAN1(__VA_ARGS__))))
#define NAMES_SCAN1(...) __VA_ARGS__
// clang-format on

}  // namespace cinder
