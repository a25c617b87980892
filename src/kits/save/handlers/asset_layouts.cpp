/*
 * Lays out textures, meshes, materials, sprites, gradients and sounds as bytes and reads them
 * back. Encode and Decode mirror each other step by step, so a new order in one needs the same in
 * the other. Textures, materials and sounds store how many parts follow, and Decode stops where
 * that count ends. Meshes carry options that say which arrays come after them, and ForEachChannel
 * sets the order of those for both directions.
 */
#include <algorithm>
#include <utility>

#include "kits/save/handlers/object_layouts.h"
#include "kits/save/handlers/value_layouts.h"

namespace cinder::save_layout {

using saved::AudioClip, saved::Gradient, saved::Material, saved::Mesh, saved::Sprite, saved::Texture2D;

namespace {

/// One more than there are properties; stored files have it so.
constexpr uint8_t kTexturePropertyCount = 6;
// Section one is the main colour, two the textures, three the other colours and the floats. The
// shader stands before the count.
constexpr uint8_t kMaterialSectionCount = 3;
constexpr uint8_t kAudioPropertyCount = 5;

// Only these properties of a material are saved, in this order.
constexpr std::array<const char*, 27> kMaterialTextureProperties = {
    "back",  "front",  "left",       "right",     "up",
    "down",  "normal", "height",     "occlusion", "detail",
    "decal", "gloss",  "reflection", "light",     Material::kMainTexture,
    "mask",  "ramp",   "noise",      "outline",   "shadow",
    "ink",   "paper",  "distortion", "overlay",   "palette",
    "fade",  "glow"};
// The file holds a presence flag for each of these but no name, so inserting or reordering one
// would put saved values on the wrong property.
constexpr std::array kMaterialColorProperties = {"specular", "emission", "rim", "glow"};
constexpr std::array kMaterialFloatProperties = {"shininess", "cutoff"};

template <class T>
void PutIfPresent(SaveWriter& out, const std::map<std::string, T>& properties, const char* name) {
    const auto found = properties.find(name);
    out.WriteBool(found != properties.end());
    if (found != properties.end()) Put(out, found->second);
}

template <class T>
void TakeIfPresent(SaveReader& in, std::map<std::string, T>& properties, const char* name) {
    // A false flag leaves what the target already had under this name; a true one creates the
    // entry if needed.
    if (in.ReadBool()) Take(in, properties[name]);
}

/// The channels that follow the triangles, in stored order, as far as the options ask for them.
void ForEachChannel(const SaveSettings& options, auto& mesh, auto visit) {
    if (options.saveSkinning) {
        visit(mesh.bindposes);
        visit(mesh.boneWeights);
    }
    if (options.saveNormals) visit(mesh.normals);
    if (options.saveUv) visit(mesh.uv);
    if (options.saveUv2) visit(mesh.uv2);
    if (options.saveTangents) visit(mesh.tangents);
    if (options.saveColors) visit(mesh.colors32);
}

// The vertices must be read first, since their number bounds the indices. With 4 vertices, 0
// through 3 pass, while 4 and -1 raise.
std::vector<int32_t> TakeTriangles(SaveReader& in, size_t vertexCount) {
    auto indices = in.Read<std::vector<int32_t>>();
    // A damaged index past the vertices would crash the normals' recomputation and whatever draws the mesh.
    if (std::ranges::any_of(indices, [&](int32_t i) { return i < 0 || std::cmp_greater_equal(i, vertexCount); }))
        throw SaveInvalidDataException("A saved triangle names a vertex that the mesh lacks");
    return indices;
}

}  // namespace

void Encode(SaveWriter& out, const Texture2D& texture) {
    out.WriteByte(kTexturePropertyCount);
    const std::string png = texture.EncodeToPng();
    out.WriteCount(png.size());
    out.WriteBytes(png);
    PutAll(out, texture.filterMode, texture.anisoLevel, texture.wrapMode, texture.mipMapBias);
}

void Decode(SaveReader& in, Texture2D& texture) {
    const int count = in.ReadByte();
    // The image is the first property, hence count - 1 below. A stored 3 restores the image,
    // filterMode and anisoLevel and leaves the other two alone; the 6 that Encode writes asks for
    // one more than exists, which TakeFirst ignores.
    if (count > 0) texture.LoadImage(in.ReadBytes(in.ReadCount()));
    TakeFirst(in, count - 1, texture.filterMode, texture.anisoLevel, texture.wrapMode, texture.mipMapBias);
}

void Encode(SaveWriter& out, const Mesh& mesh) {
    std::vector<int32_t> triangles;
    // Joins the sub-meshes, so {0,1,2} and {2,1,3} become {0,1,2,2,1,3}. A file without separate
    // sub-meshes still holds every triangle this way.
    for (const auto& subMesh : mesh.subMeshes) triangles.insert(triangles.end(), subMesh.begin(), subMesh.end());
    out.WriteBytes(out.settings.MeshOptionBytes());
    PutAll(out, mesh.vertices, triangles);
    if (out.settings.saveSubmeshes) {
        out.WriteCount(mesh.subMeshes.size());
        for (const auto& subMesh : mesh.subMeshes) Put(out, subMesh);
    }
    ForEachChannel(out.settings, mesh, [&](const auto& channel) { Put(out, channel); });
}

void Decode(SaveReader& in, Mesh& mesh) {
    // The file's own options replace the reader's, so the checks below follow what was written.
    in.settings.SetMeshOptions(in.ReadBytes(in.ReadByte()));
    Take(in, mesh.vertices);
    // The joined list has to be read in either case to get past it. It stands as the single
    // sub-mesh unless separate ones follow and replace it.
    mesh.subMeshes = {TakeTriangles(in, mesh.vertices.size())};
    if (in.settings.saveSubmeshes) {
        mesh.subMeshes.clear();
        for (int left = in.ReadCount(); left > 0; --left)
            mesh.subMeshes.push_back(TakeTriangles(in, mesh.vertices.size()));
    }
    ForEachChannel(in.settings, mesh, [&](auto& channel) { Take(in, channel); });
    if (!in.settings.saveNormals) mesh.RecalculateNormals();
}

void Encode(SaveWriter& out, const Material& material) {
    PutAll(out, material.shader, kMaterialSectionCount);
    PutIfPresent(out, material.colors, Material::kMainColor);

    std::vector<std::string> kept;
    for (const char* name : kMaterialTextureProperties) {
        const auto slot = material.textures.find(name);
        // Decode reads each entry as a Texture2D, so other kinds are skipped. The cast also gives
        // null for an empty slot.
        if (slot != material.textures.end() && dynamic_cast<Texture2D*>(slot->second.texture.get()))
            kept.push_back(name);
    }
    out.WriteCount(kept.size());
    for (const std::string& name : kept) {
        const Material::TextureSlot& slot = material.textures.at(name);
        PutAll(out, name, slot.texture, slot.offset, slot.scale);
    }

    for (const char* name : kMaterialColorProperties) PutIfPresent(out, material.colors, name);
    for (const char* name : kMaterialFloatProperties) PutIfPresent(out, material.floats, name);
}

void Decode(SaveReader& in, Material& material) {
    Take(in, material.shader);
    const int sections = in.ReadByte();
    if (sections < 1) return;
    TakeIfPresent(in, material.colors, Material::kMainColor);

    if (sections < 2) return;
    for (int left = in.ReadCount(); left > 0; --left) {
        // Entries carry their names, so their order does not matter here, and a slot that the
        // material lacks is created.
        Material::TextureSlot& slot = material.textures[in.ReadString()];
        slot.texture = in.Read<std::shared_ptr<Texture2D>>();
        TakeAll(in, slot.offset, slot.scale);
    }

    if (sections < 3) return;
    for (const char* name : kMaterialColorProperties) TakeIfPresent(in, material.colors, name);
    for (const char* name : kMaterialFloatProperties) TakeIfPresent(in, material.floats, name);
}

// Bounds are stored as a pivot and a scale. A rect 100 wide with size.x 2 and center.x 0.5 gives
// 50 pixels per unit and pivot.x 0.5 - 0.5 / 2 = 0.25; Decode gets back 100 / 50 = 2 and (0.5 -
// 0.25) * 2 = 0.5. Depth is not stored and returns as 0.
void Encode(SaveWriter& out, const Sprite& sprite) {
    const Vector3 center = sprite.bounds.center;
    const Vector3 size = sprite.bounds.size;
    const Vector2 pivot{0.5f - center.x / size.x, 0.5f - center.y / size.y};
    const float pixelsPerUnit = sprite.rect.width / size.x;
    PutAll(out, sprite.texture, sprite.rect, pivot, pixelsPerUnit, sprite.name);
}

void Decode(SaveReader& in, Sprite& sprite) {
    Vector2 pivot;
    float pixelsPerUnit = 0;
    TakeAll(in, sprite.texture, sprite.rect, pivot, pixelsPerUnit, sprite.name);
    // The negated test refuses NaN as well as zero and negative scales, before anything is divided
    // by it.
    if (!(pixelsPerUnit > 0)) throw SaveInvalidDataException("A saved sprite has no size");
    const Vector3 size{sprite.rect.width / pixelsPerUnit, sprite.rect.height / pixelsPerUnit, 0};
    sprite.bounds.center = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    sprite.bounds.size = size;
}

void Encode(SaveWriter& out, const Gradient& gradient) { PutAll(out, gradient.colorKeys, gradient.alphaKeys); }
void Decode(SaveReader& in, Gradient& gradient) { TakeAll(in, gradient.colorKeys, gradient.alphaKeys); }

void Encode(SaveWriter& out, const AudioClip& clip) {
    std::vector<float> data = clip.data;
    // Pads with silence or cuts a copy, so the clip itself stays as it is: 4 samples in 2 channels
    // store 8 values. The product is taken in 64 bits so that it cannot overflow an int.
    data.resize(int64_t{clip.samples} * clip.channels);
    PutCounted(out, clip.name, clip.samples, clip.channels, clip.frequency, data);
}

std::shared_ptr<AudioClip> DecodeAudioClip(SaveReader& in) {
    auto clip = std::make_shared<AudioClip>();
    const int count = in.ReadByte();
    TakeFirst(in, count, clip->name, clip->samples, clip->channels, clip->frequency, clip->data);
    if (count < kAudioPropertyCount) return nullptr;
    const int64_t announced = int64_t{clip->samples} * clip->channels;
    // A crash: a damaged count could otherwise ask for more silence than memory holds.
    constexpr int64_t kMostSilentSamples = 1 << 22;
    // The signs are tested one by one because -2 * -4 would pass as 8. The limit is on the
    // padding, not the length: a clip that holds all its announced samples passes at any size,
    // while one that lacks more than 4194304 raises.
    if (clip->samples < 0 || clip->channels < 0 || announced - std::ssize(clip->data) > kMostSilentSamples)
        throw SaveInvalidDataException("A saved sound does not hold the samples that it announces");
    // The samples fill the clip from its start: a short run leaves silence after it, a long one is cut.
    clip->data.resize(announced);
    return clip;
}

}  // namespace cinder::save_layout
