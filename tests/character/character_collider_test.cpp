// Pins down the collider: coins and premium pickups counted once into the run
// and the profile (also under the magnet, which never pulls premium), an
// obstacle hit with 3 lives (2 left, stumble, hit sound, 2 s of blinking
// during which a second obstacle does nothing, the run back at minSpeed when
// the stumble ends), the blinking stopped when invincibility is cut short, the last life (death sound, death record, no restart),
// a tutorial hit, an obstacle without behaviour, and the sliding box.
#include <gtest/gtest.h>

#include <string>

#include "character/coin_magnet.h"
#include "character_rig.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/shader.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"
#include "track/obstacles/obstacle.h"
#include "track/pooler.h"

using namespace platform;
using namespace game;
using Access = game::TrackManagerTestAccess;

namespace game::test {
// An obstacle that only records its impact (placement is the track's business).
class TestBarrier : public Obstacle {
public:
    int impacts = 0;
    Routine Spawn(TrackSegment*, float) override { co_return; }
    void Impacted() override { ++impacts; }
    game::ObstacleDescription Describe() const override { return {}; }
    static void DescribeFields(FieldList<TestBarrier>& f) { f.Inherit<Obstacle>(); }
};
RUNNER_REGISTER_TYPE(TestBarrier)
}  // namespace game::test

namespace {

using game::test::TestBarrier;

class ColliderTest : public game::test::CharacterRigFixture {
protected:
    std::unique_ptr<AudioClip> coinClip = testing_support::ConstantClip(0.2f, 0.5f);
    std::unique_ptr<AudioClip> hitClip = testing_support::ConstantClip(0.2f, 0.5f);
    std::unique_ptr<AudioClip> deathClip = testing_support::ConstantClip(0.2f, 0.5f);

    void SetUp() override {
        CharacterRigFixture::SetUp();
        PlayerData::Create();
        Step(2);  // lets the character catalogue's load (started by Create) complete
        body->coinSound = coinClip.get();
        character->hitSound = hitClip.get();
        character->deathSound = deathClip.get();
    }
    // A trigger on `layer` placed on the body, in the run's scene.
    SceneObject* Thing(const char* name, int layer) {
        SceneObject* o = CreateObject(name);
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {0.4f, 0.4f, 0.4f};
        o->transform().SetPosition(body->transform().position() + Vec3{0, 0.5f, 0});
        return o;
    }
    TestBarrier* Barrier(const char* name) { return Thing(name, 9)->AddComponent<TestBarrier>(); }
};

TEST_F(ColliderTest, CoinsAndPremiumCountOnceIntoTheRunAndTheProfile) {
    StartRun();
    ASSERT_TRUE(Coin::coinPool());
    PlayerData& pd = *PlayerData::instance();
    const int coins0 = pd.coins(), premium0 = pd.premium();
    SceneObject* coin = Coin::coinPool()->Get(body->transform().position() + Vec3{0, 0.5f, 0}, Quat::Identity());
    const int free0 = Coin::coinPool()->freeCount();
    Step(3);
    EXPECT_EQ(ctrl->coins(), 1);
    EXPECT_EQ(pd.coins(), coins0 + 1);
    EXPECT_FALSE(coin->activeSelf());  // back in the pool
    EXPECT_EQ(Coin::coinPool()->freeCount(), free0 + 1);

    SceneObject* premium = Thing("Premium", 8);
    premium->AddComponent<Coin>()->isPremium = true;
    Ref<SceneObject> premiumRef(premium);
    Step(3);
    EXPECT_EQ(ctrl->premium(), 1);
    EXPECT_EQ(pd.premium(), premium0 + 1);
    EXPECT_EQ(ctrl->coins(), 1);
    EXPECT_FALSE(premiumRef);
}

TEST_F(ColliderTest, MagnetPullsOrdinaryCoinsOnceAndNeverPremium) {
    StartRun(/*tutorial=*/true);
    SceneObject* magnetObj = CreateObject("Magnet");
    auto* magnet = magnetObj->AddComponent<CoinMagnet>();
    magnet->duration = 30;
    ctrl->UseConsumable(magnet);

    const Vec3 at = body->transform().position();
    SceneObject* coin = Coin::coinPool()->Get(at + Vec3{6, 0.5f, 0}, Quat::Identity());
    SceneObject* premium = Thing("Premium", 8);
    premium->AddComponent<Coin>()->isPremium = true;
    premium->transform().SetPosition(at + Vec3{-6, 0.5f, 0});
    Ref<SceneObject> premiumRef(premium);

    for (int i = 0; i < 3; ++i) {
        magnet->Tick(*ctrl);
        magnet->Tick(*ctrl);  // a second capture in the same frame adds nothing
        Step();
    }
    ASSERT_EQ(body->magnetCoins.size(), 1u);
    EXPECT_EQ(body->magnetCoins[0].get(), coin);
    EXPECT_EQ(coin->transform().parent(), &ctrl->transform());  // travels with the rig
    for (int i = 0; i < 120 && ctrl->coins() == 0; ++i) {
        magnet->Tick(*ctrl);
        Step();
    }
    EXPECT_EQ(ctrl->coins(), 1);
    EXPECT_TRUE(body->magnetCoins.empty());
    Step(30);
    EXPECT_EQ(ctrl->coins(), 1);
    EXPECT_EQ(ctrl->premium(), 0);
    EXPECT_TRUE(premiumRef && premiumRef->activeSelf());  // left where it lay
}

TEST_F(ColliderTest, HitWithThreeLivesStumblesBlinksAndRestartsAtMinSpeed) {
    StartRun();
    Step(120);  // speed up a little
    ASSERT_GT(tm->speed(), tm->minSpeed);
    TestBarrier* first = Barrier("First");
    Step(2);
    EXPECT_EQ(first->impacts, 1);
    EXPECT_EQ(ctrl->currentLife(), 2);
    EXPECT_FALSE(tm->isMoving());
    EXPECT_FALSE(ctrl->isRunning());
    EXPECT_FALSE(first->GetComponent<BoxCollider>()->enabled);
    EXPECT_TRUE(body->invincible());
    EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 1);  // the hit sound

