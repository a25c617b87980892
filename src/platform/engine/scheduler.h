#pragma once

#include <deque>
#include <vector>

#include "platform/engine/script.h"

namespace cinder {

/// One start of a routine.
struct Run {
    Script* host = nullptr;  ///< Null once stopped.
    Run* nextOfHost = nullptr;
    Message name;
    Routine::Handle innermost;
    double wait = 0;
    RunHandle awaited;
    std::int64_t lastStep = 0;
    std::uint32_t generation = 0;
    bool executing = false, inFirstStep = false;
};

/// Starts, resumes and stops routines.
class Scheduler {
public:
    RunHandle Start(Script& host, Routine routine, Message name);
    void ResumeDue(std::int64_t step, float delta);
    /// A run that is executing finishes its step first.
    static void Stop(Run& run);
    static void StopNamed(Script& host, Message name);
    static void StopAll(Script& host, bool spareFirstSteps);
    static bool IsRunning(const Script& host, Message name);

private:
    static void Resume(Run& run);
    template <class Predicate>
    static void StopWhere(Script& host, Predicate matches);

    std::deque<Run> storage;
    std::vector<Run*> free, waiting;
};

}  // namespace cinder
