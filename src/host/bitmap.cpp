/*
 * Turns vector drawings and lines of text into packed RGBA bitmaps, and writes bitmaps out as PNG.
 * Both kinds of picture pass through an SDL surface that is copied into a Bitmap and freed. A
 * drawing is wrapped in an SVG document of the wanted size, while text is stamped in layers onto
 * one bitmap. The text path changes the size and outline of fonts that all calls share, so it runs
 * under a lock; drawings take none.
 */
#include "host/bitmap.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <array>
#include <cstring>
#include <mutex>

#include "host/sdl.h"
#include "platform/sprites/text_layout.h"

namespace cinder {
namespace {

// Clear, yet already dark: the outline's stamp raises only alpha, so this colour is what shows
// wherever no white letter covers it.
constexpr Pixel kInk{27, 20, 40, 0};
// In the pixels of a line.
constexpr float kBaseline = 78, kOutlineWidth = 8, kDisplayWeight = 1.8f;

// Rounds to the nearest whole number but never below 1, so 2.6 gives 3 and 0.2 gives 1.
int Whole(float size) { return Max(1, static_cast<int>(std::lround(size))); }

// Takes over `made`, whose temporary owner lives until the conversion has ended. RGBA32 puts the
// bytes in the order r, g, b, a on any machine, which is the order of Pixel's fields.
Bitmap FromSurface(SDL_Surface* made, std::string_view doing) {
    const auto surface = Own(SDL_ConvertSurfaceFormat(Own(made, doing).get(), SDL_PIXELFORMAT_RGBA32, 0), doing);
    Bitmap bitmap(surface->w, surface->h);
    // Copied row by row, as a surface may pad its rows: `pitch` can be more than four bytes for
    // each pixel.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(static_cast<void*>(&bitmap.At(0, y)), static_cast<char*>(surface->pixels) + y * surface->pitch,
                    bitmap.width * sizeof(Pixel));
    return bitmap;
}

Bitmap RasteriseSvg(const Picture& picture, float scale) {
    const Box& box = picture.box;
    const int width = Whole(box.width * scale), height = Whole(box.height * scale);
    // The scale is worked out again from the rounded size, so that the box fills the bitmap
    // exactly: at scale 1, a box 10.4 wide gets 10 pixels and a factor of about 0.96. The move
    // applies first and brings the box's corner to the origin.
    const std::string document = fmt::format(
        R"svg(<svg width="{}" height="{}"><g transform="scale({:f} {:f}) translate({:f} {:f})">{}</g></svg>)svg", width,
        height, static_cast<float>(width) / box.width, static_cast<float>(height) / box.height, -box.left, -box.top,
        picture.source);
    // The stream reads `document` in place, so the string has to outlive the loading.
    SDL_RWops* stream = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, 0, 0);
    SDL_RWclose(stream);
    return FromSurface(surface, "rasterise a drawing");
}

class Typefaces {
public:
    Typefaces() { TTF_Init(); }
    // The faces must be closed while the library is still running, so TTF_Quit comes last.
    ~Typefaces() {
        for (TTF_Font* face : faces) TTF_CloseFont(face);
        TTF_Quit();
    }

    /// The font's own face, unless that lacks one of the characters.
    TTF_Font* For(const Picture& line) {
        // The font's value is used as an index, so kFiles must keep the order of the Font values.
        TTF_Font* face = Open(static_cast<std::size_t>(line.font));
        // A single missing character moves the whole line to the last file, so that one line never
        // mixes faces.
        for (std::string_view rest = line.source; !rest.empty();)
            if (!TTF_GlyphIsProvided32(face, TakeCharacter(rest))) return Open(kFiles.size() - 1);
        return face;
    }

private:
    static constexpr std::array kFiles{"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

    TTF_Font* Open(std::size_t index) {
        // Size 1 is only a start, as RasteriseText sets the real one before it measures.
        if (!faces[index]) faces[index] = TTF_OpenFont(kFiles[index], 1);
        if (!faces[index]) throw Error(Concat("cannot open the font ", kFiles[index]));
        TTF_SetFontHinting(faces[index], TTF_HINTING_NONE);
        return faces[index];
    }

    std::array<TTF_Font*, kFiles.size()> faces{};
};

// Averages blocks of two by two pixels; an odd last row or column is dropped, so a width of 5
// gives 2.
Bitmap Halved(const Bitmap& large) {
    Bitmap small(large.width / 2, large.height / 2);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            const Pixel *top = &large.At(2 * x, 2 * y), *bottom = top + large.width;
            const auto mean = [&](std::uint8_t Pixel::*c) {
                return static_cast<std::uint8_t>((top[0].*c + top[1].*c + bottom[0].*c + bottom[1].*c) / 4);
            };
            small.At(x, y) = {mean(&Pixel::r), mean(&Pixel::g), mean(&Pixel::b), mean(&Pixel::a)};
        }
    }
    return small;
}

