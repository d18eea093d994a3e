// Token buckets per key: a burst at once, then the rate, each key its own.
#include <gtest/gtest.h>

#include "server/rate_limiter.h"

namespace {

using server::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, ABurstThenTheRatePerKey) {
    RateLimiter limiter(6, 3);  // 6 a minute: one token every 10 s; 3 at once
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    EXPECT_TRUE(limiter.Take("a", t0));
    EXPECT_TRUE(limiter.Take("a", t0));
    EXPECT_TRUE(limiter.Take("a", t0));
    EXPECT_FALSE(limiter.Take("a", t0)) << "the fourth of a burst of three";
    EXPECT_TRUE(limiter.Take("b", t0)) << "another key has a bucket of its own";
    EXPECT_FALSE(limiter.Take("a", t0 + 9s)) << "not yet a whole token back";
    EXPECT_TRUE(limiter.Take("a", t0 + 10s));
    EXPECT_FALSE(limiter.Take("a", t0 + 10s));
    // A long pause refills to the burst, never past it.
    EXPECT_TRUE(limiter.Take("a", t0 + 1h));
    EXPECT_TRUE(limiter.Take("a", t0 + 1h));
    EXPECT_TRUE(limiter.Take("a", t0 + 1h));
    EXPECT_FALSE(limiter.Take("a", t0 + 1h));
}

TEST(RateLimiter, ARateOfZeroIsOff) {
    RateLimiter limiter(0, 0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.Take("a"));
}

}  // namespace
