#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// The director of the timed stage that counts what the player gathers: its timer board turns what is left of
/// the count into points when time runs out, and then clears the stage.
class TallyStage {
public:
    virtual int& Count() = 0;
    /// The stage's own award, given as the time runs out.
    virtual void AwardOnce() = 0;
    virtual Routine StageClear() = 0;

protected:
    ~TallyStage() = default;
};

}  // namespace cinder
