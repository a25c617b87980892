#pragma once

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
    void ToggleFullscreen();
    SDL_Renderer* Renderer() const { return renderer.get(); }

private:
    struct Video {
        Video();
        ~Video() { SDL_Quit(); }
    };

    void DrawQuad(const Quad& quad);
    SdlPtr<SDL_Texture> Upload(const Bitmap& bitmap);

    Video video;
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    RasterCache<SdlPtr<SDL_Texture>> cache;
    Vector2 logicalSize;
};

}  // namespace cinder
