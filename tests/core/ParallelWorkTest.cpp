// Work spread over the cores: every index once, work nested in work that never waits for itself, and
// an exception that comes back to the caller.

#include "core/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace kelmora;

TEST(ParallelWork, EveryIndexRunsOnceAndNestedWorkRunsOnItsOwnThread) {
    // More outer items than cores, each starting inner work: a shared pool would be all taken by the
    // outer items, each waiting for inner items nobody is left to run.
    const std::size_t outer = 4 * std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::atomic<int>> runs(outer * 64);
    std::atomic<int> innerOnOtherThreads{0};
    forEachInParallel(outer, [&](std::size_t i) {
        EXPECT_TRUE(insideParallelWork());
        const std::thread::id mine = std::this_thread::get_id();
        forEachInParallel(64, [&](std::size_t j) {
            innerOnOtherThreads += std::this_thread::get_id() != mine;
            ++runs[i * 64 + j];
        });
    });
    EXPECT_FALSE(insideParallelWork());
    for (std::size_t k = 0; k < runs.size(); ++k)
        ASSERT_EQ(runs[k], 1) << k;
    EXPECT_EQ(innerOnOtherThreads, 0);
}

TEST(ParallelWork, TheFirstExceptionReachesTheCallerAfterTheOthersEnd) {
    std::atomic<int> running{0}, calls{0};
    EXPECT_THROW(forEachInParallel(1000,
                                   [&](std::size_t i) {
                                       ++running;
                                       if (i == 3)
                                           throw std::runtime_error("photo 3");
                                       --running;
                                   }),
                 std::runtime_error);
    EXPECT_EQ(running, 1) << "only the throwing call is left counted: the others had ended";
    forEachInParallel(0, [&](std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}
