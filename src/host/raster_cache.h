#pragma once

#include <algorithm>
#include <unordered_map>

#include "host/bitmap.h"
#include "platform/sprites/draw_list.h"

namespace cinder {

/// Keeps pictures rasterised at about the sizes they are shown, in steps of the square root of two.
template <class Texture>
class RasterCache {
public:
    /// `zoom` is real pixels per pixel of the list. Drops what has gone unused, if room is short.
    void BeginFrame(float newZoom) {
        if (newZoom != zoom) entries.clear(), pixelCount = 0;
        zoom = newZoom;
        ++frame;
        if (pixelCount <= kPixelBudget && entries.size() <= kEntryBudget) return;
        std::erase_if(entries, [this](const auto& item) {
            const bool stale = frame - item.second.lastUsed > kFramesKept;
            if (stale) pixelCount -= item.second.pixelCount;
            return stale;
        });
    }

    void Drop(std::uint64_t picture) {
        std::erase_if(entries, [&](const auto& item) {
            if (item.second.picture == picture) pixelCount -= item.second.pixelCount;
            return item.second.picture == picture;
        });
    }

    /// `upload` turns a new `Bitmap` into a texture.
    template <class Upload>
    const Texture& For(const Quad& quad, Upload upload) {
        const int level = LevelOf(quad);
        const bool silhouette = quad.blend == Blend::AddSilhouette;
        const std::uint64_t key = quad.picture->id + static_cast<std::uint64_t>(level * 2 + silhouette);
        auto found = entries.find(key);
        if (found == entries.end()) {
            Bitmap bitmap = Rasterise(*quad.picture, zoom * std::exp2(static_cast<float>(level) / 2), silhouette);
            const std::size_t size = bitmap.pixels.size();
            pixelCount += size;
            found = entries.emplace(key, Entry{upload(std::move(bitmap)), size, frame, quad.picture->id}).first;
        }
        found->second.lastUsed = frame;
        return found->second.texture;
    }

private:
    static constexpr std::size_t kPixelBudget = 40'000'000, kEntryBudget = 4000;
    static constexpr std::int64_t kFramesKept = 300;
    static constexpr float kLongestSide = 4000, kLargestArea = 4'000'000;

    struct Entry {
        Texture texture;
        std::size_t pixelCount;
        std::int64_t lastUsed;
        std::uint64_t picture;
    };

    int LevelOf(const Quad& quad) const {
        constexpr float kLeastScale = 1.f / 16, kMostScale = 8, kTolerance = 0.25f;
        const float x = quad.toScreen.StretchX(), y = quad.toScreen.StretchY();
        // Filtering copes with shrinking by half, so a squashed picture is a compromise between its two axes.
        const float wanted = std::clamp(std::min(std::max(x, y), 2 * std::min(x, y)), kLeastScale, kMostScale);
        const Box& box = quad.picture->box;
        const float most = std::min(kLongestSide / std::max(box.width, box.height),
                                    std::sqrt(kLargestArea / (box.width * box.height))) /
                           zoom;
        return static_cast<int>(
            std::min(std::ceil(2 * std::log2(wanted) - kTolerance), std::floor(2 * std::log2(most))));
    }

    std::unordered_map<std::uint64_t, Entry> entries;
    std::size_t pixelCount = 0;
    std::int64_t frame = 0;
    float zoom = 0;
};

}  // namespace cinder
