#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "host/raster_pool.h"
#include "platform/sprites/draw_list.h"

namespace cinder {

/// Keeps pictures rasterised at about the sizes they are shown, in steps of the square root of two.
template <class Texture>
class RasterCache {
public:
    /// `zoom` is real pixels per pixel of the list. Drops what has gone unused for a while, such as the last scene's
    /// pictures: every frame if room is short, else now and then. A picture shown at another size since, such as a
    /// ring that grew, lets go of its old sizes sooner. Says whether it dropped any.
    bool BeginFrame(float newZoom) {
        if (newZoom != zoom) entries.clear(), sizesKept.clear(), foreseen.clear(), faintUntil.clear(), pixelCount = 0;
        zoom = newZoom;
        ++frame;
        madeNow = 0;
        std::erase_if(foreseen, [this](const auto& item) { return frame > item.second.until; });
        std::erase_if(faintUntil, [this](const auto& item) { return frame > item.second.until; });
        lastSizes = std::exchange(sizes, {});
        const bool roomShort = pixelCount > kPixelBudget || entries.size() > kEntryBudget;
        if (!roomShort && frame % kFramesBetweenChecks != 0) return false;
        std::unordered_map<std::uint64_t, std::int64_t> lastShown;
        for (const auto& [key, entry] : entries)
            lastShown[entry.sizes] = std::max(lastShown[entry.sizes], entry.lastUsed);
        return Forget([&](const Entry& entry) {
                   const std::int64_t unused = frame - entry.lastUsed;
                   return unused > kFramesKept ||
                          (unused > kReplacedFramesKept && lastShown[entry.sizes] > entry.lastUsed);
               }) > 0;
    }

    void Drop(std::uint64_t picture) {
        Forget([&](const Entry& entry) { return entry.picture == picture; });
        std::erase_if(foreseen, [&](const auto& item) { return item.second.picture == picture; });
        // Art loaded again keeps its ids, and its clear pictures must then be made ahead again.
        std::erase_if(faintUntil, [&](const auto& item) { return item.second.picture == picture; });
    }

    /// Starts rasterising the pictures of the list and its overlays that are not kept yet, on several threads, so
    /// that the first frame of a scene waits for the slowest of them rather than for all in turn. In the background,
    /// a picture that is growing or shrinking also gets the sizes it is about to reach, and a clear one the size it
    /// would be shown at, so that no later frame waits for them.
    void Foresee(const DrawList& list) {
        if (!pool) pool = std::make_shared<RasterPool>();
        ForeseeNow(list);
        // Only a picture shown once, growing or shrinking steadily: where several show, or one wavers, the next size
        // is a guess that is mostly wrong.
        for (auto& [picture, shown] : sizes) {
            const auto last = lastSizes.find(picture);
            if (shown.count != 1 || last == lastSizes.end() || last->second.count != 1) continue;
            shown.speed = shown.level - last->second.level;
            if (shown.speed * last->second.speed <= 0) continue;
            const float reached =
                std::clamp(shown.level + shown.speed * kFramesAhead, RawLevel(kLeastScale), RawLevel(kMostScale));
            const int now = LevelAt(*shown.quad, shown.level), then = LevelAt(*shown.quad, reached),
                      step = then > now ? 1 : -1;
            for (int level = now + step; level != then + step && std::abs(level - now) <= kLevelsAhead; level += step)
                Ask(*shown.quad, level, false, kFramesForeseen);
        }
    }

    /// The pictures rasterised, or being rasterised, and not shown yet.
    std::size_t AheadCount() const { return foreseen.size(); }

    /// The pixels rasterised since `BeginFrame`.
    std::size_t MadeThisFrame() const { return madeNow; }

    /// `upload` turns a new `Bitmap` into a texture. Its second argument says whether the picture is kept at another
    /// size already, and so likely to be let go of soon.
    template <class Upload>
    const Texture& For(const Quad& quad, Upload upload) {
        const std::uint64_t key = KeyOf(quad), sizes = SizesOf(quad);
        auto found = entries.find(key);
        if (found == entries.end()) {
            const auto ahead = foreseen.find(key);
            Bitmap bitmap = ahead != foreseen.end() ? pool->Finish(ahead->second.job) : Draw(quad);
            if (ahead != foreseen.end()) foreseen.erase(ahead);
            const std::size_t size = bitmap.pixels.size();
            pixelCount += size;
            madeNow += size;
            const bool passing = sizesKept[sizes]++ > 0;
            found =
                entries.emplace(key, Entry{upload(std::move(bitmap), passing), size, frame, quad.picture->id, sizes})
                    .first;
        }
        found->second.lastUsed = frame;
        return found->second.texture;
    }

private:
    static constexpr std::size_t kPixelBudget = 40'000'000, kEntryBudget = 4000;
    static constexpr std::int64_t kFramesKept = 300, kReplacedFramesKept = 60, kFramesBetweenChecks = 30;
    static constexpr float kLongestSide = 4000, kLargestArea = 4'000'000;
    static constexpr float kLeastScale = 1.f / 16, kMostScale = 8, kTolerance = 0.25f;
    // Far enough ahead for a large drawing to be ready in time; no further, as an effect that eases to a stop would
    // waste the work.
    static constexpr float kFramesAhead = 3;
    static constexpr int kLevelsAhead = 2;
    static constexpr std::int64_t kFramesForeseen = 30;  ///< Then what was rasterised ahead and not shown goes.

