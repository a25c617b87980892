/*
 * Drives an engine from real time, one pass of the caller's loop at a time. RunFrame takes SDL's
 * events first, turns the time since the last pass into whole steps, runs each with its sound, and
 * draws once at most however many steps ran. It returns false on a quit event or at the engine's
 * own request.
 */
#include "host/host.h"

#include <utility>

#include "host/canvas.h"
#include "platform/engine/engine.h"
#include "platform/services/browser.h"

namespace cinder {

Host::Host(Engine& engine, HostSettings settings)
    : engine(engine),
      window(Screen::Width(), Screen::Height(), settings.fullscreen),
      controls(settings.debugKeys, [this](float x, float y) { return window.FingerPlace(x, y); }) {
    EnableScreenshots();
    Shared<Browser>().open = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open ", url, ": ", SDL_GetError());
    };
}

bool Host::RunFrame() {
    if (!HandleEvents() || engine.QuitRequested()) return false;
    const Clock::time_point now = Clock::now();
    // The exchange moves lastFrame on in passing, so each stretch of time is counted once.
    const int due = pacer.Advance(std::chrono::duration<double>(now - std::exchange(lastFrame, now)).count());
    if (due == 0) {
        // Nothing is presented on this path, so without the pause the loop would spin at full
        // speed.
        SDL_Delay(1);
        return true;
    }
    for (int i = 0; i < due; ++i) {
        engine.Step();
        speaker.PlayStep();
    }
    // A quiet menu asks to be drawn less often.
    if (!drawPacer.Due(Time::StepCount(), Screen::DrawRate()) && !Screen::TakeDrawSoon()) return true;
    BuildDrawList(list);
    window.Draw(list);
    window.Present();
    ++framesShown;
    return true;
}

// SDL turns SIGINT and SIGTERM into a quit event too.
bool Host::HandleEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11)
            window.ToggleFullscreen();
        if (event.type == SDL_DISPLAYEVENT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            window.FollowDisplay();
        controls.Handle(event);
    }
    return true;
}

}  // namespace cinder
