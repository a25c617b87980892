/*
 * Runs rasterising jobs on a few threads, with the waiting thread lending a hand. Start queues a
 * job, a worker or Finish claims and runs it, and the result or exception reaches Finish through
 * the job's future. The mutex guards the two queues, while the atomic claim settles who runs a
 * job, since Finish claims its own without the lock and leaves it in the queue.
 */
#include "host/raster_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

namespace cinder {

struct RasterPool::Job {
    Job(const Picture& picture, float scale, bool silhouette)
        : picture(picture), scale(scale), silhouette(silhouette), result(promise.get_future()) {}

    /// Whoever claims the job first runs it.
    bool Claim() { return !taken.exchange(true); }

    void Run() {
        try {
            promise.set_value(Rasterise(picture, scale, silhouette));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }

    const Picture picture;
    const float scale;
    const bool silhouette;
    std::atomic<bool> taken = false;
    std::promise<Bitmap> promise;
    std::future<Bitmap> result;
};

RasterPool::~RasterPool() {
    for (std::jthread& thread : threads) thread.request_stop();
}

RasterPool::Handle RasterPool::Start(const Picture& picture, float scale, bool silhouette, bool isAwaited) {
    auto job = std::make_shared<Job>(picture, scale, silhouette);
    {
        const std::scoped_lock lock(mutex);
        (isAwaited ? awaited : ahead).push_back(job);
        // Started on first use: a canvas that never looks ahead needs none.
        if (threads.empty()) {
            // The caller makes up the count, as Finish works too: 1 core gives 1 thread, 4 give 3
            // and 16 give 7.
            const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1;
            for (unsigned i = 0; i < count; ++i) threads.emplace_back([this](std::stop_token stop) { Work(stop); });
        }
    }
    wake.notify_one();
    return job;
}

bool RasterPool::Done(const Handle& job) {
    return job->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Bitmap RasterPool::Finish(const Handle& job) {
    if (job->Claim()) job->Run();
    while (!Done(job)) {
        Handle other;
        {
            const std::scoped_lock lock(mutex);
            other = Take(awaited);
        }
        // Nothing is left to help with: another thread has the job, and get waits for it.
        if (!other) break;
        other->Run();
    }
    return job->result.get();
}

RasterPool::Handle RasterPool::Take(std::deque<Handle>& queue) {
    while (!queue.empty()) {
        // Moved out, so the use count below is 1 once the asker has let go of the job.
        Handle job = std::move(queue.front());
        queue.pop_front();
        // A job that only the queue holds is wanted no more.
        if (job.use_count() > 1 && job->Claim()) return job;
    }
    return nullptr;
}

void RasterPool::Work(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (wake.wait(lock, stop, [this] { return !awaited.empty() || !ahead.empty(); }) && !stop.stop_requested()) {
        Handle job = Take(awaited);
        if (!job) job = Take(ahead);
        // The queues may have held only jobs already claimed or given up.
        if (!job) continue;
        lock.unlock();
        job->Run();
        lock.lock();
    }
}

}  // namespace cinder