    struct Foreseen {
        RasterPool::Handle job;
        std::int64_t until;
        std::uint64_t picture;
    };
    struct Faint {
        std::int64_t until;
        std::uint64_t picture;
    };
    /// How one picture is shown this frame.
    struct Sizes {
        int count;
        float level, speed;  ///< Unrounded, and by how much it changed since the last frame.
        const Quad* quad;
    };

    struct Entry {
        Texture texture;
        std::size_t pixelCount;
        std::int64_t lastUsed;
        std::uint64_t picture;
        std::uint64_t sizes;  ///< Equal for the sizes of one picture.
    };

    static std::uint64_t KeyOf(const Quad& quad, int level) {
        return quad.picture->id + static_cast<std::uint64_t>(level * 2 + (quad.blend == Blend::AddSilhouette));
    }
    std::uint64_t KeyOf(const Quad& quad) const { return KeyOf(quad, LevelOf(quad)); }

    float ScaleOf(int level) const { return zoom * std::exp2(static_cast<float>(level) / 2); }
    static std::uint64_t SizesOf(const Quad& quad) { return quad.picture->id + (quad.blend == Blend::AddSilhouette); }

    template <class Which>
    std::size_t Forget(Which which) {
        return std::erase_if(entries, [&](const auto& item) {
            const Entry& entry = item.second;
            if (!which(entry)) return false;
            pixelCount -= entry.pixelCount;
            if (--sizesKept[entry.sizes] == 0) sizesKept.erase(entry.sizes);
            return true;
        });
    }

    Bitmap Draw(const Quad& quad) const {
        return Rasterise(*quad.picture, ScaleOf(LevelOf(quad)), quad.blend == Blend::AddSilhouette);
    }

    static float RawLevel(float scale) { return 2 * std::log2(scale) - kTolerance; }

    /// Before rounding, and before the limit on a picture's size.
    static float RawLevel(const Quad& quad) {
        const float x = quad.toScreen.StretchX(), y = quad.toScreen.StretchY();
        // Filtering copes with shrinking by half, so a squashed picture is a compromise between its two axes.
        return RawLevel(std::clamp(std::min(std::max(x, y), 2 * std::min(x, y)), kLeastScale, kMostScale));
    }

    int LevelAt(const Quad& quad, float real) const {
        const Box& box = quad.picture->box;
        const float most = std::min(kLongestSide / std::max(box.width, box.height),
                                    std::sqrt(kLargestArea / (box.width * box.height))) /
                           zoom;
        return static_cast<int>(std::min(std::ceil(real), std::floor(2 * std::log2(most))));
    }
    int LevelOf(const Quad& quad) const { return LevelAt(quad, RawLevel(quad)); }

    void ForeseeNow(const DrawList& list) {
        for (const Quad& quad : list.quads) {
            const float level = RawLevel(quad);
            ++sizes.try_emplace(SizesOf(quad), Sizes{0, level, 0, &quad}).first->second.count;
            Ask(quad, LevelAt(quad, level), true, 0);
        }
        // Once, and kept as long as a texture would be: what stays clear would be rasterised over and over.
        for (const Quad& quad : list.faint)
            if (faintUntil.try_emplace(SizesOf(quad), Faint{frame + kFramesKept, quad.picture->id}).second)
                Ask(quad, LevelOf(quad), false, kFramesKept);
        for (const DrawList& overlay : list.overlays) ForeseeNow(overlay);
    }

    /// Unless shown, the picture is kept for `frames` more.
    void Ask(const Quad& quad, int level, bool awaited, std::int64_t frames) {
        const std::uint64_t key = KeyOf(quad, level);
        if (entries.contains(key) || foreseen.contains(key)) return;
        foreseen.emplace(
            key, Foreseen{pool->Start(*quad.picture, ScaleOf(level), quad.blend == Blend::AddSilhouette, awaited),
                          frame + frames, quad.picture->id});
    }

    std::unordered_map<std::uint64_t, Entry> entries;
    std::unordered_map<std::uint64_t, int> sizesKept;  ///< By `Entry::sizes`.
    std::unordered_map<std::uint64_t, Foreseen> foreseen;
    std::unordered_map<std::uint64_t, Sizes> sizes, lastSizes;  ///< By `SizesOf`, for this frame and the last.
    std::unordered_map<std::uint64_t, Faint> faintUntil;        ///< Clear pictures rasterised ahead, by `SizesOf`.
    std::size_t pixelCount = 0, madeNow = 0;
    std::int64_t frame = 0;
    float zoom = 0;
    std::shared_ptr<RasterPool> pool;  ///< Shared by copies, which are made before any drawing.
};

}  // namespace cinder
