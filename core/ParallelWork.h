#pragma once
// Work spread over the machine's cores without a shared thread pool.
//
// A pool's task that waits for work queued on the same pool can wait for ever: when every thread of
// the pool is such a task, nothing is left to run what they wait for. The collage makes photos ready
// in parallel and each photo's colour conversion is parallel too, so that nesting is everyday work.
// Here the calling thread does its share, and the helpers are threads of this call alone, so a call
// never waits for a thread that anyone else can hold. A call made from inside another call's work
// runs on its own thread only: the cores are busy with the outer work already.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kelmora {

namespace parallel_detail {
inline thread_local bool insideParallelWork = false;
} // namespace parallel_detail

// Whether the current thread runs the work of a forEachInParallel call.
inline bool insideParallelWork() {
    return parallel_detail::insideParallelWork;
}

// Calls work(i) once for every i in [0, count), on up to every core, and returns when all calls have
// ended. The first exception a call throws is thrown again here once the others have ended; the
// indexes not yet started are then left out.
template <typename Work>
void forEachInParallel(std::size_t count, Work&& work) {
    if (count == 0)
        return;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    if (parallel_detail::insideParallelWork || count == 1 || cores == 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorLock;
    const auto run = [&] {
        parallel_detail::insideParallelWork = true;
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(errorLock);
                if (!firstError)
                    firstError = std::current_exception();
                failed = true;
            }
        }
        parallel_detail::insideParallelWork = false;
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(cores, count) - 1;
    helpers.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the calling thread does the rest
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace kelmora
