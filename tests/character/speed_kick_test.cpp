// At top speed the run camera's field of view eases up to the kicked value and
// back down to the base once the track slows; with ReduceMotion on it never
// leaves the base.
#include <gtest/gtest.h>

#include <string>

#include "character/reduce_motion.h"
#include "character/run_track.h"
#include "character/speed_kick.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using game::ReduceMotion;
using game::SpeedKick;

namespace {

// A track whose speed ratio and moving flag the tests set by hand, so the field of view can be
// checked without running a real track. It makes itself the current track when enabled and steps
// down when destroyed; the fixture never hands it to SpeedKick directly. The fixture puts the kick
// on the camera's own object and sets the base view before adding it. Each test then changes the
// ratio, the moving flag or ReduceMotion and steps frames to watch the view respond.
class FakeTrack final : public game::RunTrack {
public:
    static void DescribeFields(FieldList<FakeTrack>&) {}
    void OnEnable() override { BecomeCurrent(false); }
    void OnDestroy() override { StopBeingCurrent(); }
    float speed() const override { return 0; }
    float speedRatio() const override { return ratio; }
    float worldDistance() const override { return 0; }
    int score() const override { return 0; }
    bool isMoving() const override { return moving; }
    bool isTutorial() const override { return false; }
    float laneWidth() const override { return 1; }
    std::string currentThemeName() const override { return {}; }
    void StopMove() override { moving = false; }
    // Ignores its argument and leaves the ratio alone, so a test that wants a restart at low speed
    // must set the ratio itself.
    void StartMove(bool) override { moving = true; }
    float ratio = 0;
    bool moving = true;
};
RUNNER_REGISTER_TYPE(FakeTrack)

class SpeedKickTest : public testing_support::EngineFixture {
protected:
    std::string DataDir() const override { return data.path(); }
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* cam = CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = k_Base;
        kick = cam->AddComponent<SpeedKick>();
        track = CreateObject("Track")->AddComponent<FakeTrack>();
        Step();
    }
    // Long enough for any ease to finish.
    void Settle() { Step(static_cast<int>(kick->easeSeconds / k_Step) + 5); }
    static constexpr float k_Base = 60;
    testing_support::TempDir data;
    Camera* camera = nullptr;
    SpeedKick* kick = nullptr;
    FakeTrack* track = nullptr;
};

TEST_F(SpeedKickTest, TopSpeedWidensTheViewSmoothlyAndASlowerTrackNarrowsItBack) {
    // The checks below rely on a kick of some size: with none, the view could not lie strictly
    // between the base and the full value.
    ASSERT_GT(kick->kickDegrees, 1.0f);
    ASSERT_LT(kick->kickDegrees, 12.0f) << "a few degrees";
    track->ratio = 0.95f;  // fast, not yet the top
    Settle();
    EXPECT_EQ(camera->fieldOfView, k_Base) << "below top speed nothing widens";

    track->ratio = 1.0f;
    float last = camera->fieldOfView;
    Step(3);
    EXPECT_GT(camera->fieldOfView, k_Base);
    EXPECT_LT(camera->fieldOfView, k_Base + kick->kickDegrees) << "eases in, no jump";
    // The first pass compares with the view from before the three steps above, so four frames of
    // easing together must stay under one degree. After the loop 63 frames have passed, and the
    // ease must be complete by then.
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_GE(camera->fieldOfView, last);
        EXPECT_LT(camera->fieldOfView - last, 1.0f) << "no step of a degree in a frame";
        last = camera->fieldOfView;
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base + kick->kickDegrees);

    // The ratio is still 1 here, so the stopped track alone has to bring the view back.
    track->StopMove();  // a hit stops the runner
    Step(3);
    EXPECT_LT(camera->fieldOfView, k_Base + kick->kickDegrees);
    EXPECT_GT(camera->fieldOfView, k_Base) << "eases out, no jump";
    Settle();
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base);

    // The reverse case: the track moves again but its ratio is 0, so moving without top speed must
    // not widen the view.
    track->StartMove(true);
    track->ratio = 0;  // a restart runs at the lowest speed
    Settle();
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base);
}

TEST_F(SpeedKickTest, ReduceMotionKeepsTheBaseViewEvenMidKick) {
    ReduceMotion::Set(true);
    track->ratio = 1.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_EQ(camera->fieldOfView, k_Base);
    }
    // The ratio has stayed at 1, so lifting the setting is enough to let the kick ease in.
    ReduceMotion::Set(false);
    Settle();
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base + kick->kickDegrees);
    ReduceMotion::Set(true);  // switched on in the middle of a run
    // A single frame, not Settle: with the setting on, the kick has to go without easing out.
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base) << "taken back at once";
    ReduceMotion::Set(false);
}

TEST_F(SpeedKickTest, DisablingTakesBackExactlyWhatItAddedAndKeepsOthersChanges) {
    track->ratio = 1.0f;
    Settle();
    // The view is now 60 plus the kick plus 10. Disabling must subtract just the kick and leave
    // 70; writing the base back would give 60 and lose the other change.
    camera->fieldOfView += 10;  // someone else sets the view meanwhile
    kick->SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, k_Base + 10);
}

}  // namespace
