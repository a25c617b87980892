#include "host/window.h"

#include <malloc.h>

#include <algorithm>

namespace cinder {
namespace {

SDL_Color ToBytes(Color color) {
    const auto byte = [](float channel) { return static_cast<Uint8>(channel * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace

Window::Video::Video() {
    // Rasterised pictures and textures are large and short-lived: from the heap, they would leave it holed for good.
    // A fixed threshold keeps each in pages of its own that go back as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Left to itself, SDL would settle for a driver that shows nothing. The environment can still override this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Error(Concat("no display to open a window on: ", SDL_GetError()));
}

Window::Window(int width, int height, bool startFullscreen) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window = Own(SDL_CreateWindow("Cinderlane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags),
                 "open a window");
    SDL_SetWindowMinimumSize(window.get(), width / 4, height / 4);
    renderer =
        Own(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC), "start OpenGL");
    if (startFullscreen) ToggleFullscreen();
}

// Not SDL's own full screen: without a window manager it reports the display's size while the window keeps its own,
// and the picture is drawn cropped and clicks land elsewhere. A borderless window the size of the display is what
// both kinds of desktop do as they are told.
void Window::ToggleFullscreen() {
    if (!fullscreen) {
        SDL_GetWindowPosition(window.get(), &windowed.x, &windowed.y);
        SDL_GetWindowSize(window.get(), &windowed.w, &windowed.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window.get()), 0), &display) != 0) return;
        SDL_SetWindowBordered(window.get(), SDL_FALSE);
        SDL_SetWindowPosition(window.get(), display.x, display.y);
        SDL_SetWindowSize(window.get(), display.w, display.h);
    } else {
        SDL_SetWindowBordered(window.get(), SDL_TRUE);
        SDL_SetWindowSize(window.get(), windowed.w, windowed.h);
        SDL_SetWindowPosition(window.get(), windowed.x, windowed.y);
    }
    fullscreen = !fullscreen;
}

void Window::FollowDisplay() {
    const int index = std::max(SDL_GetWindowDisplayIndex(window.get()), 0);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(index, &display) != 0) return;
    if (fullscreen) {
        SDL_SetWindowPosition(window.get(), display.x, display.y);
        SDL_SetWindowSize(window.get(), display.w, display.h);
        return;
    }
    SDL_Rect placed{};
    SDL_GetWindowPosition(window.get(), &placed.x, &placed.y);
    SDL_GetWindowSize(window.get(), &placed.w, &placed.h);
    if (!SDL_HasIntersection(&placed, &display))
        SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(index),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(index));
}

Vector2 Window::FingerPlace(float x, float y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    float logicalX = 0, logicalY = 0;
    SDL_RenderWindowToLogical(renderer.get(), static_cast<int>(x * static_cast<float>(width)),
                              static_cast<int>(y * static_cast<float>(height)), &logicalX, &logicalY);
    return {logicalX, logicalY};
}

void Window::Draw(const DrawList& list) {
    if (list.size != logicalSize)
        SDL_RenderSetLogicalSize(renderer.get(), static_cast<int>(list.size.x), static_cast<int>(list.size.y));
    logicalSize = list.size;
    // Rounded up, so that dragging the window's edge does not rasterise everything anew at each pixel.
    constexpr float kZoomSteps = 8;
    float zoom = 1;
    SDL_RenderGetScale(renderer.get(), &zoom, nullptr);
    // Once pictures have gone, those left on the pages may fit on one.
    if (cache.BeginFrame(std::ceil(zoom * kZoomSteps) / kZoomSteps)) atlas.Compact(renderer.get());
    for (std::uint64_t picture : list.unloaded) cache.Drop(picture);
    cache.Foresee(list);
    // All before the first quad: a change to a page that queued quads use makes SDL hand those to the driver first,
    // and the frame is drawn in pieces.
    MakeTextures(list);

    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    Paint(list);
    for (const DrawList& overlay : list.overlays) LayOver(overlay, zoom);
    // Rasterising leaves the heap full of freed buffers that glibc would keep for good.
    if (cache.MadeThisFrame() > 0) malloc_trim(0);
}

void Window::Paint(const DrawList& list) {
    const SDL_Color sky = ToBytes(list.background);
    SDL_SetRenderDrawColor(renderer.get(), sky.r, sky.g, sky.b, 255);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer.get(), nullptr);
    for (const Quad& quad : list.quads) {
        Prepare(quad, drawn);
        drawn.Submit(renderer.get());
    }
}

void Window::LayOver(const DrawList& list, float zoom) {
    const Vector2 size = list.size * zoom;
    const auto frame = Own(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                             static_cast<int>(size.x), static_cast<int>(size.y)),
                           "make a texture");
    SDL_SetRenderTarget(renderer.get(), frame.get());
    SDL_RenderSetScale(renderer.get(), zoom, zoom);
    Paint(list);
    SDL_SetRenderTarget(renderer.get(), nullptr);
    SDL_SetTextureBlendMode(frame.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(frame.get(), ToBytes(kWhite.WithAlpha(list.opacity)).a);
    SDL_RenderCopy(renderer.get(), frame.get(), nullptr, nullptr);
}

const AtlasSlot& Window::SlotFor(const Quad& quad) {
    return cache.For(quad,
                     [this](const Bitmap& bitmap, bool passing) { return atlas.Add(renderer.get(), bitmap, passing); });
}

void Window::MakeTextures(const DrawList& list) {
    for (const Quad& quad : list.quads) SlotFor(quad);
    for (const DrawList& overlay : list.overlays) MakeTextures(overlay);
}

void Window::Prepare(const Quad& quad, Geometry& into) {
    const AtlasSlot& slot = SlotFor(quad);
    into.texture = slot.Texture();
    into.blend = quad.blend == Blend::Normal ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
    into.vertices.clear();
    slot.AddCorners(quad.picture->box, quad.part, quad.toScreen, ToBytes(quad.color), into.vertices);
}

void Window::Geometry::Submit(SDL_Renderer* renderer) const {
    static std::vector<int> triangles;  // Two for each four corners.
    const int corners = static_cast<int>(vertices.size());
    for (int first = static_cast<int>(triangles.size()) / 6 * 4; first < corners; first += 4)
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    if (corners == 0) return;
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_RenderGeometry(renderer, texture, vertices.data(), corners, triangles.data(), corners / 4 * 6);
}

}  // namespace cinder
