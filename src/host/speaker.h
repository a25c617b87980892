#pragma once

#include <SDL.h>

namespace cinder {

/// The audio device. Without one it warns once and stays silent.
class Speaker {
public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    /// Queues the sound of the step just run.
    void PlayStep();

private:
    SDL_AudioDeviceID device = 0;
};

}  // namespace cinder
