#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "platform/engine/ref.h"

namespace cinder {

struct Run;

/// A wait in scaled time, rounded up to whole steps. 0 or less is the next step, even at time scale 0.
struct Seconds {
    float duration;
};
inline constexpr Seconds kNextFrame{0};

/// A started routine. Yield it to wait for its end.
class RunHandle {
public:
    RunHandle() = default;
    RunHandle(Run* run, std::uint32_t generation) : run(run), generation(generation) {}

    bool IsRunning() const;
    void Stop() const;

private:
    Run* run = nullptr;
    std::uint32_t generation = 0;
};

/// A timed sequence. Calling one runs nothing: pass it to `StartRoutine`, or `co_yield` it inside another routine,
/// which runs it in place as part of the same run, with no step lost going in or out.
/// Take parameters by value, yield no expression with a destructor in it, and write no coroutine lambdas.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type() = default;
        /// For a method, the first argument is its object.
        template <class First, class... Arguments>
        promise_type(First&& first, Arguments&&...)
            : hasAuthor(std::is_convertible_v<decltype(&first), const Tracked*>) {
            if constexpr (std::is_convertible_v<decltype(&first), const Tracked*>)
                author = static_cast<const Tracked*>(&first);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        std::suspend_always yield_value(Seconds wait);
        std::suspend_always yield_value(RunHandle other);
        std::suspend_always yield_value(Routine inner);
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);

        Ref<const Tracked> author;  ///< Whose method this is: the run cannot go on without it.
        bool hasAuthor = false;
        Run* run = nullptr;
        Handle outer;  ///< The routine that yielded this one.
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}

    Handle handle;
};

}  // namespace cinder
