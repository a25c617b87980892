/*
 * Ties SDL objects to unique_ptr: Own checks what a call returned, and the SdlPtr it gives back
 * picks the matching destroy function by pointer type.
 */
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/engine/error.h"

namespace cinder {

// A type without an overload here fails to compile as an SdlPtr.
struct SdlDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

/// Takes what an SDL call made, or throws with SDL's reason.
template <class T>
SdlPtr<T> Own(T* made, std::string_view doing) {
    if (!made) throw Error(Concat("cannot ", doing, ": ", SDL_GetError()));
    return SdlPtr<T>(made);
}

}  // namespace cinder
