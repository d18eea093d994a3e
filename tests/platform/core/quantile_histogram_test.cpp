// The bounded histogram behind the headless run's per-frame statistics: exact
// for small integers, within its bins' 0.4% for large values, the same size
// however many values it counts, and safe with values no frame should have.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/quantile_histogram.h"

using platform::QuantileHistogram;

TEST(QuantileHistogram, SmallIntegersComeBackExactly) {
    QuantileHistogram h;
    for (int v : {5, 3, 4, 0, 9, 255}) h.Record(v);
    EXPECT_EQ(h.count(), 6);
    EXPECT_EQ(h.ValueAtRank(0), 0);
    EXPECT_EQ(h.ValueAtRank(1), 3);
    EXPECT_EQ(h.UpperMedian(), 5);  // sorted 0 3 4 5 9 255: rank 3
    EXPECT_EQ(h.Quantile(1.0), 255);
    EXPECT_EQ(h.max(), 255);
}

TEST(QuantileHistogram, LargeValuesKeepTheirRelativePrecision) {
    // Frame costs in microseconds counted to the nanosecond, over six decades.
    QuantileHistogram h(0.001);
    for (double v : {0.5, 17.25, 1234.5, 98765.4, 3.6e9}) {
        QuantileHistogram one(0.001);
        one.Record(v);
        EXPECT_NEAR(one.ValueAtRank(0), v, v * 0.004) << v;
        EXPECT_EQ(one.max(), v);
        h.Record(v);
    }
    EXPECT_NEAR(h.Quantile(0.5), 1234.5, 1234.5 * 0.004);
}

TEST(QuantileHistogram, MedianAndP99OfAMillionFrames) {
    QuantileHistogram h(0.001);
    // 1..1,000,000 µs in a scrambled order: median ~500,000, p99 ~990,000.
    for (std::int64_t i = 0; i < 1000000; ++i) h.Record(static_cast<double>((i * 7919) % 1000000 + 1));
    EXPECT_EQ(h.count(), 1000000);
    EXPECT_NEAR(h.Quantile(0.5), 500000, 500000 * 0.004);
    EXPECT_NEAR(h.Quantile(0.99), 990000, 990000 * 0.004);
    EXPECT_EQ(h.max(), 1000000);
    EXPECT_LE(h.Quantile(0.999999), h.max());
}

TEST(QuantileHistogram, ValuesNoFrameShouldHaveAreCountedSafely) {
    QuantileHistogram h(0.001);
    EXPECT_EQ(h.Quantile(0.5), 0);  // empty
    EXPECT_EQ(h.max(), 0);
    h.Record(-3);
    h.Record(std::numeric_limits<double>::quiet_NaN());
    h.Record(std::numeric_limits<double>::infinity());
    h.Record(1e300);
    EXPECT_EQ(h.count(), 4);
    EXPECT_EQ(h.ValueAtRank(0), 0);
    EXPECT_EQ(h.ValueAtRank(1), 0);
    EXPECT_TRUE(std::isfinite(h.ValueAtRank(2)));
    EXPECT_GT(h.ValueAtRank(3), 1e15);
}
