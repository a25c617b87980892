#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/clock.h"

namespace cinder {

/// Turns the display's uneven frames into a steady sixty steps a second.
class StepPacer {
public:
    /// How many steps are due after so many more seconds.
    int Advance(double seconds) {
        // A frame of about one step runs exactly one while the debt stays small, or a 60 Hz display's jitter would
        // keep skipping and doubling steps.
        constexpr double kSlack = 0.4;
        // After a stall, the game resumes rather than races.
        constexpr double kMostOwed = 5;
        const double steps = seconds * kStepsPerSecond;
        owed = std::min(owed + steps, kMostOwed);
        const bool inStride = std::abs(steps - 1) < kSlack && owed > 1 - kSlack && owed < 2 + kSlack;
        const int due = inStride ? 1 : static_cast<int>(owed);
        owed -= due;
        return due;
    }

private:
    double owed = 0;
};

/// Says after which steps a frame is drawn, at a rate of so many frames a second.
class DrawPacer {
public:
    bool Due(std::int64_t step, int framesPerSecond) {
        const bool due = framesPerSecond <= 0 || framesPerSecond >= kStepsPerSecond ||
                         step - lastDrawn >= kStepsPerSecond / framesPerSecond;
        if (due) lastDrawn = step;
        return due;
    }

private:
    std::int64_t lastDrawn = 0;
};

}  // namespace cinder
