/*
 * Turns image and sound bytes into data the save code can hold, and pixels back into bytes: PNG
 * and JPEG become RGBA pixels, pixels become PNG, WAV becomes float samples, and a mesh gets its
 * normals from its triangles. LoadImage hands bytes to SDL_image only after HasPlausibleSize has
 * accepted the size that the header claims. Surfaces, WAV buffers and audio streams sit in a
 * unique_ptr with a Freer, so early returns and throws release them too.
 */
#include "kits/save/saved_assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "kits/save/save_error.h"
#include "platform/engine/error.h"

namespace cinder::saved {
namespace {

// One deleter type for any C release function. unique_ptr does not call it for null, so the result
// of a failed SDL call can be wrapped before it is tested.
template <auto Free>
struct Freer {
    void operator()(auto* owned) const { Free(owned); }
};
using Surface = std::unique_ptr<SDL_Surface, Freer<SDL_FreeSurface>>;

/// The signature and the start of the header chunk; the width and height follow.
constexpr std::string_view kPngStart{"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16};
// The third byte already belongs to the first segment's marker, which is why the scan below starts
// at offset 2.
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
constexpr uint64_t kMostPixels = 8192 * 8192;
/// The best that the compression can do: one bit per pixel, packed 1032 to 1.
constexpr uint64_t kMostPixelsPerPngByte = 8 * 1032;

uint32_t BigEndian(std::string_view bytes, size_t at, size_t size) {
    uint32_t value = 0;
    // The clamped start keeps substr from throwing, so a number past the end reads as 0. The cast
    // stops a negative char from filling the upper bits. The bytes 01 02 give 258.
    for (char byte : bytes.substr(std::min(at, bytes.size()), size)) value = value << 8 | static_cast<uint8_t>(byte);
    return value;
}

/// The decoders allocate whatever size a header claims, so the claim is checked first.
bool HasPlausibleSize(std::string_view image) {
    if (image.starts_with(kPngStart)) {
        const uint64_t pixels =
            uint64_t{BigEndian(image, kPngStart.size(), 4)} * BigEndian(image, kPngStart.size() + 4, 4);
        // A 100-byte file may claim at most 100 * 8256 = 825,600 pixels; from 8129 bytes on, the
        // fixed limit is the smaller one.
        return pixels <= std::min(kMostPixels, image.size() * kMostPixelsPerPngByte);
    }
    if (!image.starts_with(kJpegSignature)) return false;
    constexpr uint32_t kBaselineFrame = 0xFFC0, kProgressiveFrame = 0xFFC2;
    // Goes from segment to segment: 2 bytes of marker, then a length that counts its own 2 bytes.
    // A segment at 2 with length 16 leads to 20. A length read as 0 still moves on by 2, so the
    // loop ends.
    for (size_t at = 2; at < image.size(); at += 2 + BigEndian(image, at + 2, 2)) {
        if (const uint32_t marker = BigEndian(image, at, 2); marker >= kBaselineFrame && marker <= kProgressiveFrame)
            return uint64_t{BigEndian(image, at + 5, 2)} * BigEndian(image, at + 7, 2) <= kMostPixels;
    }
    return false;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromImage(std::string_view bytes) {
    auto texture = std::make_shared<Texture2D>();
    // LoadImage changes nothing when it fails, so its result can be ignored and this one pixel
    // remains.
    texture->width = texture->height = 1;
    texture->pixels.resize(1);
    texture->LoadImage(bytes);
    return texture;
}

bool Texture2D::LoadImage(std::string_view bytes) {
    if (!HasPlausibleSize(bytes)) return false;
    const Surface decoded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_TRUE));
    // RGBA32 means the byte order r, g, b, a on every platform, which is the layout of Color32. A
    // failed decoding yields null here, so one test covers both steps.
    const Surface rgba(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    const auto* first = static_cast<const Color32*>(rgba->pixels);
    // With 4 bytes per pixel SDL leaves no gap between rows, so all of them can be copied as one
    // run.
    pixels.assign(first, first + width * height);
    return true;
}

std::string Texture2D::EncodeToPng() const {
    // The fields are public and can disagree. The encoder reads width * height pixels, so a
    // shorter vector must not get past this point.
    if (width <= 0 || height <= 0 || std::ssize(pixels) != int64_t{width} * height)
        throw SaveValueException("The texture has no pixels to save");
    const int pitch = width * static_cast<int>(sizeof(Color32));
    // The surface borrows the pixels and does not free them; encoding only reads them, hence the
    // const_cast.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                             pitch, SDL_PIXELFORMAT_RGBA32));
    std::string png;
    SDL_RWops sink{};
    sink.hidden.unknown.data1 = &png;
    sink.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // SDL_FALSE because the sink lives on the stack and has no close function.
    if (!surface || IMG_SavePNG_RW(surface.get(), &sink, SDL_FALSE) != 0)
        throw SaveException(std::string("Cannot encode the texture: ") + SDL_GetError());
    return png;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (const std::vector<int32_t>& indices : subMeshes) {
        // Leftover indices are passed over: 7 of them make two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 corner = vertices.at(indices[i]);
            // Left unnormalized, so that larger faces weigh more: legs of 3 and 4 at a right angle
            // add a vector of length 12, legs of 1 and 1 one of length 1. at() throws for a bad
            // index before the unchecked access below uses it.
            const Vector3 face = Cross(vertices.at(indices[i + 1]) - corner, vertices.at(indices[i + 2]) - corner);
            for (size_t k = i; k < i + 3; ++k) normals[indices[k]] += face;
        }
    }
    for (Vector3& normal : normals) normal = normal.Normalized();
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, const std::string& name) {
    const auto fail = [&] {
        Log::Error("Cannot load the sound '", name, "': ", SDL_GetError());
        return nullptr;
    };
    SDL_AudioSpec wave;
    Uint8* raw = nullptr;
    Uint32 size = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the source, whether or not the loading succeeds.
    if (!source || !SDL_LoadWAV_RW(source, 1, &wave, &raw, &size)) return fail();
    const std::unique_ptr<Uint8, Freer<SDL_FreeWAV>> owner(raw);
    const std::unique_ptr<SDL_AudioStream, Freer<SDL_FreeAudioStream>> converter(
        SDL_NewAudioStream(wave.format, wave.channels, wave.freq, AUDIO_F32SYS, wave.channels, wave.freq));
    if (!converter || SDL_AudioStreamPut(converter.get(), raw, static_cast<int>(size)) != 0) return fail();
    // Without the flush the stream may hold back the last samples, and the size asked for below
    // would be too small.
    SDL_AudioStreamFlush(converter.get());

    auto clip = std::make_shared<AudioClip>();
    const int converted = SDL_AudioStreamAvailable(converter.get());
    clip->data.resize(converted / sizeof(float));
    SDL_AudioStreamGet(converter.get(), clip->data.data(), converted);
    clip->name = name;
    clip->channels = wave.channels;
    clip->frequency = wave.freq;
    // 88,200 floats in 2 channels are 44,100 samples.
    clip->samples = static_cast<int32_t>(clip->data.size()) / clip->channels;
    return clip;
}

}  // namespace cinder::saved
