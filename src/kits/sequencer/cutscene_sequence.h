#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// Plays timelines of timed events.
class CutsceneSequence final : public Script {
public:
    void Play();
    void Stop();
};

}  // namespace cinder
