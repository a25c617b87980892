#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sprites/picture.h"

namespace cinder {

/// Not premultiplied.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Pixel&) const = default;
};

struct Bitmap {
    Bitmap(int width, int height, Pixel fill = {})
        : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width, height;
    std::vector<Pixel> pixels;
};

/// The picture's box, at about `scale` pixels for each of its own. A silhouette is white wherever the picture is.
/// Throws if a font is not installed.
Bitmap Rasterise(const Picture& picture, float scale, bool silhouette);

/// Throws on failure.
void SavePng(const Bitmap& bitmap, const std::string& path);

}  // namespace cinder
