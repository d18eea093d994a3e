// The local clock fixed by a test or a simulation: the calendar values it
// reports, and that the fixed time belongs to the engine that set it (the
// next engine, like the next test, sees the real clock).
#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"

using namespace platform;

TEST(Clock, AFixedTimeHoldsUntilClearedOrTheEndOfItsEngine) {
    LocalDateTime fixed;
    fixed.year = 1999, fixed.month = 12, fixed.day = 31, fixed.hour = 23, fixed.minute = 59;
    {
        Engine engine;
        Clock::Override(fixed);
        const LocalDateTime now = Clock::Now();
        EXPECT_EQ(now.year, 1999);
        EXPECT_EQ(now.dayOfYear, 365);
        EXPECT_EQ(now.dayOfWeek, 5);  // a Friday
        EXPECT_EQ(Clock::NowTicks(), Clock::ToTicks(fixed));
        Clock::ClearOverride();
        EXPECT_NE(Clock::Now().year, 1999);
        Clock::Override(fixed);
    }
    Engine next;
    EXPECT_NE(Clock::Now().year, 1999) << "the last engine's fixed time leaked into the next one";
}
