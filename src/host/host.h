#pragma once

#include <chrono>
#include <cstdint>

#include "host/controls.h"
#include "host/speaker.h"
#include "host/step_pacer.h"
#include "host/window.h"

namespace cinder {

class Engine;

struct HostSettings {
    bool fullscreen = false, debugKeys = false;
};

/// Runs an engine in a window, with sound and input. Throws if there is no display.
class Host {
public:
    Host(Engine& engine, HostSettings settings);

    /// Takes input, runs the steps that are due and shows the result. Says whether to go on.
    bool RunFrame();

    /// How many frames have reached the screen so far.
    std::int64_t FramesShown() const { return framesShown; }

private:
    using Clock = std::chrono::steady_clock;

    bool HandleEvents();

    Engine& engine;
    Window window;
    Speaker speaker;
    Controls controls;
    StepPacer pacer;
    DrawPacer drawPacer;
    DrawList list;
    Clock::time_point lastFrame = Clock::now();
    std::int64_t framesShown = 0;
};

}  // namespace cinder
