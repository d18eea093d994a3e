// Pins down the controller: swipe recognition (threshold in screen widths,
// diagonals, one swipe per finger, the tutorial's gating), lane edges, jumps
// and slides measured in track distance at both ends of the speed range with
// the top half-way, jumps and slides cancelling each other with the body's box
// restored, the grounding after a stop, the inventory and a second copy of an
// active power-up kind only restarting its time.
#include <gtest/gtest.h>

#include <cmath>

#include "character/coin_magnet.h"
#include "character/extra_life.h"
#include "character_rig.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/screen.h"
#include "platform/runtime/time.h"

using namespace platform;
using namespace game;
using Access = game::TrackManagerTestAccess;

namespace {

class ControllerTest : public game::test::CharacterRigFixture {
protected:
    // A finger down, moved by `delta` pixels, held a frame and lifted.
    void Swipe(Vec2 delta) {
        ScriptedInput& in = ScriptedInput::Get();
        const Vec2 from{360, 640};
        in.Press(from);
        in.Wait(1);
        in.MoveTo(from + delta);
        in.Wait(1);
        in.Release();
        Step(5);
    }
};

TEST_F(ControllerTest, SwipesAreRecognisedPastOneHundredthOfTheScreenWidth) {
    ASSERT_EQ(Screen::width(), 720);  // 0.01 screen widths = 7.2 pixels
    struct Case {
        const char* what;
        Vec2 delta;
        int lane;
        bool jumping;
        bool sliding;
    };
    const Case cases[] = {
        {"just under, sideways", {7.0f, 0}, 1, false, false},
        {"just over, right", {7.5f, 0}, 2, false, false},
        {"just over, left", {-7.5f, 0}, 0, false, false},
        {"diagonal |dy| = |dx| is a lane change", {6.0f, 6.0f}, 2, false, false},
        {"diagonal down-left is a lane change", {-6.0f, -6.0f}, 0, false, false},
        {"short diagonal", {5.0f, -5.0f}, 1, false, false},
        {"up", {0, 8.0f}, 1, true, false},
        {"down", {0.5f, -8.0f}, 1, false, true},
        {"just under, up", {0, 7.1f}, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        StartRun(/*tutorial=*/true);  // no acceleration, so nothing ends the moves early
        ctrl->currentTutorialLevel = 3;
        ctrl->laneChangeSpeed = 100;
        Swipe(c.delta);
        EXPECT_EQ(ctrl->currentLane(), c.lane);
        EXPECT_EQ(ctrl->isJumping(), c.jumping);
        EXPECT_EQ(ctrl->isSliding(), c.sliding);
    }
}

TEST_F(ControllerTest, SwipeActsInTheFirstFrameItIsLongEnoughAndOncePerFinger) {
    StartRun();
    ScriptedInput& in = ScriptedInput::Get();
    in.Press({100, 100});
    Step(2);
    in.MoveTo({104, 100});  // 4 px: not yet
    Step();
    EXPECT_EQ(ctrl->currentLane(), 1);
    in.MoveTo({110, 100});  // 10 px: now, with the finger still down
    Step();
    EXPECT_EQ(ctrl->currentLane(), 2);
    in.MoveTo({100, 100});  // back past the start: the same finger swipes no more
    Step();
    in.MoveTo({80, 100});
    Step();
    EXPECT_EQ(ctrl->currentLane(), 2);
    in.Release();
    Step(2);
    Swipe({-20, 0});
    EXPECT_EQ(ctrl->currentLane(), 1);
}

TEST_F(ControllerTest, LaneEdgesAndMovesBeforeRunning) {
    StartRun();
    ctrl->ChangeLane(+1);
    ctrl->ChangeLane(+1);
    EXPECT_EQ(ctrl->currentLane(), 2);
    EXPECT_FLOAT_EQ(ctrl->targetPosition().x, tm->laneOffset);
    ctrl->ChangeLane(-1);
    ctrl->ChangeLane(-1);
    ctrl->ChangeLane(-1);
    EXPECT_EQ(ctrl->currentLane(), 0);
    EXPECT_FLOAT_EQ(ctrl->targetPosition().x, -tm->laneOffset);

    ctrl->StopMoving();
    ctrl->ChangeLane(+1);
    ctrl->Jump();
    ctrl->Slide();
    EXPECT_EQ(ctrl->currentLane(), 0);
    EXPECT_FALSE(ctrl->isJumping());
    EXPECT_FALSE(ctrl->isSliding());
}

TEST_F(ControllerTest, BodyMovesTowardsItsLaneAtLaneChangeSpeed) {
    StartRun();
    ctrl->laneChangeSpeed = 3.0f;
    ctrl->ChangeLane(+1);
    Step(6);  // 0.1 s at 3 units/s
    EXPECT_NEAR(body->transform().localPosition().x, 0.3f, 1e-4f);
    Step(60);
    EXPECT_FLOAT_EQ(body->transform().localPosition().x, tm->laneOffset);
}

TEST_F(ControllerTest, DownSwipeInTheTutorial) {
    StartRun(/*tutorial=*/true);
    ctrl->currentTutorialLevel = 0;
    Swipe({0, -20});
    EXPECT_FALSE(ctrl->isJumping());
    EXPECT_FALSE(ctrl->isSliding());
    EXPECT_TRUE(ctrl->tutorialWaitingForValidation);

    ctrl->currentTutorialLevel = 1;  // slides not taught yet: a downward swipe jumps
    Swipe({0, -20});
    EXPECT_TRUE(ctrl->isJumping());
    EXPECT_FALSE(ctrl->isSliding());
    EXPECT_FALSE(ctrl->tutorialWaitingForValidation);
}

// Distance covered by one jump, and the distance at which the body was highest.
struct JumpTrace {
    float length = 0;
    float topAt = 0;
    float top = 0;
};

class JumpTest : public ControllerTest {
protected:
    JumpTrace Trace(float speed) {
        StartRun(/*tutorial=*/true);  // constant speed
        Access::SetSpeed(*tm, speed);
        ctrl->laneChangeSpeed = 1000;  // the body follows the arc exactly
        ctrl->Jump();
        const float start = tm->worldDistance();
        JumpTrace tr;
        for (int i = 0; i < 600 && ctrl->isJumping(); ++i) {
            Step();
            const float y = body->transform().localPosition().y;
            if (y > tr.top) {
                tr.top = y;
                tr.topAt = tm->worldDistance() - start;
            }
        }
        tr.length = tm->worldDistance() - start;
        return tr;
    }
};

TEST_F(JumpTest, LengthFollowsTheSpeedRatioWithTheTopHalfWay) {
    struct Case {
        float speed;
        float length;
    };
    for (Case c : {Case{5.0f, 2.0f}, Case{10.0f, 4.0f}}) {  // ratio 0 and 1 of 5..10
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        JumpTrace tr = Trace(c.speed);
        const float step = c.speed / 60.0f;
        EXPECT_GE(tr.length, c.length - step);
        EXPECT_LE(tr.length, c.length + 2 * step);
        EXPECT_NEAR(tr.topAt, c.length / 2, 1.5f * step);
        EXPECT_NEAR(tr.top, ctrl->jumpHeight, 0.02f);
        EXPECT_FLOAT_EQ(body->transform().localPosition().y, 0.0f);
    }
}

TEST_F(ControllerTest, JumpAndSlideCancelEachOtherAndTheBoxIsRestored) {
    StartRun(/*tutorial=*/true);
    const Vec3 size = box->size, center = box->center;

    ctrl->Slide();
    EXPECT_TRUE(ctrl->isSliding());
    EXPECT_FLOAT_EQ(box->size.y, size.y / 2);
    EXPECT_FLOAT_EQ(box->center.y - box->size.y / 2, center.y - size.y / 2);  // bottom stays

    ctrl->Jump();
    EXPECT_TRUE(ctrl->isJumping());
    EXPECT_FALSE(ctrl->isSliding());
    EXPECT_EQ(box->size, size);
    EXPECT_EQ(box->center, center);
    EXPECT_TRUE(animator->GetBool("Jumping"));
    EXPECT_FALSE(animator->GetBool("Sliding"));

    ctrl->laneChangeSpeed = 1000;
    Step(12);  // well up the arc
    ASSERT_GT(body->transform().localPosition().y, 0.5f);
    ctrl->laneChangeSpeed = 6.0f;
    ctrl->Slide();  // the jump ends at once; the body falls at laneChangeSpeed
    EXPECT_FALSE(ctrl->isJumping());
    EXPECT_TRUE(ctrl->isSliding());
    const float y0 = body->transform().localPosition().y;
    Step();
    EXPECT_NEAR(body->transform().localPosition().y, y0 - 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(box->size.y, size.y / 2);
}

TEST_F(ControllerTest, SlideEndsByTrackDistance) {
    StartRun(/*tutorial=*/true);
    Access::SetSpeed(*tm, 5.0f);
    ctrl->Slide();
    const float start = tm->worldDistance();
    for (int i = 0; i < 200 && ctrl->isSliding(); ++i) Step();
    EXPECT_NEAR(tm->worldDistance() - start, ctrl->slideLength, 2 * 5.0f / 60.0f);
    EXPECT_FLOAT_EQ(box->size.y, 1.0f);
    EXPECT_FLOAT_EQ(box->center.y, 0.5f);
}

TEST_F(ControllerTest, JumpEndsTheFrameAfterTheTrackStopsAndFreezesWhilePaused) {
    StartRun(/*tutorial=*/true);
    Access::SetSpeed(*tm, 5.0f);
    ctrl->laneChangeSpeed = 2.0f;
    ctrl->Jump();
    Step(10);
    // Paused: time stands still and the jump waits for the track.
    tm->StopMove();
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
    const float y = body->transform().localPosition().y;
    Step(5);
    EXPECT_TRUE(ctrl->isJumping());
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, y);
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);
    tm->StartMove(false);
    Step();
    EXPECT_TRUE(ctrl->isJumping());

    // A hit stops the track: the jump ends next frame, the body comes down at laneChangeSpeed.
    ctrl->StopMoving();
    Step();
    EXPECT_FALSE(ctrl->isJumping());
    const float y1 = body->transform().localPosition().y;
    ASSERT_GT(y1, 0.1f);
    Step();
    EXPECT_NEAR(body->transform().localPosition().y, std::max(0.0f, y1 - 2.0f / 60.0f), 1e-4f);
}

TEST_F(ControllerTest, ShadowLiesOnTheObstacleBelowElseOnTheGround) {
    StartRun(/*tutorial=*/true);
    SceneObject* shadow = CreateObject("Shadow");
    ctrl->blobShadow = shadow;
    Step();
    const Vec3 b = body->transform().position();
    EXPECT_NEAR(shadow->transform().position().y, CharacterInputController::k_ShadowGroundOffset, 1e-5f);
    EXPECT_NEAR(shadow->transform().position().x, b.x, 1e-5f);
    EXPECT_NEAR(shadow->transform().position().z, b.z, 5.0f / 60.0f + 1e-4f);  // the rig may move after it

    SceneObject* crate = CreateObject("Crate");
    crate->SetLayer(9);
    auto* c = crate->AddComponent<BoxCollider>();
    c->size = {1, 0.5f, 40};
    crate->transform().SetPosition({b.x, 0.25f, b.z});  // top at 0.5, long enough to run along
    ctrl->laneChangeSpeed = 0;  // the body stays where it is put
    body->transform().SetLocalPosition({0, 0.8f, 0});
    Step();
    EXPECT_NEAR(shadow->transform().position().y, 0.5f + CharacterInputController::k_ShadowGroundOffset, 1e-3f);
}

TEST_F(ControllerTest, InventoryIsKeptWhileItCannotBeUsed) {
    StartRun();
    SceneObject* lifeObj = CreateObject("Life");
    auto* life = lifeObj->AddComponent<ExtraLife>();
    life->duration = 1;
    lifeObj->SetActive(false);
    ctrl->inventory = life;
    ASSERT_EQ(ctrl->currentLife(), 3);
    ctrl->UseInventory();  // full lives: kept
    EXPECT_EQ(ctrl->inventory.get(), life);
    EXPECT_TRUE(ctrl->consumables().empty());

    ctrl->SetCurrentLife(2);
    ctrl->UseInventory();
    EXPECT_EQ(ctrl->inventory.get(), nullptr);
    ASSERT_EQ(ctrl->consumables().size(), 1u);
    EXPECT_EQ(ctrl->currentLife(), 3);
    EXPECT_EQ(lifeObj->transform().parent(), &ctrl->transform());
    EXPECT_FALSE(lifeObj->activeSelf());
}

TEST_F(ControllerTest, SecondCopyOfAnActiveKindOnlyRestartsItsTime) {
    StartRun();
    auto make = [](const char* name) {
        SceneObject* o = CreateObject(name);
        auto* m = o->AddComponent<CoinMagnet>();
        m->duration = 5;
        return m;
    };
    CoinMagnet* first = make("Magnet1");
    ctrl->UseConsumable(first);
    for (int i = 0; i < 30; ++i) {
        first->Tick(*ctrl);
        Step();
    }
    ASSERT_GT(first->timeActive(), 0.4f);
    CoinMagnet* second = make("Magnet2");
    Ref<SceneObject> secondObj(&second->sceneObject());
    ctrl->UseConsumable(second);
    EXPECT_FLOAT_EQ(first->timeActive(), 0.0f);
    ASSERT_EQ(ctrl->consumables().size(), 1u);
    EXPECT_EQ(ctrl->consumables()[0].get(), first);
    Step();
    EXPECT_FALSE(secondObj);  // the new copy is gone
}

}  // namespace
