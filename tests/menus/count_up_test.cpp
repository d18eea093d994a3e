// A number that counts to its new value: it lands exactly on it, stops
// there, passes through values between (never beyond), and a new target
// mid-way runs on from what is shown.
#include <gtest/gtest.h>

#include "menus/count_up.h"

using game::CountUp;

namespace {

TEST(CountUp, RunsToTheValueAndStopsThere) {
    struct Case {
        const char* name;
        long long from, to;
    };
    const Case cases[] = {{"coins earned", 120, 620}, {"a purchase", 900, 400}, {"one star", 3, 4}, {"nothing", 7, 7}};
    for (const Case& c : cases) {
        CountUp n;
        n.Snap(c.from);
        n.SetTarget(c.to);
        const float step = 1.0f / 60;
        long long previous = c.from;
        int frames = 0;
        while (n.counting() && frames < 1000) {
            n.Advance(step);
            ++frames;
            const long long v = n.shown();
            EXPECT_TRUE(c.to >= c.from ? (v >= previous && v <= c.to) : (v <= previous && v >= c.to)) << c.name;
            previous = v;
        }
        EXPECT_EQ(n.shown(), c.to) << c.name;
        EXPECT_LE(frames, static_cast<int>(CountUp::k_Seconds * 60) + 1) << c.name << ": it takes its time, no more";
        EXPECT_FALSE(n.Advance(step)) << c.name << ": stopped";
        EXPECT_EQ(n.shown(), c.to) << c.name;
    }
}

TEST(CountUp, ANewTargetMidWayRunsOnFromWhatIsShown) {
    CountUp n;
    n.Snap(0);
    n.SetTarget(1000);
    n.Advance(CountUp::k_Seconds / 2);
    const long long midway = n.shown();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    n.SetTarget(1500);
    EXPECT_EQ(n.shown(), midway) << "no jump when the target moves";
    n.Advance(CountUp::k_Seconds);
    EXPECT_EQ(n.shown(), 1500);
}

}  // namespace
