#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/maths.h"

/// Data that the save format has a layout for, but the engine has no use for.
namespace cinder::saved {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

struct Bounds {
    Vector3 center, size;
};

struct Matrix4x4 {
    std::array<Vector4, 4> columns;
};

struct BoneWeight {
    std::array<int32_t, 4> boneIndices{};
    std::array<float, 4> weights{};
};

struct GradientAlphaKey {
    float alpha = 0, time = 0;
};

struct GradientColorKey {
    Color color;
    float time = 0;
};

/// A 96-bit integer, and in `flags` its power of ten (bits 16 to 23) and sign (bit 31).
struct Decimal {
    uint32_t low = 0, middle = 0, high = 0, flags = 0;
};

struct DateTime {
    static constexpr int64_t kLastTick = 3'155'378'975'999'999'999;  ///< The end of the year 9999.
    int64_t ticks = 0;                                               ///< 100 ns each, from the start of year 1.
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

/// Any texture. Only a Texture2D has pixels to save.
struct Texture {
    virtual ~Texture() = default;

    int32_t filterMode = 1;
    int32_t anisoLevel = 1;
    int32_t wrapMode = 0;
    float mipMapBias = 0;
};

struct Texture2D final : Texture {
    /// One blank pixel if the bytes are no image.
    static std::shared_ptr<Texture2D> FromImage(std::string_view bytes);
    /// Takes the size and pixels of a PNG or JPEG image. False, and no change, for anything else.
    bool LoadImage(std::string_view bytes);
    std::string EncodeToPng() const;

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  ///< Row by row from the top.
};

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Bounds bounds;  ///< In world units, around the pivot.
    std::string name;
};

struct Mesh {
    void RecalculateNormals();

    std::vector<Vector3> vertices;
    std::vector<std::vector<int32_t>> subMeshes;  ///< Three vertex indices per triangle.
    std::vector<Matrix4x4> bindposes;
    std::vector<BoneWeight> boneWeights;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors32;
};

/// A shader's name and the values of its properties.
struct Material {
    static constexpr const char* kMainColor = "tint";
    static constexpr const char* kMainTexture = "main";

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };

    std::string shader = "flat";
    std::map<std::string, Color> colors;
    std::map<std::string, TextureSlot> textures;
    std::map<std::string, float> floats;
};

struct AudioClip {
    /// Logs and yields null if the bytes are no WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& name);

    std::string name;
    int32_t samples = 0;  ///< Per channel.
    int32_t channels = 0;
    int32_t frequency = 0;
    std::vector<float> data;  ///< Channels interleaved.
};

}  // namespace cinder::saved
