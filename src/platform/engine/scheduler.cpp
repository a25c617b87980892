#include "platform/engine/scheduler.h"

#include <utility>

#include "platform/engine/clock.h"
#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

/// Recycles coroutine frames by size, so that starting a routine allocates nothing once warm.
class FramePool {
public:
    ~FramePool() {
        for (Block* list : lists)
            while (list) ::operator delete(std::exchange(list, list->next));
    }

    void* Take(std::size_t size) {
        if (!Pools(size)) return ::operator new(size);
        Block*& list = lists[size / kGrain];
        return list ? std::exchange(list, list->next) : ::operator new((size / kGrain + 1) * kGrain);
    }
    void Give(void* frame, std::size_t size) {
        if (!Pools(size)) return ::operator delete(frame);
        lists[size / kGrain] = new (frame) Block{lists[size / kGrain]};
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kGrain = 64;
#ifdef __SANITIZE_ADDRESS__
    static constexpr std::size_t kLargest = 1;  // The sanitizer must see every frame die.
#else
    static constexpr std::size_t kLargest = 4096;
#endif
    static bool Pools(std::size_t size) { return size < kLargest; }

    Block* lists[kLargest / kGrain + 1] = {};
};

FramePool framePool;

void DestroyFrames(Run& run) {
    while (const Routine::Handle frame = run.innermost) {
        run.innermost = frame.promise().outer;
        frame.destroy();
    }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return framePool.Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) { framePool.Give(frame, size); }

std::suspend_always Routine::promise_type::yield_value(Seconds wait) {
    run->wait = wait.duration;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(RunHandle other) {
    run->awaited = other;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine inner) {
    if (!inner.handle) return {};
    inner.handle.promise().run = run;
    inner.handle.promise().outer = std::exchange(run->innermost, inner.handle);
    return {};
}

bool RunHandle::IsRunning() const { return run && run->generation == generation; }

void RunHandle::Stop() const {
    if (IsRunning()) Scheduler::Stop(*run);
}

RunHandle Scheduler::Start(Script& host, Routine routine, Message name) {
    if (!routine.handle) return {};
    if (!host.owner->IsActive() || host.dying) {
        routine.handle.destroy();
        return {};
    }
    if (free.empty()) free.push_back(&storage.emplace_back());
    Run& run = *free.back();
    free.pop_back();
    run = {.host = &host,
           .nextOfHost = host.firstRun,
           .name = name,
           .innermost = routine.handle,
           .lastStep = Time::StepCount(),
           .generation = run.generation,
           .inFirstStep = true};
    host.firstRun = &run;
    routine.handle.promise().run = &run;

    const RunHandle handle(&run, run.generation);
    Resume(run);
    run.inFirstStep = false;
    (run.host ? waiting : free).push_back(&run);
    return handle;
}

void Scheduler::Resume(Run& run) {
    const Script& host = *run.host;
    run.executing = true;
    run.wait = 0;
    run.awaited = {};
    try {
        while (const Routine::Handle frame = run.innermost) {
            if (frame.promise().hasAuthor && !frame.promise().author) {
                Stop(run);
                break;
            }
            frame.resume();
            if (frame.done()) {
                run.innermost = frame.promise().outer;
                frame.destroy();
            } else if (frame == run.innermost) {
                break;
            }
        }
    } catch (const std::exception& error) {
        ReportScriptError(host, run.name ? run.name.Text() : "a routine", error.what());
        Stop(run);
    }
    run.executing = false;
    if (!run.innermost || !run.host) Stop(run);
}

void Scheduler::ResumeDue(std::int64_t step, float delta) {
    // Rounding must not cost a wait of exactly n steps one more.
    const double slack = delta * 1e-3;
    for (std::size_t i = 0, count = waiting.size(); i < count; ++i) {
        Run& run = *waiting[i];
        if (!run.host || run.lastStep == step || run.awaited.IsRunning()) continue;
        run.wait -= delta;
        if (!(run.wait > slack)) Resume(run);
    }
    std::erase_if(waiting, [this](Run* run) {
        if (!run->host) free.push_back(run);
        return !run->host;
    });
}

void Scheduler::Stop(Run& run) {
    if (run.host) {
        Run** link = &run.host->firstRun;
        while (*link != &run) link = &(*link)->nextOfHost;
        *link = run.nextOfHost;
        run.host = nullptr;
        ++run.generation;
    }
    if (!run.executing) DestroyFrames(run);
}

template <class Predicate>
void Scheduler::StopWhere(Script& host, Predicate matches) {
    // From the head each time: a frame's destructors may stop other runs.
    for (Run* run = host.firstRun; run;) {
        if (matches(*run)) {
            Stop(*run);
            run = host.firstRun;
        } else {
            run = run->nextOfHost;
        }
    }
}

void Scheduler::StopNamed(Script& host, Message name) {
    if (name) StopWhere(host, [name](const Run& run) { return run.name == name; });
}

void Scheduler::StopAll(Script& host, bool spareFirstSteps) {
    StopWhere(host, [spareFirstSteps](const Run& run) { return !(spareFirstSteps && run.inFirstStep); });
}

bool Scheduler::IsRunning(const Script& host, Message name) {
    for (const Run* run = host.firstRun; run; run = run->nextOfHost)
        if (run->name == name) return true;
    return false;
}

}  // namespace cinder
