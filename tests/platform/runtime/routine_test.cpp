// Routines: eager start, resumption in the frame order, game-time waits
// frozen at time scale 0, stopping with the host, nesting, and the
// process-wide host that survives scene changes.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/runtime/time.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "support/probes.h"

using namespace platform;
using testing_support::ProbeCalls;

namespace {
// Each test starts coroutines on a Host or on the global host, advances frames with the fixture's
// Step, and reads the outcome from a log or from flags. Host writes its Update and LateUpdate into
// the same kind of log as the routines, so one vector can show how both interleave. The routines
// hold references to locals of the test, so a routine must end or be stopped before those locals
// go away. No routine here gets past a wait unless frames are stepped.
class Host : public Behaviour {
public:
    // Dereferenced without a null check, so a test must set it before the first Step that updates
    // an active Host.
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// As a local of a coroutine it lives in the coroutine's frame, so its destructor shows when that
// frame is destroyed.
struct Witness {
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

Routine Stages(std::vector<std::string>& log) {
    log.push_back("first step");
    co_await NextFrame();
    log.push_back("NextFrame");
    co_await EndOfFrame();
    log.push_back("EndOfFrame");
    // Already resumed at the end of a frame, the routine must wait for the next frame's end here
    // and not run on in the same pass.
    co_await EndOfFrame();
    log.push_back("EndOfFrame again");
}

Routine WaitThenFlag(float seconds, bool& flag) {
    co_await WaitSeconds(seconds);
    flag = true;
}

// Never finishes by itself, so destroyed turns true only when the routine is stopped from outside.
// steps counts the eager start plus one for each resumption.
Routine Guarded(bool& destroyed, int& steps) {
    Witness w{&destroyed};
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent after child");
    co_await Child(log);
    log.push_back("parent end");
}

class RoutineTest : public testing_support::EngineFixture {};

TEST_F(RoutineTest, RunsToItsFirstWaitInsideTheStartingCall) {
    std::vector<std::string> log;
    Host* host = CreateObject("host")->AddComponent<Host>();
    host->log = &log;
    host->StartRoutine(Stages(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
}

TEST_F(RoutineTest, WaitsResumeInFrameOrder) {
    std::vector<std::string> log;
    Host* host = CreateObject("host")->AddComponent<Host>();
    host->log = &log;
    host->StartRoutine(Stages(log));
    Step();
    // NextFrame resumes after Update, EndOfFrame after LateUpdate of the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first step", "Update", "NextFrame", "LateUpdate", "EndOfFrame"}));
    Step();
    EXPECT_EQ(log.back(), "EndOfFrame again");
}

// Brackets the half second: still waiting after 29 running frames, done after 31, which leaves the
// exact frame open to rounding. The 120 frames at scale 0 must add nothing to that.
TEST_F(RoutineTest, GameSecondsDoNotPassAtTimeScaleZero) {
    Host* host = CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->log = &log;
    bool done = false;
    host->StartRoutine(WaitThenFlag(0.5f, done));
    Time::SetTimeScale(0);
    Step(120);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    Step(29);
    EXPECT_FALSE(done);
    Step(2);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    for (bool destroy : {false, true}) {
        SceneObject* obj = CreateObject("host");
        Host* host = obj->AddComponent<Host>();
        std::vector<std::string> log;
        host->log = &log;
        bool destroyed = false;
        int steps = 0;
        host->StartRoutine(Guarded(destroyed, steps));
        Step(3);
        // One step from the eager start and one for each of the three frames: 1 + 3 = 4.
        EXPECT_EQ(steps, 4);
        if (destroy) {
            Destroy(obj);
        } else {
            obj->SetActive(false);
            EXPECT_TRUE(destroyed);  // the frame is gone at once, destructors ran
        }
        Step(3);
        EXPECT_TRUE(destroyed);
        // destruction waits for the end of the frame, so one more step runs first
        EXPECT_EQ(steps, destroy ? 5 : 4);
        if (!destroy) {
            obj->SetActive(true);
            Step(2);
            EXPECT_EQ(steps, 4);  // not resumed by reactivation
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    SceneObject* obj = CreateObject("host");
    Host* host = obj->AddComponent<Host>();
    obj->SetActive(false);
    bool destroyed = false;
    int steps = 0;
    LogCapture log;
    RoutineHandle h = host->StartRoutine(Guarded(destroyed, steps));
    EXPECT_FALSE(h);
    // The flag can only be set once the body has built its Witness, so the first stretch ran
    // before the refusal dropped the frame.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, AwaitingANestedRoutineRunsItToItsEnd) {
    std::vector<std::string> log;
    Host* host = CreateObject("host")->AddComponent<Host>();
    // Takes the host's own Update lines, so that log holds only what the nested routines write.
    std::vector<std::string> ignored;
    host->log = &ignored;
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Step();
    // The child's end, the parent's continuation and the second child's start all fall in one
    // frame; awaiting a child costs no frame beyond the child's own waits.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child",
                                             "child start"}));
    Step();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(RoutineScheduler::Get().Count(), 0);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    Host* host = CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> ignored;
    host->log = &ignored;
    bool d1 = false, d2 = false;
    int s1 = 0, s2 = 0;
    RoutineHandle h1 = host->StartRoutine(Guarded(d1, s1));
    // The handle is dropped on purpose: the routine keeps running without it.
    host->StartRoutine(Guarded(d2, s2));
    host->StopRoutine(h1);
    Step(2);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(d2);
    // Stopped before any frame, the first keeps its one eager step, while the second gets 1 + 2 =
    // 3.
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(s2, 3);
    host->StopAllRoutines();  // before the flags it writes go out of scope
    EXPECT_TRUE(d2);
}

TEST_F(RoutineTest, TheProcessWideHostSurvivesSceneChanges) {
    bool done = false;
    StartGlobalRoutine(WaitThenFlag(0.1f, done));
    // The wait is still pending when the active scene goes, so the flag is set only if the host
    // lives outside that scene.
    SceneGraph::Get().RemoveScene(SceneGraph::Get().ActiveScene());
    Step(10);
    EXPECT_TRUE(done);
}

}  // namespace
