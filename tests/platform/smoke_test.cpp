/*
 * Passes when a default engine can be built and ticked once.
 */
#include <gtest/gtest.h>
#include "platform/engine.h"
TEST(Smoke, Ticks) { platform::Engine e; e.Tick(0.016f); }
