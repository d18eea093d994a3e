// Pins down the run loop: score from distance through the accumulator, the
// player's rank rising every 300 units, the multiplier at the given speeds
// and through the modifier chain, the segment count kept ahead (10, 4 in a
// tutorial) with the first two safe, one segment passed per frame, the
// floating-origin shift keeping runner, segments and clouds consistent,
// template choice in zones of one and two templates, the coin line's slots,
// a power-up kept off the track, mirroring, a segment that fails to load, and
// End returning the scene to its state before the run.
#include <gtest/gtest.h>

#include <cmath>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/consumable_database.h"
#include "character/score2_multiplier.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/coin.h"
#include "track/theme_data.h"
#include "track/track_manager.h"
#include "track/track_segment.h"
#include "track_manager_test_access.h"
#include "track_test_util.h"

using namespace platform;
using namespace game;
using Access = game::TrackManagerTestAccess;

namespace {

class TrackManagerTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/track/fixtures/assets"; }
    std::uint32_t Seed() const override { return 1234; }

    TrackManager* tm = nullptr;
    CharacterInputController* ctrl = nullptr;
    ThemeData* theme = nullptr;
    SceneObject* clouds = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        SceneObject* rig = CreateObject("Rig");
        ctrl = rig->AddComponent<CharacterInputController>();
        SceneObject* body = CreateObject("Body", &rig->transform());
        ctrl->characterCollider = body->AddComponent<CharacterCollider>();
        clouds = CreateObject("Parallax");
        SceneObject* track = CreateObject("Track");
        track->SetActive(false);
        tm = track->AddComponent<TrackManager>();
        tm->characterController = ctrl;
        theme = Assets::Get<ThemeData>("FixtureTheme");
        ASSERT_NE(theme, nullptr);
    }
    // Runs until the manager holds `count` segments (at most `maxFrames` frames).
    void StepUntilSegments(std::size_t count, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && tm->segments().size() < count; ++i) Step();
    }
};

TEST_F(TrackManagerTest, ScoreComesFromWholeUnitsAtTheMultiplierInEffect) {
    Access::StartRun(*tm, *theme, false);  // nothing travelled yet: nothing left over
    StepUntilSegments(10);
    tm->StartMove(true);
    Access::SetSpeed(*tm, 7.5f);
    Access::SetMultiplier(*tm, 3);
    ASSERT_EQ(tm->score(), 0);
    ASSERT_EQ(Access::scoreAccum(*tm), 0.0f);
    engine->Tick(1.0f / 3.0f);  // 2.5 units at multiplier 3
    EXPECT_EQ(tm->score(), 6);
    EXPECT_NEAR(Access::scoreAccum(*tm), 0.5f, 1e-4f);
    Access::SetSpeed(*tm, 7.5f);  // the frame accelerated it a little
    engine->Tick(1.0f / 15.0f);   // 0.5 more (at the multiplier of 7.5 units/s, 3): the unit completes
    EXPECT_EQ(tm->score(), 9);
    EXPECT_NEAR(Access::scoreAccum(*tm), 0.0f, 1e-4f);
}

TEST_F(TrackManagerTest, RankRisesOncePerThreeHundredUnitsAndIsSaved) {
    PlayerData::Create();
    PlayerData& profile = *PlayerData::instance();
    ASSERT_EQ(profile.rank(), 0);
    Access::StartRun(*tm, *theme, false);
    StepUntilSegments(10);
    tm->StartMove(true);
    // Each case: the distance before one frame of 0.1 units, and the rank after it.
    // Each case: the distance before one frame at `speed` (6 units/s: 0.1 units), and the rank after it.
    struct Case {
        float before, speed;
        int rank;
    } cases[] = {{299.8f, 6, 0}, {300.0f, 0, 0}, {299.95f, 6, 1}, {599.85f, 6, 1}, {600.0f, 6, 2}, {5000.0f, 6, 3}};
    for (const Case& c : cases) {
        Access::SetWorldDistance(*tm, c.before);
        Access::SetSpeed(*tm, c.speed);
        engine->Tick(1.0f / 60.0f);
        EXPECT_EQ(profile.rank(), c.rank) << "after " << c.before << " at " << c.speed;
        EXPECT_EQ(SavedProfile().rank(), c.rank) << "each rise is saved";
    }
    tm->SetIsTutorial(true);  // a tutorial run never raises it
    Access::SetWorldDistance(*tm, 9000.0f);
    engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(profile.rank(), 3);
}

