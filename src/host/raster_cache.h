#pragma once

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <unordered_map>

#include "host/bitmap.h"
#include "platform/sprites/draw_list.h"

namespace cinder {

/// Keeps pictures rasterised at about the sizes they are shown, in steps of the square root of two.
template <class Texture>
class RasterCache {
public:
    /// `zoom` is real pixels per pixel of the list. Drops what has gone unused for a while, such as the last scene's
    /// pictures: every frame if room is short, else now and then.
    void BeginFrame(float newZoom) {
        if (newZoom != zoom) entries.clear(), pixelCount = 0;
        zoom = newZoom;
        ++frame;
        ready.clear();
        madeNow = 0;
        const bool roomShort = pixelCount > kPixelBudget || entries.size() > kEntryBudget;
        if (!roomShort && frame % kFramesKept != 0) return;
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

    /// Rasterises the drawings among `quads` that are not kept yet all at once, on several threads, so that the
    /// first frame of a scene waits for the slowest of them rather than for all in turn. Letters stay on this
    /// thread: their fonts are shared.
    void Foresee(const std::vector<Quad>& quads) {
        std::vector<std::pair<std::uint64_t, const Quad*>> wanted;
        for (const Quad& quad : quads) {
            const std::uint64_t key = KeyOf(quad);
            if (quad.picture->kind == Picture::Kind::Svg && !entries.contains(key) && !ready.contains(key) &&
                std::ranges::find(wanted, key, &std::pair<std::uint64_t, const Quad*>::first) == wanted.end())
                wanted.emplace_back(key, &quad);
        }
        if (wanted.size() < 2) return;
        std::vector<std::optional<Bitmap>> made(wanted.size());
        std::atomic<std::size_t> next = 0;
        const auto work = [&] {
            for (std::size_t i; (i = next++) < wanted.size();) made[i] = Draw(*wanted[i].second);
        };
        const std::size_t helpers = std::min<std::size_t>({wanted.size(), std::thread::hardware_concurrency(), 8}) - 1;
        std::vector<std::future<void>> running;
        for (std::size_t i = 0; i < helpers; ++i) running.push_back(std::async(std::launch::async, work));
        work();
        for (std::future<void>& helper : running) helper.get();  // Passes on what a helper threw.
        for (std::size_t i = 0; i < wanted.size(); ++i) ready.emplace(wanted[i].first, std::move(*made[i]));
    }

    /// The pixels rasterised since `BeginFrame`.
    std::size_t MadeThisFrame() const { return madeNow; }

    /// `upload` turns a new `Bitmap` into a texture.
    template <class Upload>
    const Texture& For(const Quad& quad, Upload upload) {
        const std::uint64_t key = KeyOf(quad);
        auto found = entries.find(key);
        if (found == entries.end()) {
            const auto foreseen = ready.find(key);
            Bitmap bitmap = foreseen != ready.end() ? std::move(foreseen->second) : Draw(quad);
            if (foreseen != ready.end()) ready.erase(foreseen);
            const std::size_t size = bitmap.pixels.size();
            pixelCount += size;
            madeNow += size;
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

    std::uint64_t KeyOf(const Quad& quad) const {
        return quad.picture->id + static_cast<std::uint64_t>(LevelOf(quad) * 2 + (quad.blend == Blend::AddSilhouette));
    }

    Bitmap Draw(const Quad& quad) const {
        return Rasterise(*quad.picture, zoom * std::exp2(static_cast<float>(LevelOf(quad)) / 2),
                         quad.blend == Blend::AddSilhouette);
    }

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
    std::unordered_map<std::uint64_t, Bitmap> ready;  ///< Rasterised ahead for this frame.
    std::size_t pixelCount = 0, madeNow = 0;
    std::int64_t frame = 0;
    float zoom = 0;
};

}  // namespace cinder
