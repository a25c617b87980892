#pragma once

#include "host/atlas.h"
#include "host/raster_cache.h"
#include "host/sdl.h"

namespace cinder {

/// A resizable window that shows draw lists, letterboxed. Mouse and touch events arrive in the list's pixels.
class Window {
public:
    /// Throws if there is no display.
    Window(int width, int height, bool fullscreen);

    void Draw(const DrawList& list);
    void Present() { SDL_RenderPresent(renderer.get()); }
    /// Covers the whole display, borderless, or goes back to the window as it was. It needs no window manager.
    void ToggleFullscreen();
    /// After a display changed (its size, or which display holds the window): full screen covers the display again,
    /// and a window left outside every display comes back onto one.
    void FollowDisplay();
    /// Where a finger, given as a fraction of the window, lies in the list's pixels (from the top left).
    Vector2 FingerPlace(float x, float y) const;

    /// A quad as SDL takes it: four corners, or four for each piece of a picture kept in pieces.
    struct Geometry {
        void Submit(SDL_Renderer* renderer) const;

        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend{};
        std::vector<SDL_Vertex> vertices;
    };
    void Prepare(const Quad& quad, Geometry& into);
    SDL_Renderer* Renderer() const { return renderer.get(); }

private:
    struct Video {
        Video();
        ~Video() { SDL_Quit(); }
    };

    const AtlasSlot& SlotFor(const Quad& quad);
    void MakeTextures(const DrawList& list);
    void Paint(const DrawList& list);
    void LayOver(const DrawList& list, float zoom);

    Video video;
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    Atlas atlas;  ///< Before the cache, whose slots it holds.
    RasterCache<AtlasSlot> cache;
    Geometry drawn;  ///< Kept, so that its vertices need no new room each frame.
    Vector2 logicalSize;
    bool fullscreen = false;
    SDL_Rect windowed{};  ///< Where the window stood before it went full screen.
};

}  // namespace cinder
