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
    /// pictures: every frame if room is short, else now and then. A picture shown at another size since, such as a
    /// ring that grew, lets go of its old sizes sooner.
    void BeginFrame(float newZoom) {
        if (newZoom != zoom) entries.clear(), sizesKept.clear(), pixelCount = 0;
        zoom = newZoom;
        ++frame;
        ready.clear();
        madeNow = 0;
        const bool roomShort = pixelCount > kPixelBudget || entries.size() > kEntryBudget;
        if (!roomShort && frame % kFramesBetweenChecks != 0) return;
        std::unordered_map<std::uint64_t, std::int64_t> lastShown;
        for (const auto& [key, entry] : entries)
            lastShown[entry.sizes] = std::max(lastShown[entry.sizes], entry.lastUsed);
        Forget([&](const Entry& entry) {
            const std::int64_t unused = frame - entry.lastUsed;
            return unused > kFramesKept || (unused > kReplacedFramesKept && lastShown[entry.sizes] > entry.lastUsed);
        });
    }

    void Drop(std::uint64_t picture) {
        Forget([&](const Entry& entry) { return entry.picture == picture; });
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

    /// `upload` turns a new `Bitmap` into a texture. Its second argument says whether the picture is kept at another
    /// size already, and so likely to be let go of soon.
    template <class Upload>
    const Texture& For(const Quad& quad, Upload upload) {
        const std::uint64_t key = KeyOf(quad), sizes = SizesOf(quad);
        auto found = entries.find(key);
        if (found == entries.end()) {
            const auto foreseen = ready.find(key);
            Bitmap bitmap = foreseen != ready.end() ? std::move(foreseen->second) : Draw(quad);
            if (foreseen != ready.end()) ready.erase(foreseen);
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

    struct Entry {
        Texture texture;
        std::size_t pixelCount;
        std::int64_t lastUsed;
        std::uint64_t picture;
        std::uint64_t sizes;  ///< Equal for the sizes of one picture.
    };

    std::uint64_t KeyOf(const Quad& quad) const {
        return quad.picture->id + static_cast<std::uint64_t>(LevelOf(quad) * 2 + (quad.blend == Blend::AddSilhouette));
    }
    static std::uint64_t SizesOf(const Quad& quad) { return quad.picture->id + (quad.blend == Blend::AddSilhouette); }

    template <class Which>
    void Forget(Which which) {
        std::erase_if(entries, [&](const auto& item) {
            const Entry& entry = item.second;
            if (!which(entry)) return false;
            pixelCount -= entry.pixelCount;
            if (--sizesKept[entry.sizes] == 0) sizesKept.erase(entry.sizes);
            return true;
        });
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
    std::unordered_map<std::uint64_t, Bitmap> ready;   ///< Rasterised ahead for this frame.
    std::unordered_map<std::uint64_t, int> sizesKept;  ///< By `Entry::sizes`.
    std::size_t pixelCount = 0, madeNow = 0;
    std::int64_t frame = 0;
    float zoom = 0;
};

}  // namespace cinder
