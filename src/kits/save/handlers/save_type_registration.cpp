/*
 * Builds the table of handlers through which boxed values reach their byte layouts. Small
 * factories make the kinds of SaveType: plain values, assets, components, values of mixed type,
 * the scene's manager and sounds. For values and objects, the handler unboxes a std::any and calls
 * Put or Encode, or calls Take or Decode and boxes the result. Handlers with a read-into function
 * can also fill an object that the caller already holds. BuiltInSaveTypes gathers them all in an
 * order that matters.
 */
#include "kits/save/handlers/save_type_registration.h"

#include "kits/save/handlers/object_layouts.h"
#include "kits/save/handlers/value_layouts.h"
#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/saved_components.h"

namespace cinder {
namespace {

using namespace save_layout;
using std::shared_ptr;

constexpr uint8_t kNoKey = SaveType::kNoKey;

/// What the format calls a type.
struct Id {
    // The cast keeps the bits, so 0xB59A00D5 becomes -1248198443.
    Id(std::string_view name, uint32_t fixedHash) : name(name), hash(static_cast<int32_t>(fixedHash)) {}
    // A bare name is hashed here instead, each char widened to one UTF-16 unit, which suits ASCII
    // names.
    Id(const char* hashedName) : name(hashedName), hash(SaveType::NameHash(std::u16string(name.begin(), name.end()))) {}

