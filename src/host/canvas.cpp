/*
 * Draws lists of quads in software onto an opaque bitmap, doing the filtering and blending itself.
 * Draw gets each quad's bitmap from the cache, and Paint walks the screen pixels near the quad,
 * mapping each back into the picture to sample it. Overlays are drawn by the same Draw as whole
 * bitmaps, then mixed in by their opacity. For a screenshot, the list is enlarged before any
 * drawing.
 */
#include "host/canvas.h"

#include "platform/services/screenshots.h"

namespace cinder {
namespace {

// Adding a half before the cut rounds to the nearest. The cap is needed where added light goes
// past 255.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(Min(value + 0.5f, 255.f)); }

/// Bilinear and premultiplied, with channels from 0 to 255.
Color Sample(const Bitmap& bitmap, Vector2 at) {
    // Pixel centres lie at halves: 3.0 becomes 2.5, an even mix of columns 2 and 3. The clamp
    // repeats the edge pixels outward.
    const float x = Clamp(at.x - 0.5f, 0.f, static_cast<float>(bitmap.width - 1));
    const float y = Clamp(at.y - 0.5f, 0.f, static_cast<float>(bitmap.height - 1));
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    const float across = x - static_cast<float>(left), down = y - static_cast<float>(top);
    Color sum = kClear;
    const auto add = [&](int column, int row, float weight) {
        // Besides saving work, this keeps reads inside the bitmap: on the last column `across` is
        // 0, and the column after it does not exist.
        if (weight == 0) return;
        const Pixel pixel = bitmap.At(column, row);
        const float k = weight * pixel.a * (1.f / 255);
        sum = {sum.r + pixel.r * k, sum.g + pixel.g * k, sum.b + pixel.b * k, sum.a + k * 255};
    };
    add(left, top, (1 - across) * (1 - down));
    add(left + 1, top, across * (1 - down));
    add(left, top + 1, (1 - across) * down);
    add(left + 1, top + 1, across * down);
    return sum;
}

void Paint(const Quad& quad, const Bitmap& texture, Bitmap& target) {
    // Keeps a pixel centre from falling exactly on the edge between two tiles, where rounding could drop it from both.
    constexpr float kCentre = 0.5037f;
    const Box &part = quad.part, &box = quad.picture->box;
    // `low` starts at the far corner and is pulled back by each corner of the quad, while `high`
    // is pushed out. Both stay within the target, so a quad wholly off one side leaves an empty
    // range.
    Vector2 low{static_cast<float>(target.width), static_cast<float>(target.height)}, high;
    const Vector2 limit = low;
    for (const Vector2 corner : Corners(part)) {
        const Vector2 point = quad.toScreen(corner);
        low = {Clamp(point.x, 0.f, low.x), Clamp(point.y, 0.f, low.y)};
        high = {Clamp(point.x, high.x, limit.x), Clamp(point.y, high.y, limit.y)};
    }
    const Affine toPicture = quad.toScreen.Inverse();
    const Affine toTexture =
        Affine::Scale(static_cast<float>(texture.width) / box.width, static_cast<float>(texture.height) / box.height) *
        Affine::Move(-box.left, -box.top);
    // Samples are premultiplied, so the colour channels take the quad's alpha too, and alpha is
    // brought from 255 down to 1. Any blend but Normal gets an alpha of 0, so `kept` is 1 and the
    // source is added to what lies beneath.
    const Color tint =
        quad.color * Color{quad.color.a, quad.color.a, quad.color.a, quad.blend == Blend::Normal ? 1.f / 255 : 0};
    for (int y = static_cast<int>(low.y); static_cast<float>(y) < high.y; ++y) {
        for (int x = static_cast<int>(low.x); static_cast<float>(x) < high.x; ++x) {
            const Vector2 point = toPicture({static_cast<float>(x) + kCentre, static_cast<float>(y) + kCentre});
            // The range is upright, so for a turned quad it also covers pixels outside the part.
            if (!part.Contains(point)) continue;
            const Color source = Sample(texture, toTexture(point)) * tint;
            Pixel& pixel = target.At(x, y);
            const float kept = 1 - source.a;
            pixel = {Byte(source.r + pixel.r * kept), Byte(source.g + pixel.g * kept), Byte(source.b + pixel.b * kept),
                     255};
        }
    }
}

// Walks both bitmaps in step, so `source` must have the size of `target`.
void Mix(const Bitmap& source, float opacity, Bitmap& target) {
    const auto mix = [opacity](float under, float over) { return Byte(Lerp(under, over, opacity)); };
    for (const Pixel* over = source.pixels.data(); Pixel & pixel : target.pixels) {
        pixel = {mix(pixel.r, over->r), mix(pixel.g, over->g), mix(pixel.b, over->b), 255};
        ++over;
    }
}

// The scaling applies after each quad's own transform. Overlays grow as well, or their bitmaps
// would no longer match the target in Mix.
void Enlarge(DrawList& list, float scale) {
    list.size = list.size * scale;
    for (Quad& quad : list.quads) quad.toScreen = Affine::Scale(scale, scale) * quad.toScreen;
    for (DrawList& overlay : list.overlays) Enlarge(overlay, scale);
}

}  // namespace

Bitmap Canvas::Draw(const DrawList& list) {
    const Color sky = list.background;
    Bitmap target(static_cast<int>(list.size.x), static_cast<int>(list.size.y),
                  {Byte(sky.r * 255), Byte(sky.g * 255), Byte(sky.b * 255), 255});
    cache.BeginFrame(1);
    for (const Quad& quad : list.quads)
        Paint(quad, cache.For(quad, [](Bitmap bitmap, bool) { return bitmap; }), target);
    // Overlays come after every quad of this list, and each mixes over the ones before it.
    for (const DrawList& overlay : list.overlays) Mix(Draw(overlay), overlay.opacity, target);
    return target;
}

Bitmap Canvas::Screenshot(int scale) {
    DrawList list;
    BuildDrawList(list);
    Enlarge(list, static_cast<float>(scale));
    return Draw(list);
}

void EnableScreenshots() {
    // The canvas lives inside the function object, so its cache lasts from one screenshot to the
    // next.
    Shared<Screenshots>().write = [canvas = Canvas()](const std::string& path, int scale) mutable {
        SavePng(canvas.Screenshot(scale), path);
    };
}

}  // namespace cinder
