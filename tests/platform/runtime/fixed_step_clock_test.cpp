// The windowed loops' step clock: how many 1/60 s steps each displayed frame
// simulates, for displays at and around 60 Hz, slower and faster ones, and a stall.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/fixed_step_clock.h"

using platform::FixedStepClock;

namespace {

std::vector<int> StepsOf(const std::vector<double>& frames) {
    FixedStepClock clock;
    std::vector<int> steps;
    for (double f : frames) steps.push_back(clock.Advance(f));
    return steps;
}

}  // namespace

TEST(FixedStepClock, GivesWholeStepsForEachDisplayedFrame) {
    const double s = 1.0 / 60;
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::vector<int> steps;
    } cases[] = {
        {"60 Hz", {s, s, s, s}, {1, 1, 1, 1}},
        // vsync's jitter, 1.5 ms either way, never gives 0 or 2 steps.
        {"60 Hz with jitter", {s + 0.0015, s - 0.0015, s - 0.0015, s + 0.0015, s - 0.0015}, {1, 1, 1, 1, 1}},
        {"30 Hz (the game's pace)", {2 * s, 2 * s, 2 * s}, {2, 2, 2}},
        {"120 Hz", {s / 2, s / 2, s / 2, s / 2}, {0, 1, 0, 1}},
        {"45 Hz", {1.0 / 45, 1.0 / 45, 1.0 / 45, 1.0 / 45}, {1, 1, 2, 1}},
        // A stall gives at most four steps, and what it owed beyond them is not made up later.
        {"a one-second stall", {s, 1.0, s, s}, {1, 4, 1, 1}},
        {"a frame of no time, or of negative time", {0, -1, s}, {0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(StepsOf(c.frames), c.steps) << c.what;
}
