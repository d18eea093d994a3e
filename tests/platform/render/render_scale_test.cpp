// The 3D scene's share of the pixels: fixed, or stepping down while frames
// come late and back up after a calm, never above a level that just failed
// and always within 0.5 to 1 (or down to a lower floor a screen of many
// pixels per point sets).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/render_scale.h"

using platform::RenderScale;

namespace {

constexpr float k_OnTime = 1.0f / 60;
constexpr float k_Late = 1.0f / 30;  // a frame that missed the display's refresh

// Feeds `seconds` of frames of `frame` seconds each at 60 frames per second.
void Feed(RenderScale& r, float frame, float seconds) {
    for (float t = 0; t < seconds; t += frame) r.AddFrame(frame, 60);
}

TEST(RenderScale, AFixedScaleIsClampedAndNeverMoves) {
    struct Case {
        float asked, kept;
    } cases[] = {{0.75f, 0.75f}, {0.3f, 0.5f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const Case& c : cases) {
        RenderScale r = RenderScale::Fixed(c.asked);
        EXPECT_FALSE(r.adapts());
        Feed(r, k_Late, 5);
        EXPECT_FLOAT_EQ(r.scale(), c.kept) << c.asked;
    }
}

TEST(RenderScale, LateFramesStepDownToTheFloorAndNoFurther) {
    RenderScale r;
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    Feed(r, k_OnTime, 0.45f);
    Feed(r, k_Late, 0.1f);  // two late frames of ~30: under a tenth of the window
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "a stray late frame is no reason";
    Feed(r, k_Late, 0.55f);
    EXPECT_FLOAT_EQ(r.scale(), 0.9f);
    Feed(r, k_Late, 0.5f);
    EXPECT_FLOAT_EQ(r.scale(), 0.8f);
    Feed(r, k_Late, 10);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
}

// A phone's 3x screen lets the scene come down to a third (one pixel a
// point); the floor itself stays within 0.25 to 0.5, and a fixed scale ignores it.
TEST(RenderScale, ALowerFloorIsReachedAndBounded) {
    struct Case {
        float floor, reached;
    } cases[] = {{1.0f / 3, 1.0f / 3}, {0.1f, 0.25f}, {0.8f, 0.5f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
    for (const Case& c : cases) {
        RenderScale r;
        r.SetFloor(c.floor);
        EXPECT_FLOAT_EQ(r.scale(), 1.0f) << c.floor << ": a floor alone does not lower the scale";
        Feed(r, k_Late, 10);
        EXPECT_FLOAT_EQ(r.scale(), c.reached) << c.floor;
    }
    // Moved to a screen of one pixel a point: the scale comes back up to its floor.
    RenderScale r;
    r.SetFloor(1.0f / 3);
    Feed(r, k_Late, 10);
    r.SetFloor(1.0f);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    RenderScale fixed = RenderScale::Fixed(0.75f);
    fixed.SetFloor(0.25f);
    Feed(fixed, k_Late, 5);
    EXPECT_FLOAT_EQ(fixed.scale(), 0.75f);
}

TEST(RenderScale, ACalmStepsUpButNotBackToAFailedLevelUntilItIsOld) {
    RenderScale r;
    Feed(r, k_Late, 1.0f);
    ASSERT_FLOAT_EQ(r.scale(), 0.8f);
    Feed(r, k_OnTime, 2.9f);
    EXPECT_FLOAT_EQ(r.scale(), 0.8f) << "too short a calm";
    Feed(r, k_OnTime, 0.2f);
    EXPECT_FLOAT_EQ(r.scale(), 0.8f) << "0.9 failed a moment ago";
    Feed(r, k_OnTime, 20);
    EXPECT_GT(r.scale(), 0.8f) << "an old failure may be tried again";
    Feed(r, k_OnTime, 60);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "never above full size";
}

TEST(RenderScale, LoadingStallsAndNonsenseAreNotCounted) {
    RenderScale r;
    for (float frame : {0.5f, 2.0f, 0.0f, -1.0f, std::numeric_limits<float>::infinity()})
        for (int i = 0; i < 20; ++i) r.AddFrame(frame, 60);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    // At 30 frames a second, a 30th of a second is on time.
    for (int i = 0; i < 60; ++i) r.AddFrame(k_Late, 30);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

}  // namespace
