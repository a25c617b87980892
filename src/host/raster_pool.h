#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/bitmap.h"

namespace cinder {

/// Rasterises pictures on threads of its own: those a frame waits for first, then those wanted ahead of time.
class RasterPool {
public:
    struct Job;
    using Handle = std::shared_ptr<Job>;

    RasterPool() = default;
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;
    ~RasterPool();

    /// `picture` is copied, since the job may outlive the frame that asked for it.
    Handle Start(const Picture& picture, float scale, bool silhouette, bool awaited);
    static bool Done(const Handle& job);
    /// Passes on what the job threw. Until it is done, this thread rasterises what frames wait for, starting with the
    /// job itself if no thread has taken it yet.
    Bitmap Finish(const Handle& job);

private:
    Handle Take(std::deque<Handle>& queue);
    void Work(std::stop_token stop);

    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Handle> awaited, ahead;
    std::vector<std::jthread> threads;  ///< Last, so that they stop before the queues go.
};

}  // namespace cinder
