/*
 * Pairs values of many saved types with the bytes they should be written as, in hexadecimal.
 * Samples builds the list from small byte constants, plain values, shared assets and components on
 * newly created objects, so it needs a game in which objects can be created. SampleEntry turns one
 * of the pairs into a complete entry by way of SaveWriter.
 */
#include "samples.h"

#include "kits/save/save_writer.h"
#include "kits/save/scene/saved_components.h"

namespace cinder {
namespace {

using std::make_shared;

enum class Mood { Calm, Fierce = 7 };
enum class Flags : uint32_t {};
enum class Wide : int64_t {};
static_assert(SavableEnum<Mood> && !SavableEnum<Flags> && !SavableEnum<Wide>, "only signed 32-bit enums are saved");

// Floats lowest byte first: 3.0f is 0x40400000 and so reads 00 00 40 40. Each ends in a space, so
// that they can be joined.
const std::string k0 = "00 00 00 00 ", k1 = "00 00 80 3F ", k2 = "00 00 00 40 ", k3 = "00 00 40 40 ",
                  k4 = "00 00 80 40 ", kHalf = "00 00 00 3F ";
// Has to stay below the constants it joins, as these objects are initialised in the order they are
// defined.
const std::string k123 = k1 + k2 + k3, k1234 = k123 + k4;

// Works for 0 to 9 only, where the decimal digit is also the hexadecimal one; 10 would be read
// back as 16.
std::string Int(int small) { return Concat(small, " 00 00 00 "); }

template <class T>
Sample Of(const T& value, std::string hexBody = "") {
    // The declared type comes from the box, not from T, so it names whatever type BoxForSave
    // stored.
    const std::any box = BoxForSave(value);
    return {box.type(), box, std::move(hexBody)};
}

// Each call creates an object of its own, so the samples share no components. `setUp` changes the
// component before it is boxed; T may also be GameObject itself.
template <class T>
Ref<T> NewComponent(auto setUp) {
    const Ref<T> component = GetOrAddComponent<T>(*GameObject::Create("Sample"));
    setUp(*component);
    return component;
}

std::shared_ptr<saved::Material> SampleMaterial() {
    auto material = make_shared<saved::Material>();
    material->shader = "ink";
    material->colors = {{"tint", {1, 2, 3, 4}}, {"glow", kGrey}};
    material->textures["main"] = {SampleTexture(), {1, 2}, {3, 4}};
    material->floats["cutoff"] = 0.5f;
    return material;
}

// Follows SampleMesh: the vertices, the indices 0, 1, 2 as a plain list and again as the only
// submesh, two empty lists, then normals, uv, uv2, tangents and colours, each behind its count.
// Without tangents the fifth byte is 00 and a block of 4 + 16 bytes is missing.
std::string MeshHex(bool tangents) {
    const std::string triangle = Int(3) + Int(0) + Int(1) + Int(2);
    return Concat("07 01 01 01 ", tangents ? "01" : "00", " 01 01 01 ") + Int(3) + k0 + k0 + k0 + k1 + k0 + k0 + k0 +
           k1 + k0 + triangle + Int(1) + triangle + Int(0) + Int(0) + Int(1) + k123 + Int(1) + k1 + k2 + Int(1) + k3 +
           k4 + (tangents ? Int(1) + k1234 : "") + Int(1) + "01 02 03 04 ";
}

}  // namespace

std::shared_ptr<saved::Texture2D> SampleTexture() {
    auto texture = make_shared<saved::Texture2D>();
    texture->width = 3;
    texture->height = 1;
    texture->pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {1, 2, 3, 4}};
    texture->filterMode = 2;
    texture->anisoLevel = 4;
    texture->wrapMode = 1;
    texture->mipMapBias = 0.5f;
    return texture;
}

std::shared_ptr<saved::Mesh> SampleMesh() {
    return make_shared<saved::Mesh>(saved::Mesh{.vertices = {{0, 0, 0}, kRight, kUp},
                                                .subMeshes = {{0, 1, 2}},
                                                .normals = {{1, 2, 3}},
                                                .uv = {{1, 2}},
                                                .uv2 = {{3, 4}},
                                                .tangents = {{1, 2, 3, 4}},
                                                .colors32 = {{1, 2, 3, 4}}});
}

