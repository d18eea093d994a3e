// Expectations on the engine's maths types, component by component.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace testing_support {

// Expects `a` and `b` to agree within `eps` in every component.
inline void ExpectNear(platform::Vec3 a, platform::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testing_support
