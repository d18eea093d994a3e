// The simulation's own trigonometry: within a float's last bit of the C
// library's across the angles a game meets (every quadrant, both signs, the
// exact values at 0 and the quarter turns), and the nearest floats to the
// exact answers at the edges of the domains (NaN outside them, the signs of
// zero and the infinities in Atan2), where the C libraries themselves differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/exact_math.h"

using platform::ExactMath;

namespace {

// Floats apart, counted in representable values.
long long UlpsApart(float a, float b) {
    if (a == b) return 0;
    auto ordered = [](float f) {
        std::int32_t i = 0;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? static_cast<long long>(std::numeric_limits<std::int32_t>::min()) - i : static_cast<long long>(i);
    };
    return std::llabs(ordered(a) - ordered(b));
}

}  // namespace

TEST(ExactMath, AgreesWithTheLibraryToTheLastBit) {
    for (int i = -4000; i <= 4000; ++i) {
        const float x = static_cast<float>(i) * 0.00785398163f;  // pi/400 steps, to about ten turns each way
        EXPECT_LE(UlpsApart(ExactMath::Sin(x), std::sin(x)), 1) << "sin " << x;
        EXPECT_LE(UlpsApart(ExactMath::Cos(x), std::cos(x)), 1) << "cos " << x;
        const float u = static_cast<float>(i) / 4000.0f;  // -1 to 1
        EXPECT_LE(UlpsApart(ExactMath::Asin(u), std::asin(u)), 1) << "asin " << u;
        EXPECT_LE(UlpsApart(ExactMath::Acos(u), std::acos(u)), 1) << "acos " << u;
        for (const float y : {1.0f, -1.0f, 0.001f, -250.0f}) {
            EXPECT_LE(UlpsApart(ExactMath::Atan2(y, x), std::atan2(y, x)), 1) << "atan2 " << y << ", " << x;
            EXPECT_LE(UlpsApart(ExactMath::Atan2(x, y), std::atan2(x, y)), 1) << "atan2 " << x << ", " << y;
        }
    }
    for (const float x : {0.3f, -1.2f, 1.5f, 20.0f}) EXPECT_LE(UlpsApart(ExactMath::Tan(x), std::tan(x)), 2) << x;
}

TEST(ExactMath, ExactValuesAndTheEdgesOfTheDomains) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float halfPi = 1.57079632679489661923f, pi = 3.14159265358979323846f;
    EXPECT_EQ(ExactMath::Sin(0), 0.0f);
    EXPECT_EQ(ExactMath::Cos(0), 1.0f);
    EXPECT_EQ(ExactMath::Sin(halfPi), 1.0f);
    EXPECT_EQ(ExactMath::Asin(1), halfPi);
    EXPECT_EQ(ExactMath::Acos(-1), pi);
    EXPECT_EQ(ExactMath::Acos(1), 0.0f);
    EXPECT_TRUE(std::isnan(ExactMath::Asin(1.0001f)));
    EXPECT_TRUE(std::isnan(ExactMath::Acos(-1.5f)));
    EXPECT_TRUE(std::isnan(ExactMath::Sin(inf)));
    EXPECT_TRUE(std::isnan(ExactMath::Cos(nan)));
    EXPECT_TRUE(std::isnan(ExactMath::Atan2(nan, 1)));
    // The answers are the nearest floats to the exact angles (the C libraries differ at some of these).
    const float quarter = 0.785398163397448309616f, threeQuarters = 2.35619449019234492885f;
    struct Case {
        float y, x, want;
    } edges[] = {{0.0f, 1.0f, 0.0f},   {-0.0f, 1.0f, -0.0f},   {0.0f, -1.0f, pi},     {-0.0f, -1.0f, -pi},
                 {0.0f, -0.0f, pi},    {1.0f, 0.0f, halfPi},   {-1.0f, 0.0f, -halfPi}, {1.0f, inf, 0.0f},
                 {1.0f, -inf, pi},     {inf, 1.0f, halfPi},    {inf, inf, quarter},   {-inf, -inf, -threeQuarters}};
    for (const Case& c : edges) {
        const float got = ExactMath::Atan2(c.y, c.x);
        EXPECT_EQ(got, c.want) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
    }
}
