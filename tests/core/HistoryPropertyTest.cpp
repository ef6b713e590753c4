// Random editing sessions from fixed seeds: the history must keep the list sound after every action,
// and undoing and redoing everything must give the documents back byte for byte.

#include "support/RandomEdits.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(HistoryProperty, RandomSessionsKeepTheListSound) {
    const char* only = std::getenv("KELMORA_SEED"); // to replay one session
    const std::uint32_t first = only ? std::uint32_t(std::atoi(only)) : 1;
    const std::uint32_t last = only ? first : 3000;
    for (std::uint32_t seed = first; seed <= last; ++seed) {
        const auto result = kelmora::testdocs::runRandomEdits(seed, 30);
        ASSERT_EQ(result.failure, "") << "seed " << seed;
    }
}