/// White letters, so that a quad's colour tints them and leaves the dark outline dark.
Bitmap RasteriseText(const Picture& line, float scale) {
    // Outlines come in whole pixels, which is too coarse for small letters.
    constexpr float kSmallestScale = 0.5f;
    // Doubles until the scale is large enough, then halves on the way back: 0.2 is drawn at 0.8
    // and halved twice.
    if (scale < kSmallestScale) return Halved(RasteriseText(line, scale * 2));

    static Typefaces typefaces;
    TTF_Font* face = typefaces.For(line);
    // A face keeps its outline from call to call, and the width must be that of the plain letters.
    TTF_SetFontOutline(face, 0);
    TTF_SetFontSize(face, Whole(kEmPerLine * kLineHeight * scale));
    int textWidth = 0;
    TTF_SizeUTF8(face, line.source.c_str(), &textWidth, nullptr);
    const int margin = Whole(kLineMargin * scale), top = margin + Whole(kBaseline * scale) - TTF_FontAscent(face);

    const bool outlined = line.kind == Picture::Kind::OutlinedText;
    Bitmap bitmap(textWidth + 2 * margin, Whole(line.box.height * scale), outlined ? kInk : Pixel{255, 255, 255, 0});
    const auto stamp = [&](int stroke, bool white) {
        TTF_SetFontOutline(face, stroke);
        const Bitmap letters =
            FromSurface(TTF_RenderUTF8_Blended(face, line.source.c_str(), {255, 255, 255, 255}), "draw text");
        // An outline widens the rendered surface by `stroke` on each side, so starting that much
        // earlier keeps all stamps centred on the same letters.
        const int left = margin - stroke, first = top - stroke;
        for (int y = Max(0, first); y < Min(bitmap.height, first + letters.height); ++y) {
            for (int x = Max(0, left); x < Min(bitmap.width, left + letters.width); ++x) {
                const std::uint8_t cover = letters.At(x - left, y - first).a, light = white ? cover : 0;
                Pixel& pixel = bitmap.At(x, y);
                // Taking the larger value lets stamps overlap without darkening or thinning each
                // other. On ink of 27, 20, 40, a white cover of 200 gives 200 in each channel,
                // while an outline leaves the ink as it is.
                pixel = {Max(pixel.r, light), Max(pixel.g, light), Max(pixel.b, light), Max(pixel.a, cover)};
            }
        }
    };
    // With no width there is nothing to render, so the blank margins are the result.
    if (textWidth == 0) return bitmap;
    if (outlined) stamp(Whole(kOutlineWidth * scale), false);
    if (line.font == Font::Display) stamp(Whole(kDisplayWeight * scale), true);
    stamp(0, true);
    return bitmap;
}

/// The fonts are shared, and their library is not to be used by two threads at once.
Bitmap SetText(const Picture& line, float scale) {
    static std::mutex typesetting;
    const std::scoped_lock lock(typesetting);
    return RasteriseText(line, scale);
}

}  // namespace

Bitmap Rasterise(const Picture& picture, float scale, bool silhouette) {
    Bitmap bitmap = picture.kind == Picture::Kind::Svg ? RasteriseSvg(picture, scale) : SetText(picture, scale);
    // Only alpha survives, so the picture's own colours cannot affect a later tint.
    if (silhouette)
        for (Pixel& pixel : bitmap.pixels) pixel = {255, 255, 255, pixel.a};
    return bitmap;
}

void SavePng(const Bitmap& bitmap, const std::string& path) {
    // The surface borrows the bitmap's pixels without copying them, and saving only reads them,
    // hence the cast.
    const auto surface = Own(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(bitmap.pixels.data()), bitmap.width, bitmap.height, 32,
                                           bitmap.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32),
        "save a picture");
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) throw Error(Concat("cannot write ", path, ": ", SDL_GetError()));
}

}  // namespace cinder
