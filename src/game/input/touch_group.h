#pragma once

#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/routine.h"

namespace cinder {

class TapRecognizer;

/// Fingers that land almost together and close to each other, and then tap, press or charge as one.
class TouchGroup {
public:
    /// Starts its run on the recognizer, so it must stay where it is.
    TouchGroup(TapRecognizer& recognizer, const Touch& first);
    TouchGroup(const TouchGroup&) = delete;
    TouchGroup& operator=(const TouchGroup&) = delete;

    float Age() const;
    bool IsFinished() const { return !run.IsRunning(); }
    bool Accepts(const Touch& touch, float maxSpread) const;
    void Join(const Touch& touch);

private:
    Routine Run();

    TapRecognizer& recognizer;
    std::vector<int> fingerIds;      ///< Those still on the screen.
    std::vector<Vector2> positions;  ///< Where each that joined landed.
    float startTime;
    RunHandle run;
};

}  // namespace cinder