TEST_F(TrackManagerTest, MultiplierFollowsSpeedAndTheModifierChain) {
    Access::StartRun(*tm, *theme);
    StepUntilSegments(10);
    struct Case {
        float speed;
        int multiplier;
    };
    for (Case c : {Case{5.0f, 1}, Case{6.2f, 1}, Case{6.3f, 2}, Case{7.5f, 3}, Case{9.9f, 4}, Case{10.0f, 5}}) {
        SCOPED_TRACE(c.speed);
        Access::SetSpeed(*tm, c.speed);
        engine->Tick(0.0001f);
        EXPECT_EQ(tm->multiplier(), c.multiplier);
    }
    int id = tm->modifyMultiply.Subscribe([](int& m) { m *= 2; });
    Access::SetSpeed(*tm, 10.0f);
    Step();
    EXPECT_EQ(tm->multiplier(), 10);
    tm->modifyMultiply.Unsubscribe(id);
    Step();
    EXPECT_EQ(tm->multiplier(), 5);
}

TEST_F(TrackManagerTest, KeepsTenSegmentsWithTheFirstTwoSafe) {
    Access::StartRun(*tm, *theme, false);
    Step();
    EXPECT_EQ(tm->spawnedSegments(), 10);  // counted when the spawn starts
    StepUntilSegments(10);
    ASSERT_EQ(tm->segments().size(), 10u);
    EXPECT_EQ(Access::safeSegmentsLeft(*tm), 0);
    // Safe segments carry no coins; later ones do.
    for (std::size_t i = 0; i < tm->segments().size(); ++i) {
        SCOPED_TRACE(i);
        int coins = tm->segments()[i]->collectibleTransform->childCount();
        if (i < 2)
            EXPECT_EQ(coins, 0);
        else
            EXPECT_GT(coins, 0);
    }
    // Each joins the end of the one before.
    for (std::size_t i = 1; i < tm->segments().size(); ++i) {
        Vec3 end, start;
        Quat q;
        tm->segments()[i - 1]->GetPointAt(1, end, q);
        tm->segments()[i]->GetPointAt(0, start, q);
        EXPECT_LT((end - start).Length(), 1e-3f);
    }
}

TEST_F(TrackManagerTest, TutorialKeepsFourSegmentsWithoutCoinsOrAcceleration) {
    tm->SetIsTutorial(true);
    Access::StartRun(*tm, *theme);
    EXPECT_EQ(Access::safeSegmentsLeft(*tm), 0);
    StepUntilSegments(4);
    Step(5);
    EXPECT_EQ(tm->segments().size(), 4u);
    for (const auto& s : tm->segments()) EXPECT_EQ(s->collectibleTransform->childCount(), 0);
    Step(120);
    EXPECT_FLOAT_EQ(tm->speed(), tm->minSpeed);
    EXPECT_EQ(tm->currentZone(), 0);  // zones change only when the tutorial says so
}

TEST_F(TrackManagerTest, ALongFramePassesOnlyOneSegment) {
    Access::StartRun(*tm, *theme);
    StepUntilSegments(10);
    TrackSegment* first = tm->segments()[0].get();
    TrackSegment* second = tm->segments()[1].get();
    int changed = 0;
    tm->currentSegementChanged.Subscribe([&](TrackSegment&) { ++changed; });
    Access::SetSpeed(*tm, 10.0f);
    Access::SetSegmentDistance(*tm, 0);
    engine->Tick(5.0f);  // 50 units: far more than two segments
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tm->currentSegment(), second);
    EXPECT_EQ(tm->pastSegments().back().get(), first);
    // The runner stands at the clamped end of the new current segment.
    Vec3 end;
    Quat q;
    second->GetPointAt(1, end, q);
    EXPECT_LT((ctrl->transform().position() - end).Length(), 1e-3f);
}

