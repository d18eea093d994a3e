// Pins down the simple Animation player: it starts on its own when enabled
// (unless told not to), loops or stops on the last pose, Stop keeps the pose,
// Play restarts, and without a clip it does nothing.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/core/log_capture.h"

using namespace platform;
using namespace animtest;

namespace {

class AnimationPlayerTest : public AnimationFixture {
protected:
    // The player sits on Body and animates Body and its child Head.
    Animation* MakePlayer(AnimationClip* clip, bool automatic) {
        SceneObject* rig = MakeRig();
        SceneObject& body = rig->transform().Find("Body")->sceneObject();
        body.SetActive(false);  // fields are set before it is enabled, as when loaded from a file
        auto* player = body.AddComponent<Animation>();
        player->clip = clip;
        player->playAutomatically = automatic;
        body.SetActive(true);
        return player;
    }
};

TEST_F(AnimationPlayerTest, PlaysAutomaticallyAndLoops) {
    AnimationClip* clip = MakeClip(1, true, {{"Head", "position", {{0, {0, 0, 0}}, {1, {0, 0, 4}}}}});
    Animation* player = MakePlayer(clip, true);
    Transform* head = player->transform().Find("Head");
    EXPECT_TRUE(player->isPlaying());
    Run(0.25f);
    EXPECT_NEAR(head->localPosition().z, 1.0f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(head->localPosition().z, 1.0f, 1e-4f) << "one loop later";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AnimationPlayerTest, AClipThatDoesNotLoopStopsOnItsLastPose) {
    AnimationClip* clip = MakeClip(0.5f, false,
                                   {{"", "scale", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}},
                                    {"Head", "rotation", {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}}}});
    Animation* player = MakePlayer(clip, false);
    EXPECT_FALSE(player->isPlaying());
    Run(0.25f);
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 1.0f) << "not started yet";

    player->Play();
    Run(0.375f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->transform().localScale().x, 1.75f, 1e-4f);
    Run(0.25f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_LT(Quat::Angle(player->transform().Find("Head")->localRotation(), Quat::Euler(90, 0, 0)), 0.05f);

    player->Play();  // restarts from the beginning
    engine.Tick(0.125f);
    EXPECT_NEAR(player->transform().localScale().x, 1.25f, 1e-4f);
}

TEST_F(AnimationPlayerTest, StopKeepsThePose) {
    AnimationClip* clip = MakeClip(1, true, {{"", "position", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}});
    Animation* player = MakePlayer(clip, true);
    Run(0.5f);
    player->Stop();
    Run(0.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->transform().localPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimationPlayerTest, WithoutAClipNothingPlays) {
    LogCapture capture;
    Animation* player = MakePlayer(nullptr, true);
    player->Play();
    Run(0.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(capture.Messages().empty());
}

}  // namespace