    // A second obstacle during the blinking does nothing; the blink value alternates.
    TestBarrier* second = Barrier("Second");
    bool sawOn = false, sawOff = false;
    int frames = 0, resumedAt = -1;
    for (; frames < 200 && body->invincible(); ++frames) {
        Step();
        if (resumedAt < 0 && tm->isMoving()) resumedAt = frames;
        const float v = Shader::GetGlobalFloat("_BlinkingValue");
        sawOn = sawOn || v == 1.0f;
        sawOff = sawOff || v == 0.0f;
    }
    EXPECT_EQ(second->impacts, 0);
    EXPECT_EQ(ctrl->currentLife(), 2);
    EXPECT_TRUE(sawOn && sawOff);
    EXPECT_NEAR(frames * k_Step, CharacterCollider::k_DefaultInvinsibleTime, 3 * k_Step);
    EXPECT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 0.0f);

    // The one-second stumble has ended meanwhile: the run goes on from minSpeed.
    EXPECT_NEAR(resumedAt, 60, 3);
    EXPECT_TRUE(tm->isMoving());
    EXPECT_TRUE(ctrl->isRunning());
    EXPECT_LT(tm->speed(), tm->minSpeed + 0.5f);
}

// The invincibility power-up's end cuts the blinking short: the character is
// shown plainly again, whichever phase of the blink it was in.
TEST_F(ColliderTest, InvincibilityCutShortStopsTheBlinking) {
    StartRun();
    body->SetInvincible(10.0f);
    Step();
    ASSERT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 1.0f) << "the blink starts shown";
    body->SetInvincibleExplicit(false);
    Step(2);
    EXPECT_FALSE(body->invincible());
    EXPECT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 0.0f);
}

TEST_F(ColliderTest, LastLifeFillsTheDeathRecordAndNothingRestarts) {
    StartRun();
    Step(30);
    ctrl->SetCoins(7);
    ctrl->SetPremium(2);
    ctrl->SetCurrentLife(1);
    Barrier("Last");
    Step(2);
    EXPECT_EQ(ctrl->currentLife(), 0);
    EXPECT_FALSE(body->invincible());
    EXPECT_FALSE(engine->HasCalls(body));  // no interstitial after the fatal hit
    const DeathEvent& d = body->deathData();
    EXPECT_EQ(d.character, "Tester");
    EXPECT_EQ(d.obstacleType, "TestBarrier");
    EXPECT_EQ(d.themeUsed, "CharFixture");
    EXPECT_EQ(d.coins, 7);
    EXPECT_EQ(d.premium, 2);
    EXPECT_EQ(d.score, tm->score());
    EXPECT_FLOAT_EQ(d.worldDistance, tm->worldDistance());

    animator->SetBool("Dead", true);  // the run state's part
    Step(120);
    EXPECT_FALSE(tm->isMoving());
}

TEST_F(ColliderTest, TutorialHitCostsNoLifeButStillStopsAndBlinks) {
    StartRun(/*tutorial=*/true);
    Barrier("Lesson");
    Step(2);
    EXPECT_EQ(ctrl->currentLife(), 3);
    EXPECT_TRUE(body->tutorialHitObstacle());
    EXPECT_FALSE(tm->isMoving());
    EXPECT_TRUE(body->invincible());
    EXPECT_FALSE(engine->HasCalls(body));
}

TEST_F(ColliderTest, ObstacleWithoutBehaviourIsRemovedAndRecordedAsEmpty) {
    StartRun();
    ctrl->SetCurrentLife(1);
    Ref<SceneObject> wall(Thing("Wall", 9));
    Step(3);
    EXPECT_FALSE(wall);
    EXPECT_EQ(ctrl->currentLife(), 0);
    EXPECT_EQ(body->deathData().obstacleType, "");
}

TEST_F(ColliderTest, CheatInvincibilityIgnoresObstacles) {
    StartRun();
    ctrl->CheatInvincible(true);
    TestBarrier* b = Barrier("Ignored");
    Step(3);
    EXPECT_EQ(b->impacts, 0);
    EXPECT_EQ(ctrl->currentLife(), 3);
    EXPECT_TRUE(tm->isMoving());
}

TEST_F(ColliderTest, SlidingBoxKeepsItsBottomAndHalvesAgainWithoutAnEnd) {
    box->size = {0.5f, 1.0f, 0.5f};
    box->center = {0, 0.5f, 0};
    body->Slide(true);
    EXPECT_EQ(box->size, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(box->center, (Vec3{0, 0.25f, 0}));
    body->Slide(true);
    EXPECT_EQ(box->size, (Vec3{0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(box->center, (Vec3{0, 0.125f, 0}));
    body->Slide(false);
    body->Slide(false);
    EXPECT_EQ(box->size, (Vec3{0.5f, 1.0f, 0.5f}));
    EXPECT_EQ(box->center, (Vec3{0, 0.5f, 0}));
}

TEST_F(ColliderTest, CompleteMethodLogsTheOutcome) {
    LogCapture capture;
    body->CompleteMethod(true, "Demo");
    body->CompleteMethod(false, "Demo");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Closed rewarded from: Demo -> Completed True"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Closed rewarded from: Demo -> Completed False"));
}

}  // namespace