TEST_F(TrackManagerTest, FloatingOriginShiftKeepsEverythingConsistent) {
    tm->parallaxRoot = &clouds->transform();
    Access::StartRun(*tm, *theme);
    StepUntilSegments(10);
    Step();
    ASSERT_GT(clouds->transform().childCount(), 0);
    Access::SetSpeed(*tm, 10.0f);
    bool shifted = false;
    for (int i = 0; i < 600 && !shifted; ++i) {
        Vec3 before = ctrl->transform().position();
        Vec3 segBefore = tm->segments().back()->transform().position();
        Vec3 cloudBefore = clouds->transform().GetChild(0)->position();
        Vec3 next;
        Quat q;
        Step();
        Vec3 after = ctrl->transform().position();
        if (before.z - after.z > 50) {  // the world moved back this frame
            shifted = true;
            float shift = segBefore.z - tm->segments().back()->transform().position().z;
            EXPECT_GT(shift, 100.0f);
            // The runner moved on by one frame's distance, relative to the shifted track.
            EXPECT_NEAR(before.z - shift + 10.0f * k_Step, after.z, 0.05f);
            EXPECT_LT(after.SqrLength(), 10000.0f);
            float cloudMoved = cloudBefore.z - clouds->transform().GetChild(0)->position().z;
            EXPECT_NEAR(cloudMoved, shift - 0.5f * 10.0f * k_Step, 0.05f);
            (void)next;
            (void)q;
        }
    }
    EXPECT_TRUE(shifted);
}

TEST_F(TrackManagerTest, TemplateChoiceAvoidsThePreviousOne) {
    Access::StartRun(*tm, *theme, false);
    StepUntilSegments(10);
    // Zone 0 has two templates: they alternate strictly.
    for (std::size_t i = 1; i < tm->segments().size(); ++i)
        EXPECT_NE(tm->segments()[i]->worldLength(), tm->segments()[i - 1]->worldLength());
    // A zone of one template yields it every time.
    tm->ChangeZone();
    EXPECT_EQ(tm->currentZone(), 1);
    std::size_t before = tm->segments().size();
    for (int i = 0; i < 3; ++i) tm->StartRoutine(tm->SpawnNewSegment());
    Step(3);
    ASSERT_EQ(tm->segments().size(), before + 3);
    for (std::size_t i = before; i < tm->segments().size(); ++i)
        EXPECT_FLOAT_EQ(tm->segments()[i]->worldLength(), 8.0f);
    EXPECT_EQ(Access::previousSegment(*tm), 0);
    tm->ChangeZone();
    EXPECT_EQ(tm->currentZone(), 0);  // zones cycle
}

TEST_F(TrackManagerTest, ZonesOutsideTheirDistanceWindowAreSkipped) {
    // Four zones: 0 and 1 open from the start until 1000 units, 2 from 500
    // on, 3 from 2000 on. Past the last zone the track wraps to the first one
    // still open, so late in a run only the hard zones come round again.
    ASSERT_GE(theme->zones.size(), 1u);
    const ThemeZone base = theme->zones[0];
    theme->zones.assign(4, base);
    theme->zones[0].untilDistance = 1000;
    theme->zones[1].untilDistance = 1000;
    theme->zones[2].fromDistance = 500;
    theme->zones[3].fromDistance = 2000;
    struct Case {
        float distance;
        int from, to;
    };
    const Case cases[] = {
        {0, 0, 1},       {499, 1, 0},      // 2 not open yet
        {500, 1, 2},     {999, 2, 0},      // 0 still open just before it closes
        {1000, 2, 2},    {1999, 2, 2},     // 0, 1 closed, 3 not yet: the one open zone again
        {2000, 2, 3},    {2000, 3, 2},     // wrapping skips 0 and 1
        {50000, 3, 2},
    };
    Access::StartRun(*tm, *theme, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " from zone " + std::to_string(c.from));
        Access::SetZone(*tm, c.from);
        Access::SetWorldDistance(*tm, c.distance);
        tm->ChangeZone();
        EXPECT_EQ(tm->currentZone(), c.to);
    }
    // With no zone open the track still moves on.
    for (ThemeZone& z : theme->zones) z.fromDistance = 100000;
    Access::SetZone(*tm, 3);
    Access::SetWorldDistance(*tm, 10);
    tm->ChangeZone();
    EXPECT_EQ(tm->currentZone(), 0);
    tm->ChangeZone();
    EXPECT_EQ(tm->currentZone(), 1);
}

