// A hit flashes the screen and shakes the camera briefly; the camera ends
// exactly where whatever placed it left it; with ReduceMotion on (the
// settings' switch, kept in the preferences) the flash stays but the camera
// never moves.
#include <gtest/gtest.h>

#include "character/hit_feedback.h"
#include "character/reduce_motion.h"
#include "character/run_events.h"
#include "platform/io/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using game::HitFeedback;
using game::ReduceMotion;

namespace {

// The fixture builds a small scene, a rig with a camera child and a separate object carrying
// HitFeedback, and the tests drive it only through the shared runnerHit event. Camera checks use
// local positions, so they measure movement relative to the rig. The placed position is not the
// origin, so a camera reset to zero would not pass for one put back correctly. ReduceMotion is
// stored in the preferences, and each run gets its own temporary data folder.
class HitFeedbackTest : public testing_support::EngineFixture {
protected:
    std::string DataDir() const override { return data.path(); }
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* rig = CreateObject("Rig");
        SceneObject* cam = CreateObject("Camera", &rig->transform());
        cam->AddComponent<Camera>();
        cam->transform().SetLocalPosition(k_Placed);
        camera = &cam->transform();
        feedback = CreateObject("Feedback")->AddComponent<HitFeedback>();
        Step();
    }
    static constexpr Vec3 k_Placed{0, 2.5f, -4};
    testing_support::TempDir data;
    Transform* camera = nullptr;
    HitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, AHitShakesAndFlashesBrieflyAndTheCameraEndsWhereItWas) {
    ASSERT_FALSE(ReduceMotion::IsOn()) << "off by default";
    game::RunEvents::Get().runnerHit.Raise(true, 2);
    Step(3);
    EXPECT_TRUE(feedback->shaking());
    EXPECT_GT((camera->localPosition() - k_Placed).Length(), 0.01f) << "the camera shakes";
    ASSERT_NE(feedback->flash(), nullptr);
    EXPECT_GT(feedback->flash()->color.a, 0.1f) << "the screen flashes";
    EXPECT_FALSE(feedback->flash()->raycastTarget) << "the flash never takes a touch";
    // Something else moves the camera during the shake (the run follows the runner).
    camera->SetLocalPosition(camera->localPosition() + Vec3{1, 0, 0});
    // Steps a full shake length on top of the three frames already run; the two extra frames cover
    // the fraction the cast to int cuts off.
    Step(static_cast<int>(HitFeedback::k_ShakeSeconds / k_Step) + 2);
    EXPECT_FALSE(feedback->shaking()) << "the shake is brief";
    // The camera must end at (1, 2.5, -4): the placed position plus the outside move. Restoring a
    // position saved at the hit would give (0, 2.5, -4), a distance of 1 from that, and fail.
    const Vec3 end = camera->localPosition() - (k_Placed + Vec3{1, 0, 0});
    EXPECT_LT(end.Length(), 1e-4f) << "back exactly where it was placed";
    EXPECT_EQ(feedback->flash()->color.a, 0.0f) << "the flash has faded";
}

TEST_F(HitFeedbackTest, ReduceMotionKeepsTheFlashButNeverMovesTheCamera) {
    ReduceMotion::Set(true);
    EXPECT_EQ(Prefs::GetInt(ReduceMotion::k_PrefsKey), 1) << "kept in the preferences";
    game::RunEvents::Get().runnerHit.Raise(true, 2);
    // Compares after every frame and without tolerance, because a shake that had already ended
    // would leave no trace in a single check at the end.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_EQ(camera->localPosition().x, k_Placed.x);
        EXPECT_EQ(camera->localPosition().y, k_Placed.y);
    }
    EXPECT_FALSE(feedback->shaking());
    ASSERT_NE(feedback->flash(), nullptr);
    ReduceMotion::Set(false);
    EXPECT_FALSE(ReduceMotion::IsOn());
}

}  // namespace
