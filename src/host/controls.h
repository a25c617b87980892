#pragma once

#include <SDL.h>

#include <bitset>

namespace cinder {

/// Turns keys, the mouse and fingers into the running engine's input.
class Controls {
public:
    explicit Controls(bool debugKeys) : debugKeys(debugKeys) {}

    void Handle(const SDL_Event& event);

private:
    void SetKey(SDL_Scancode code, bool down);

    bool debugKeys;
    std::bitset<SDL_NUM_SCANCODES> held;
};

/// For `--help`.
extern const char* const kControlsHelp;

}  // namespace cinder
