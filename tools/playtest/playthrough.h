#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace cinder {

/// A headless game under measurement.
class Playthrough {
public:
    explicit Playthrough(const EngineSettings& settings);

    void Load(SceneName scene);
    void Step();
    /// Runs what plays the game for one step, timed apart from the game's own step.
    void Play(const std::function<void()>& player);
    int Steps() const { return static_cast<int>(stepMicroseconds.size()) + loadingSteps; }

    /// Quits the game, prints the closing line of JSON and gives the exit code.
    int Finish(std::string_view result, bool succeeded);
    /// Adds a figure to the closing line.
    void Report(std::string_view name, int figure);

    Engine engine;
    /// Run after every step and not timed. They must leave the game as it is.
    std::vector<std::function<void()>> observers;
    /// Run as the game quits, before its errors are counted, so that what they fail to write fails the run.
    std::vector<std::function<void()>> closers;

private:
    std::vector<float> stepMicroseconds;
    double playerMicroseconds = 0;
    int playerTurns = 0;
    int loadingSteps = 0;
    float longestLoadMilliseconds = 0;
    std::string extraFigures;
};

}  // namespace cinder
