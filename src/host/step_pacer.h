#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"

namespace cinder {

/// Turns the display's uneven frames into a steady sixty steps a second.
class StepPacer {
public:
    /// How many steps are due after so many more seconds.
    int Advance(double seconds) {
        // A display at nearly the step rate sets the pace, or its jitter would now and then skip or double a step.
        constexpr double kJitter = 0.06;
        // After a stall, the game resumes rather than races.
        constexpr double kMostOwed = 5;
        const double steps = seconds * kStepsPerSecond;
        owed = std::min(owed + (std::abs(steps - 1) < kJitter ? 1 : steps), kMostOwed);
        const int due = static_cast<int>(owed);
        owed -= due;
        return due;
    }

private:
    double owed = 0;
};

}  // namespace cinder
