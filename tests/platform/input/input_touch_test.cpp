// The input service turns raw finger and key events into one phase per
// finger and frame (Began and Ended of a quick tap on successive frames,
// merged moves, Stationary when still), and the scripted input spreads taps
// and swipes over successive frames.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/runtime/engine.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {
using testing_support::k_FrameStep;

// A snapshot of one frame's first touch, copied out so that it can still be compared after later
// ticks. `count` is kept apart because the other fields mean nothing when it is 0.
struct Frame {
    int count;
    TouchPhase phase;
    Vec2 position, delta;
};

Frame Capture() {
    // Canceled with zero vectors stands in when no finger is down. Touch 0 is read only when it
    // exists, since an out-of-range GetTouch logs an error.
    Frame f{Input::touchCount(), TouchPhase::Canceled, {}, {}};
    if (f.count > 0) {
        Touch t = Input::GetTouch(0);
        f.phase = t.phase;
        f.position = t.position;
        f.delta = t.deltaPosition;
    }
    return f;
}
}  // namespace

TEST(InputTouch, DownAndUpBetweenFramesShowBeganThenEnded) {
    Engine engine;
    InputSystem& in = InputSystem::Get();
    // Both events arrive before the first Tick, so the finger is already up when the frame begins.
    // The Ended phase has to wait for the second frame, and the touch is gone in the third.
    in.PushFingerDown(3, {10, 20});
    in.PushFingerUp(3, {10, 20});
    engine.Tick(k_FrameStep);
    Frame a = Capture();
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    engine.Tick(k_FrameStep);
    Frame b = Capture();
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(b.phase, TouchPhase::Ended);
    engine.Tick(k_FrameStep);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTouch, MovesOfOneFrameMergeAndStillFingerIsStationary) {
    Engine engine;
    InputSystem& in = InputSystem::Get();
    in.PushFingerDown(0, {100, 100});
    engine.Tick(k_FrameStep);
    // The delta runs from the last frame's position to the final move: (130, 90) minus (100, 100)
    // is (30, -10). The step between the two moves alone would be (20, -10).
    in.PushFingerMove(0, {110, 100});
    in.PushFingerMove(0, {130, 90});
    engine.Tick(k_FrameStep);
    Frame moved = Capture();
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, Vec2(130, 90));
    EXPECT_EQ(moved.delta, Vec2(30, -10));
    engine.Tick(k_FrameStep);
    Frame still = Capture();
    EXPECT_EQ(still.phase, TouchPhase::Stationary);
    EXPECT_EQ(still.delta, Vec2(0, 0));
    // The finger lifts 10 to the right of where it last rested, so the Ended frame has to carry
    // that last bit of travel as its delta.
    in.PushFingerUp(0, {140, 90});
    engine.Tick(k_FrameStep);
    Frame ended = Capture();
    EXPECT_EQ(ended.phase, TouchPhase::Ended);
    EXPECT_EQ(ended.delta, Vec2(10, 0));
}

TEST(InputTouch, FingersAreIndependentAndCancelEndsWithoutPosition) {
    Engine engine;
    InputSystem& in = InputSystem::Get();
    in.PushFingerDown(1, {0, 0});
    engine.Tick(k_FrameStep);
    in.PushFingerDown(2, {50, 50});
    in.PushFingerCancel(1);
    engine.Tick(k_FrameStep);
    // An assertion that stops the test, because the lines below read touches 0 and 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // A canceled touch is reported for one frame and then dropped, which moves finger 2 from index
    // 1 to index 0. Only fingerId follows a finger across frames; the index does not.
    engine.Tick(k_FrameStep);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputTouch, OutOfRangeTouchIsLoggedAndSafe) {
    Engine engine;
    LogCapture log;
    engine.Tick(k_FrameStep);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[input] GetTouch(0) out of range"));
}

TEST(InputTouch, ScriptedSwipeGivesBeganMovedEndedOnSuccessiveFrames) {
    Engine engine;
    // The second argument is an offset, not an end point: three moves of (0, -100) lead from (360,
    // 400) to (360, 100).
    ScriptedInput::Get().Swipe({360, 400}, {0, -300}, 3);
    std::vector<Frame> frames;
    // Six ticks cover one Began, three Moved, one Ended and a last frame without touches.
    for (int i = 0; i < 6; ++i) {
        engine.Tick(k_FrameStep);
        frames.push_back(Capture());
    }
    ASSERT_EQ(frames[0].count, 1);
    EXPECT_EQ(frames[0].phase, TouchPhase::Began);
    EXPECT_EQ(frames[0].position, Vec2(360, 400));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(frames[i].phase, TouchPhase::Moved) << "frame " << i;
        EXPECT_FLOAT_EQ(frames[i].delta.y, -100) << "frame " << i;
    }
    EXPECT_EQ(frames[4].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[4].position, Vec2(360, 100));
    EXPECT_EQ(frames[5].count, 0);
    EXPECT_FALSE(ScriptedInput::Get().busy());
}

TEST(InputTouch, ScriptedStepsRunInSequence) {
    Engine engine;
    ScriptedInput& script = ScriptedInput::Get();
    // The steps are queued here and played by the ticks below: two frames for the tap, one for the
    // press, two for the wait and one for the release, six in all.
    script.Tap({10, 10});
    script.Press({20, 20});
    script.Wait(2);
    script.Release();
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                   TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        engine.Tick(k_FrameStep);
        // Exactly one touch in each frame also shows that no empty frame falls between the tap's
        // Ended and the press's Began.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
    }
    // The Ended touch of the last tick is still readable here. Release takes no position, so the
    // touch keeps that of the press.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(20, 20));
}

TEST(InputKeys, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    Engine engine;
    InputSystem& in = InputSystem::Get();
    // The release is held back a frame, so code that polls once per frame sees the key both go
    // down and come up.
    in.PushKeyDown(KeyCode::LeftArrow);
    in.PushKeyUp(KeyCode::LeftArrow);
    in.PushText("hi");
    engine.Tick(k_FrameStep);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_EQ(Input::inputString(), "hi");
    engine.Tick(k_FrameStep);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_EQ(Input::inputString(), "");
}

TEST(InputScreen, DefaultsToPortraitAndRefusesBadSizes) {
    Engine engine;
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    LogCapture log;
    // One bad dimension refuses the whole call, so the valid height is not applied alone. The
    // "0x500" in the warning is width 0 by height 500, not a hexadecimal number.
    Screen::SetSize(0, 500);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused screen size 0x500"));
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}