TEST_F(TrackManagerTest, MirroredSegmentsKeepObjectRootHandedness) {
    Access::StartRun(*tm, *theme, false);
    StepUntilSegments(10);
    int mirrored = 0;
    for (const auto& s : tm->segments()) {
        float sx = s->transform().localScale().x;
        EXPECT_TRUE(sx == 1.0f || sx == -1.0f);
        EXPECT_FLOAT_EQ(s->objectRoot->localScale().x, 1.0f / sx);
        EXPECT_FLOAT_EQ(s->objectRoot->lossyScale().x, 1.0f);
        if (sx < 0) ++mirrored;
    }
    EXPECT_GT(mirrored, 0);
    EXPECT_LT(mirrored, 10);
}

TEST_F(TrackManagerTest, CoinSlotsEveryOneAndAHalfUnits) {
    Access::StartRun(*tm, *theme, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    StepUntilSegments(10);
    for (const auto& s : tm->segments()) {
        SCOPED_TRACE(s->worldLength());
        // 4 units: slots 0, 1.5, 3; 10 units: 0, 1.5, ... 9.
        int expected = static_cast<int>(std::ceil(s->worldLength() / 1.5f));
        ASSERT_EQ(s->collectibleTransform->childCount(), expected);
        Vec3 start;
        Quat q;
        s->GetPointAt(0, start, q);
        for (int i = 0; i < expected; ++i) {
            Vec3 c = s->collectibleTransform->GetChild(i)->position();
            EXPECT_NEAR(c.z - start.z, 1.5f * static_cast<float>(i), 1e-3f);
            float lateral = c.x - start.x;  // one of the three lanes
            EXPECT_NEAR(std::fabs(lateral) * (std::fabs(lateral) - 1.0f), 0.0f, 1e-3f);
        }
    }
}

TEST_F(TrackManagerTest, PowerupChanceUsesWholeSeconds) {
    // No power-up catalogue: a drawn power-up leaves its slot empty, so a
    // chance of 1 empties every slot while a floored 0.9 s places coins.
    Access::StartRun(*tm, *theme, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    Access::SetTimeSincePowerup(*tm, 0.9f);
    StepUntilSegments(10);
    for (const auto& s : tm->segments()) EXPECT_GT(s->collectibleTransform->childCount(), 0);
    Access::SetTimeSincePowerup(*tm, 2000.0f);
    std::size_t before = tm->segments().size();
    tm->StartRoutine(tm->SpawnNewSegment());
    Step(3);
    ASSERT_EQ(tm->segments().size(), before + 1);
    EXPECT_EQ(tm->segments().back()->collectibleTransform->childCount(), 0);
}

TEST_F(TrackManagerTest, APowerupThatMayNotBeSpawnedIsNeverPlaced) {
    // The catalogue's only power-up is kept off the track; no asset is loaded for it.
    ConsumableDatabase db;
    SceneObject* doublerTemplate = CreateObject("Doubler");
    doublerTemplate->SetActive(false);
    auto* doubler = doublerTemplate->AddComponent<Score2Multiplier>();
    doubler->canBeSpawned = false;
    db.consumbales.push_back(doubler);
    tm->consumableDatabase = &db;
    Access::StartRun(*tm, *theme, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    StepUntilSegments(10);
    LogCapture log;
    Access::SetTimeSincePowerup(*tm, 2000.0f);  // a chance of 1 in every slot
    tm->StartRoutine(tm->SpawnNewSegment());
    Step(3);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Unable to load consumable")) << "it was never asked for";
    tm->End();
    Step();
    tm->consumableDatabase = nullptr;
}

TEST_F(TrackManagerTest, PremiumChanceAtOnePlacesOnePremiumThenCoins) {
    Access::StartRun(*tm, *theme, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    Access::SetTimeSinceLastPremium(*tm, 1e6f);
    StepUntilSegments(10);
    Step(3);  // the premium pickup arrives
    int premiums = 0;
    for (const auto& s : tm->segments())
        for (int i = 0; i < s->transform().childCount(); ++i)
            if (s->transform().GetChild(i)->sceneObject().name().rfind("FixPremium", 0) == 0) ++premiums;
    EXPECT_EQ(premiums, 1);  // the timer resets once one is placed
}

TEST_F(TrackManagerTest, APremiumPickupLandsOnItsSlotWhenTheTrackShiftsDuringItsInstantiation) {
    Access::StartRun(*tm, *theme, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    Access::SetTimeSinceLastPremium(*tm, 1e6f);  // the first free slot draws the premium pickup
    Assets::SetLatency("FixPremium", 4);
    StepUntilSegments(1);
    ASSERT_FALSE(tm->segments().empty());
    TrackSegment* seg = tm->segments()[0].get();
    // The floating origin moves the track back while the pickup is on its way.
    for (const auto& s : tm->segments()) s->transform().Translate({0, 0, -120});
    Step(6);
    SceneObject* premium = nullptr;
    for (int i = 0; i < seg->transform().childCount(); ++i)
        if (seg->transform().GetChild(i)->sceneObject().name() == "FixPremium") premium = &seg->transform().GetChild(i)->sceneObject();
    ASSERT_NE(premium, nullptr);
    // The first slot of its segment (0 units along), in one of the lanes.
    Vec3 start;
    Quat q;
    seg->GetPointAt(0, start, q);
    const Vec3 p = premium->transform().position();
    EXPECT_NEAR(p.z, start.z, 1e-3f);
    EXPECT_LE(std::fabs(p.x - start.x), tm->laneOffset + 1e-3f);
}

TEST_F(TrackManagerTest, TheCoinLineSteersRoundTheSegmentsOwnObstacles) {
    // Each segment has a wall across all lanes half-way along; no coin may be
    // laid inside it, whichever order the loads complete in.
    ThemeData* walled = Assets::Get<ThemeData>("WalledTheme");
    ASSERT_NE(walled, nullptr);
    Assets::SetLatency("FixWall", 3);
    Access::StartRun(*tm, *walled, false);
    Access::SetSafeSegmentsLeft(*tm, 0);
    StepUntilSegments(10);
    Step(10);
    for (const auto& s : tm->segments()) {
        ASSERT_EQ(s->objectRoot->childCount(), 2);  // "Collectibles" and the wall
        Transform* coins = s->collectibleTransform.get();
        // Slots at 0, 1.5, ... 9: the one at 4.5 reaches into the wall (4.5 to 5.5).
        EXPECT_EQ(coins->childCount(), 6);
        Vec3 start;
        Quat q;
        s->GetPointAt(0, start, q);
        for (int i = 0; i < coins->childCount(); ++i)
            EXPECT_NE(std::lround((coins->GetChild(i)->position().z - start.z) / 1.5f), 3) << "a coin inside the wall";
    }
}

TEST_F(TrackManagerTest, TheCoinLineMovesRightPastBlockedLanesAndSkipsAFullyBlockedSlot) {
    Access::StartRun(*tm, *theme, false);
    SceneObject* root = CreateObject("Hand-made");
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, 6}});
    seg->manager = tm;
    // Obstacle boxes by slot (0, 1.5, 3 and 4.5 units along) and lane (x).
    const Vec3 blocks[] = {{-1, 0, 0}, {0, 0, 0}, {-1, 0, 1.5f}, {0, 0, 1.5f}, {1, 0, 1.5f}, {1, 0, 4.5f}};
    for (Vec3 b : blocks) {
        SceneObject* o = CreateObject("Block");
        o->SetLayer(TrackManager::k_ObstacleLayer);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.8f, 1.0f, 0.3f};
        box->center = {0, 0.5f, 0};
        o->transform().SetPosition(b);
    }
    for (int seed = 0; seed < 6; ++seed) {  // whichever lane the line starts in
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        Transform* coins = seg->collectibleTransform.get();
        while (coins->childCount() > 0) Coin::coinPool()->Free(&coins->GetChild(0)->sceneObject());
        tm->StartRoutine(tm->SpawnCoinAndPowerup(seg));
        Step(2);
        // Slot 0: only the right lane is open; 1.5: all blocked, left empty;
        // 3: the line keeps the right lane; 4.5: the right lane is blocked and
        // the line wraps round to the left one.
        ASSERT_EQ(coins->childCount(), 3);
        const Vec3 expected[] = {{1, 0, 0}, {1, 0, 3}, {-1, 0, 4.5f}};
        for (int i = 0; i < 3; ++i) EXPECT_LT((coins->GetChild(i)->position() - expected[i]).Length(), 1e-3f) << i;
    }
}

TEST_F(TrackManagerTest, SegmentLoadFailureLogsAndTheRunCarriesOn) {
    LogCapture log;
    Assets::FailAddress("SegShort");
    Access::StartRun(*tm, *theme, false);
    StepUntilSegments(10, 20);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to load segment SegShort."));
    EXPECT_FALSE(tm->segments().empty());
    for (const auto& s : tm->segments()) EXPECT_FLOAT_EQ(s->worldLength(), 10.0f);
}

TEST_F(TrackManagerTest, EndReturnsTheSceneToItsStateBeforeTheRun) {
    tm->parallaxRoot = &clouds->transform();
    Step();
    int before = SceneGraph::Get().CountLiveObjects();
    Access::StartRun(*tm, *theme);
    Step(120);
    ASSERT_GT(SceneGraph::Get().CountLiveObjects(), before);
    tm->End();
    Step(10);  // spawns that were in flight arrive and are released
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before);
    EXPECT_TRUE(tm->segments().empty());
    EXPECT_EQ(tm->spawnedSegments(), 0);
    EXPECT_EQ(tm->parallaxChildren(), 0);
    EXPECT_FALSE(tm->sceneObject().activeSelf());
}

TEST_F(TrackManagerTest, FiveMinutesAtFullSpeedStayNearTheOriginAndBounded) {
    tm->parallaxRoot = &clouds->transform();
    Access::StartRun(*tm, *theme);
    int maxObjects = 0;
    float maxCoord = 0;
    int added = 0;
    tm->newSegmentCreated.Subscribe([&](TrackSegment&) { ++added; });
    for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
        Step();
        maxObjects = std::max(maxObjects, SceneGraph::Get().CountLiveObjects());
        Vec3 p = ctrl->transform().position();
        maxCoord = std::max({maxCoord, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        for (const auto& s : tm->segments()) maxCoord = std::max(maxCoord, s->transform().position().Length() - 150.0f);
    }
    EXPECT_FLOAT_EQ(tm->speed(), tm->maxSpeed);
    EXPECT_EQ(tm->multiplier(), 5);
    EXPECT_GT(added, 200);
    EXPECT_LE(tm->pastSegments().size(), 10u);
    EXPECT_LT(maxCoord, 110.0f);
    EXPECT_LT(maxObjects, 1000);
}

}  // namespace
