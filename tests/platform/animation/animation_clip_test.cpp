// Pins down how a clip samples its curves: linear interpolation between keys,
// end values held outside the keys, looping and clamped time, Euler and
// quaternion rotations, and the content checks that reject a bad clip.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "support/math_expect.h"

using namespace platform;
using animtest::CurveSpec;

namespace {

class AnimationClipTest : public animtest::AnimationFixture {};

using testing_support::ExpectNear;

TEST_F(AnimationClipTest, PositionAndScaleInterpolateLinearlyAndHoldTheEnds) {
    AnimationClip* clip = MakeClip(2, false,
                                   {{"Body", "position", {{0, {0, 0, 0}}, {1, {2, 4, 0}}}},
                                    {"Body", "scale", {{0.5f, {1, 1, 1}}, {1.5f, {3, 1, 1}}}}});
    // Compiled curves keep the order in which the clip lists them, here position and then scale.
    // They are sampled directly, with no animator or tick involved.
    const AnimationCurve& pos = clip->compiledCurves()[0];
    const AnimationCurve& scale = clip->compiledCurves()[1];
    struct Case { float t; Vec3 pos; Vec3 scale; };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, {1, 1, 1}},   // before the first key
        {0.0f, {0, 0, 0}, {1, 1, 1}},
        {0.25f, {0.5f, 1, 0}, {1, 1, 1}},  // scale's first key is at 0.5
        {0.5f, {1, 2, 0}, {1, 1, 1}},
        {1.0f, {2, 4, 0}, {2, 1, 1}},
        {1.5f, {2, 4, 0}, {3, 1, 1}},    // position holds its last key
        {5.0f, {2, 4, 0}, {3, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // For 5.0, WrapTime clamps to the clip's 2 s and the curve then holds its last key. Scale
        // at 1.0 is midway between its keys at 0.5 and 1.5, so x is 1 + 2 * 0.5 = 2.
        ExpectNear(pos.SampleVector(clip->WrapTime(c.t)), c.pos);
        ExpectNear(scale.SampleVector(clip->WrapTime(c.t)), c.scale);
    }
}

TEST_F(AnimationClipTest, LoopingWrapsTimeAndNonLoopingClamps) {
    AnimationClip* looping = MakeClip(2, true, {{"", "position", {{0, {0, 0, 0}}, {2, {0, 0, 4}}}}});
    AnimationClip* once = MakeClip(2, false, {{"", "position", {{0, {0, 0, 0}}, {2, {0, 0, 4}}}}});
    struct Case { float playTime; float loopedZ; float onceZ; };
    // z is twice the clip time. Looped, 2.5 becomes 0.5 and gives 1, -0.5 wraps up to 1.5 and
    // gives 3, and 4.0 counts as the start of a loop, not the end. Clamped, -0.5 gives 0, and from
    // 2 s on z stays at 4.
    const Case cases[] = {
        {0.5f, 1, 1}, {1.5f, 3, 3}, {2.5f, 1, 4}, {4.0f, 0, 4}, {5.0f, 2, 4}, {-0.5f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTime);
        EXPECT_NEAR(looping->compiledCurves()[0].SampleVector(looping->WrapTime(c.playTime)).z, c.loopedZ, 1e-4f);
        EXPECT_NEAR(once->compiledCurves()[0].SampleVector(once->WrapTime(c.playTime)).z, c.onceZ, 1e-4f);
    }
}

TEST_F(AnimationClipTest, EulerRotationTurnsThroughTheKeyedAngles) {
    // 0 -> 360 degrees is a whole turn, not "no change"
    AnimationClip* clip = MakeClip(1, true, {{"Body", "rotation", {{0, {0, 0, 0}}, {1, {0, 360, 0}}}}});
    const AnimationCurve& curve = clip->compiledCurves()[0];
    // Three numbers per key select the Euler form, where the angles themselves are interpolated.
    // As quaternions, 0 and 360 degrees are the same rotation and nothing would turn.
    EXPECT_EQ(curve.property, AnimatedProperty::EulerRotation);
    const float angles[] = {0.25f, 0.5f, 0.75f};
    for (float t : angles) {
        SCOPED_TRACE(t);
        EXPECT_LT(Quat::Angle(curve.SampleRotation(t), Quat::AngleAxis(360 * t, Vec3::Up())), 0.05f);
    }
}

TEST_F(AnimationClipTest, QuaternionRotationSlerpsTheShortWay) {
    Quat quarter = Quat::AngleAxis(90, Vec3::Up());
    // the second key is written in the opposite hemisphere: same rotation, and the short way must be taken
    AnimationClip* clip = MakeClip(1, false,
                                   {{"Body", "rotation", {{0, {0, 0, 0, 1}}, {1, {-quarter.x, -quarter.y, -quarter.z, -quarter.w}}}}});
    const AnimationCurve& curve = clip->compiledCurves()[0];
    // Four numbers per key select the quaternion form under the same property name.
    EXPECT_EQ(curve.property, AnimatedProperty::QuatRotation);
    // Halfway to 90 is 45 degrees. If the sign of the second key were taken as written, the blend
    // would go 270 degrees the other way round and stand at -135 here.
    EXPECT_LT(Quat::Angle(curve.SampleRotation(0.5f), Quat::AngleAxis(45, Vec3::Up())), 0.05f);
    EXPECT_LT(Quat::Angle(curve.SampleRotation(1.0f), quarter), 0.05f);
}

TEST_F(AnimationClipTest, LengthDefaultsToTheLastKey) {
    AnimationClip* clip = MakeClip(0, false,
                                   {{"A", "position", {{0, {0, 0, 0}}, {0.75f, {1, 0, 0}}}},
                                    {"B", "scale", {{0, {1, 1, 1}}, {1.25f, {2, 2, 2}}}}});
    // The length passed in was 0, so it comes from the latest key of the whole clip: 1.25 from B,
    // not 0.75 from A.
    EXPECT_FLOAT_EQ(clip->length, 1.25f);
}

TEST_F(AnimationClipTest, BadContentIsRejectedWithTheCurveNamed) {
    struct Case {
        const char* what;
        CurveSpec curve;
        const char* fragment;
    };
    // Key times must rise strictly, so equal times fail as well. In a rotation curve the first key
    // settles the form, three numbers or four, and a later key has to match it.
    const Case cases[] = {
        {"unknown property", {"Body", "colour", {{0, {1, 1, 1}}}}, "curve 0 (Body colour)"},
        {"position with four numbers", {"Body", "position", {{0, {1, 1, 1, 1}}}}, "expected"},
        {"keys out of order", {"Body", "position", {{1, {0, 0, 0}}, {0.5f, {1, 0, 0}}}}, "key 1 is not after"},
        {"two keys at one time", {"Body", "position", {{1, {0, 0, 0}}, {1, {1, 0, 0}}}}, "key 1 is not after"},
        {"mixed rotation forms", {"Body", "rotation", {{0, {0, 0, 0}}, {1, {0, 0, 0, 1}}}}, "has 4 numbers"},
        {"no keys", {"Body", "position", {}}, "has no keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled by hand rather than through MakeClip, so that the test itself sees the result and
        // the error text of Build.
        AnimationClip clip;
        AnimationCurveDesc d;
        d.path = c.curve.path;
        d.property = c.curve.property;
        for (const auto& [t, v] : c.curve.keys) d.keys.push_back({t, v});
        clip.curves.push_back(d);
        std::string error;
        EXPECT_FALSE(clip.Build(error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