    // Has to be declared before hash, because the second constructor hashes it and members are set
    // in this order. It is a view, so the text must outlive the handler, as literals do.
    std::string_view name;
    int32_t hash;
};

/// The object in a box, which must be there.
template <class Pointer>
auto& Target(const std::any& box) {
    const auto pointer = UnboxFromSave<Pointer>(box);
    if (!pointer) throw SaveValueException("A null " + ReadableTypeName(typeid(Pointer)) + " has no place in a save");
    return *pointer;
}

template <class T>
std::any ReadPlain(SaveReader& in) {
    T value{};
    Take(in, value);
    return value;
}

std::any ReadDateTime(SaveReader& in) {
    const saved::DateTime time{in.ReadNumber<int64_t>()};
    // Both ends are valid: 0 and kLastTick pass, -1 raises.
    if (time.ticks < 0 || time.ticks > saved::DateTime::kLastTick)
        throw SaveInvalidDataException("A saved date is out of range");
    return time;
}

// The last argument swaps in another reader: dates are checked for range, and enums, written as
// their number, come back in a box that holds an int32_t. There is no read-into function, so
// reading gives a new value.
template <class T>
SaveType Plain(Id id, uint8_t key, std::any (*read)(SaveReader&) = ReadPlain<T>) {
    const auto write = [](const std::any& box, SaveWriter& out) { Put(out, UnboxFromSave<T>(box)); };
    return {id.name, typeid(T), key, id.hash, write, read, nullptr};
}

template <class Pointer>
void WriteObject(const std::any& box, SaveWriter& out) {
    Encode(out, Target<Pointer>(box));
}

template <class Pointer>
void ReadIntoObject(SaveReader& in, const std::any& box) {
    Decode(in, Target<Pointer>(box));
}

// Whether a load may fill the caller's object or has to make a new one.
enum class Fills { Existing, OnlyNew };

template <class T>
SaveType Asset(Id id, uint8_t key, Fills fills = Fills::Existing) {
    const auto read = [](SaveReader& in) -> std::any {
        auto asset = std::make_shared<T>();
        Decode(in, *asset);
        return asset;
    };
    const auto readInto = fills == Fills::Existing ? ReadIntoObject<shared_ptr<T>> : nullptr;
    return {id.name, typeid(shared_ptr<T>), key, id.hash, WriteObject<shared_ptr<T>>, read, readInto};
}

template <class T>
SaveType Component(Id id, uint8_t key) {
    // Without a target the component needs a host, so a new game object is made. Reading into an
    // existing component makes none.
    const auto read = [](SaveReader& in) -> std::any {
        // A read that fails part-way leaves its object as far as it got, as any failed load does.
        const Ref<T> component = GetOrAddComponent<T>(*GameObject::Create("LoadedObject"));
        Decode(in, *component);
        return component;
    };
    return {id.name, typeid(Ref<T>), key, id.hash, WriteObject<Ref<T>>, read, ReadIntoObject<Ref<T>>};
}

/// Both texture errors, on saving and on loading, name the class in one pattern.
void LogNoTextureHandler(std::string_view className) {
    Log::Error("The texture class '", className, "' has no save handler");
}

template <class T>
void LogUnknownHash() {
    if constexpr (std::is_same_v<T, shared_ptr<saved::Texture>>)
        LogNoTextureHandler("Texture");
    else
        Log::Error("Cannot load ", ReadableTypeName(typeid(T)), ": the saved type has no handler");
}

/// A type whose values are really of others: each is stored as its own handler's hash, then that handler's layout.
template <class T>
SaveType Polymorphic(Id id) {
    const auto write = [](const std::any& box, SaveWriter& out) {
        // The type in the box, not T, picks the handler. Its hash goes first so that reading can
        // find the same one.
        const SaveElementType actual = SaveElementType::Of(box.type());
        if constexpr (std::is_same_v<T, shared_ptr<saved::Texture>>) {
            if (!actual.handler) {
                // This form of any_cast gives null instead of raising if the box holds something
                // else; the box's own type is named then.
                const auto* const* texture = std::any_cast<saved::Texture*>(&box);
                const std::string name = ReadableTypeName(texture ? typeid(**texture) : box.type());
                // Keeps what follows the last colon, so cinder::saved::Texture gives Texture.
                // Without a colon, npos + 1 wraps to 0 and the whole name stays. Neither hash nor
                // value is written in this case.
                return LogNoTextureHandler(std::string_view(name).substr(name.rfind(':') + 1));
            }
        }
        if (actual.handler) out.WriteInt32(actual.handler->hash);
        out.WriteElement(box, actual);
    };
    const auto read = [](SaveReader& in) -> std::any {
        const SaveElementType actual = SaveElementType::OfHash(in.ReadInt32());
        if (actual.handler) return in.ReadElement(actual);
        LogUnknownHash<T>();
        // Just the hash has been read by now, and the caller gets an empty box.
        return {};
    };
    const auto readInto = [](SaveReader& in, const std::any& target) {
        const SaveElementType actual = SaveElementType::OfHash(in.ReadInt32());
        if (!actual.handler) return LogUnknownHash<T>();
        in.ReadElementInto(actual, target);
    };
    // The plus turns the lambda into a function pointer, so that both arms of the conditional
    // share a type. For std::any there is no read-into function.
    return {id.name, typeid(T), kNoKey, id.hash, write, read, std::is_same_v<T, std::any> ? nullptr : +readInto};
}

SaveType SceneAutoSave(Id id) {
    using Manager = Ref<AutoSaveManager>;
    return {id.name,
            typeid(Manager),
            kNoKey,
            id.hash,
            [](const std::any& box, SaveWriter& out) { Target<Manager>(box).WriteAll(out); },
            [](SaveReader& in) -> std::any {
                // The maximum keeps the reader from going back: at position 40, a nextEntry of 120
                // moves it to 120, and one of 0 leaves it at 40.
                in.Seek(std::max(in.Position(), in.CurrentEntry().nextEntry));  // There is no manager to read into.
                return {};
            },
            [](SaveReader& in, const std::any& box) { Target<Manager>(box).ReadAll(in); }};
}

SaveType Audio(Id id, uint8_t key) {
    using Clip = shared_ptr<saved::AudioClip>;
    // A short file gives a box that holds a null pointer, which is not an empty box.
    const auto read = [](SaveReader& in) -> std::any { return DecodeAudioClip(in); };
    return {id.name, typeid(Clip), key, id.hash, WriteObject<Clip>, read, nullptr};
}

}  // namespace

// The table is built once, on the first call; each call copies it into a manager of its own.
SaveTypeManager BuiltInSaveTypes() {
    // Stored files rely on these hashes and keys, and on this order where two handlers share a key.
    static const SaveType handlers[] = {
        Plain<Vector2>({"Vector2", 0xB59A00D5}, 10),
        Plain<Vector3>({"Vector3", 0xEC66DC46}, 11),
        Plain<saved::Vector4>({"Vector4", 0xF89B0AC8}, 12),
        Asset<saved::Texture2D>({"Texture2D", 0x6AC697ED}, 17),
        Plain<Quaternion>({"Quaternion", 0xE9A3F6C6}, 14),
        Asset<saved::Mesh>({"Mesh", 0x9048E8DF}, 15),
        Plain<Color>({"Color", 0x32CF4B31}, 13),
        Plain<saved::Color32>({"Color32", 0x6598CF3C}, 26),
        Asset<saved::Material>({"Material", 0x2842FA1D}, 27),
        Plain<Rect>({"Rect", 0x0294F7D9}, 29),
        Plain<saved::Bounds>({"Bounds", 0x23375967}, 30),
        Component<GameObject>({"Transform", 0x097AFA76}, 16),
        Component<BoxCollider>({"BoxCollider", 0x6F33D21F}, 22),
        Component<CapsuleCollider>({"CapsuleCollider", 0x08514184}, 23),
        Component<SphereCollider>({"SphereCollider", 0x0CB825B1}, 21),
        Component<MeshCollider>({"MeshCollider", 0xE33446AF}, 24),
        Plain<bool>("System.Boolean", 9),
        Plain<uint8_t>("System.Byte", 0),
        Plain<char16_t>("System.Char", 19),
        Plain<saved::Decimal>("System.Decimal", 34),
        Plain<double>("System.Double", 8),
        Plain<float>("System.Single", 6),
        Plain<int32_t>("System.Int32", 2),
        Plain<int64_t>("System.Int64", 7),
        Plain<int16_t>("System.Int16", 4),
        Plain<std::string>("System.String", 1),
        Plain<uint32_t>("System.UInt32", 3),
        Plain<uint64_t>("System.UInt64", 20),
        Plain<uint16_t>("System.UInt16", 5),
        Plain<SaveEnum>("System.Enum", 32, ReadPlain<int32_t>),
        Plain<saved::Matrix4x4>({"Matrix4x4", 0xEE8F1966}, 32),
        Plain<saved::BoneWeight>({"BoneWeight", 0x713426BA}, 33),
        Plain<int8_t>("System.SByte", 32),
        Plain<saved::GradientAlphaKey>({"GradientAlphaKey", 0x662ECEBA}, kNoKey),
        Plain<saved::GradientColorKey>({"GradientColorKey", 0xDC64AB1A}, kNoKey),
        Asset<saved::Gradient>({"Gradient", 0x76A8064C}, kNoKey, Fills::OnlyNew),
        Asset<saved::Sprite>({"Sprite", 0x4BF96B39}, 31, Fills::OnlyNew),
        SceneAutoSave("AutoSaveManager"),
        Plain<saved::DateTime>("System.DateTime", kNoKey, ReadDateTime),
        Component<PolygonCollider2D>({"PolygonCollider2D", 0x55507221}, 21),
        Polymorphic<std::any>("System.Object"),
        Polymorphic<shared_ptr<saved::Texture>>({"Texture", 0x59E6F2C3}),
        Audio({"AudioClip", 0x6E7CB7A3}, 25),
    };
    SaveTypeManager types;
    // Key 21 has two handlers and key 32 has three, so they must be added in table order.
    for (const SaveType& handler : handlers) types.Add(handler);
    return types;
}

}  // namespace cinder