// Unequal bytes show the byte order: 0x1234 must come out as 34 12. A string is UTF-8 behind a
// count of bytes, not characters, so "añ" has 3, while a single character has no count. Where the
// declared type is std::any, four bytes come before the int's own body.
std::vector<Sample> Samples() {
    const saved::GradientColorKey colorKey{{1, 2, 3, 4}, 0.5f};
    return {
        Of(true, "01"),
        Of(uint8_t{200}, "C8"),
        Of(int8_t{-2}, "FE"),
        Of(int16_t{-2}, "FE FF"),
        Of(uint16_t{0x1234}, "34 12"),
        Of(-2, "FE FF FF FF"),
        Of(0x89ABCDEFu, "EF CD AB 89"),
        Of(int64_t{-2}, "FE FF FF FF FF FF FF FF"),
        Of(uint64_t{0x0807060504030201}, "01 02 03 04 05 06 07 08"),
        Of(1.f, k1),
        Of(1.0, "00 00 00 00 00 00 F0 3F"),
        Of(saved::Decimal{1, 2, 3, 0x80020000}, Int(1) + Int(2) + Int(3) + "00 00 02 80"),
        Of(u'€', "E2 82 AC"),
        Of(std::string("añ"), "03 61 C3 B1"),
        Of(SaveEnum{7}, Int(7)),
        Of(saved::DateTime{258}, "02 01 00 00 00 00 00 00"),
        {typeid(std::any), 5, "56 08 A8 E2 " + Int(5)},
        Of(Vector2{1, 2}, k1 + k2),
        Of(Vector3{1, 2, 3}, k123),
        Of(saved::Vector4{1, 2, 3, 4}, k1234),
        Of(Quaternion{1, 2, 3, 4}, k1234),
        Of(Color{1, 2, 3, 4}, k1234),
        Of(saved::Color32{255, 0, 128, 64}, "FF 00 80 40"),
        Of(Rect{1, 2, 3, 4}, k1234),
        Of(saved::Bounds{{1, 2, 3}, {2, 2, 2}}, k123 + k2 + k2 + k2),
        Of(saved::Matrix4x4{{{{1, 2, 3, 4}, {}, {}, {2, 0, 0, 1}}}},
           k1234 + k0 + k0 + k0 + k0 + k0 + k0 + k0 + k0 + k2 + k0 + k0 + k1),
        Of(saved::BoneWeight{{1, 2, 3, 4}, {1, 2, 3, 4}}, Int(1) + Int(2) + Int(3) + Int(4) + k1234),
        Of(saved::GradientAlphaKey{1, 2}, k1 + k2),
        Of(colorKey, k1234 + kHalf),
        Of(make_shared<saved::Gradient>(saved::Gradient{{colorKey}, {{1, 2}}}),
           Int(1) + k1234 + kHalf + Int(1) + k1 + k2),
        Of(SampleTexture()),
        {typeid(std::shared_ptr<saved::Texture>), SampleTexture(), ""},
        Of(SampleMesh(), MeshHex(true)),
        Of(SampleMaterial()),
        Of(make_shared<saved::Sprite>(saved::Sprite{SampleTexture(), {0, 0, 4, 2}, {{1, 0.5f, 0}, {2, 1, 0}}, "flag"})),
        Of(make_shared<saved::AudioClip>(saved::AudioClip{"a", 1, 2, 8, {1, 2}}),
           "05 01 61 " + Int(1) + Int(2) + Int(8) + Int(2) + k1 + k2),
        Of(NewComponent<GameObject>([](GameObject& transform) {
               transform.SetLocalPosition({1, 2, 3});
               transform.SetLocalRotation({0, 1, 0, 0});
               transform.SetLocalScale({3, 2, 1});
               transform.SetTag(Tag::From("a"));
           }),
           "04 " + k123 + k0 + k1 + k0 + k0 + k3 + k2 + k1 + "01 61"),
        Of(NewComponent<BoxCollider>([](BoxCollider& box) {
               // Only size.x is set; y and z are expected as 1, the size a new box starts with.
               box.center = {1, 2, 3}, box.size.x = 4, box.isTrigger = true;
           }),
           "03 " + k123 + k4 + k1 + k1 + "01"),
        Of(NewComponent<SphereCollider>([](SphereCollider& sphere) {
               sphere.center = {1, 2, 3}, sphere.radius = 4;
           }),
           "03 " + k123 + k4 + "00"),
        Of(NewComponent<CapsuleCollider>([](CapsuleCollider& capsule) {
               capsule.center = {1, 2, 3}, capsule.radius = 4, capsule.height = 2, capsule.direction = 2;
           }),
           "05 " + k123 + k4 + k2 + Int(2) + "00"),
        Of(NewComponent<MeshCollider>([](MeshCollider& mesh) { mesh.sharedMesh = SampleMesh(), mesh.convex = true; }),
           "04 " + MeshHex(false) + "01 00 00"),
        Of(NewComponent<PolygonCollider2D>([](PolygonCollider2D& polygon) {
               // Two paths, the second empty: the count 2, then 1 and the point, then 0 with
               // nothing after it.
               polygon.offset = {1, 2}, polygon.usedByEffector = true, polygon.paths = {{{3, 4}}, {}};
           }),
           "01 00 " + k1 + k2 + "01 " + Int(2) + Int(1) + k3 + k4 + Int(0)),
    };
}

std::string SampleEntry(const Sample& sample, const SaveSettings& settings) {
    SaveWriter writer(settings);
    // The element type is the declared one, not the value's own: the int 5 declared as std::any is
    // written as a std::any.
    writer.WriteEntry({.elements = {sample.value}}, {.element = SaveElementType::Of(sample.declaredType)}, "");
    return writer.GetBytes();
}

}  // namespace cinder
