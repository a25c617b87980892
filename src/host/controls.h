#pragma once

#include <SDL.h>

#include <bitset>
#include <functional>
#include <utility>

#include "platform/engine/maths.h"

namespace cinder {

/// Turns keys, the mouse and fingers into the running engine's input.
class Controls {
public:
    /// `fingerPlace` takes a finger's place as a fraction of the window to pixels of the screen, from the top left.
    Controls(bool debugKeys, std::function<Vector2(float, float)> fingerPlace)
        : debugKeys(debugKeys), fingerPlace(std::move(fingerPlace)) {}

    void Handle(const SDL_Event& event);

private:
    void SetKey(SDL_Scancode code, bool down);

    Vector2 PlaceOf(const SDL_TouchFingerEvent& finger) const;

    bool debugKeys;
    std::function<Vector2(float, float)> fingerPlace;
    std::bitset<SDL_NUM_SCANCODES> held;
};

/// For `--help`.
extern const char* const kControlsHelp;

}  // namespace cinder
