// The obstacle kinds: where their instances land (lanes, path point, one unit
// laneOffset apart, under the segment's ObjectRoot), the barricade's one or
// two neighbouring lanes that always leave one open and the tutorial's first
// single centre barrier, the patrol's walk to the far lane and back in T
// seconds that stops where it is hit, the missile that waits for the runner
// to reach the segment before its own and freezes while the track stands
// still, instantiation failures that are logged while the run goes on, and
// what each kind tells the bot and the audit about itself.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/core/random.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/obstacles/simple_barricade.h"
#include "track/track_manager.h"
#include "track/track_segment.h"
#include "track_manager_test_access.h"
#include "track_test_util.h"

using namespace platform;
using namespace game;
using Access = game::TrackManagerTestAccess;

namespace {

constexpr float k_Tol = 1e-4f;

class ObstaclesTest : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/track/fixtures/obstacles"; }

    void SetUp() override {
        EngineFixture::SetUp();
        // An inert manager: obstacles only read its lanes, flags and segment list.
        SceneObject* m = CreateObject("Track");
        m->SetActive(false);
        manager = m->AddComponent<TrackManager>();
        manager->laneOffset = 1.5f;
        host = CreateObject("Host")->AddComponent<Behaviour>();
    }

    // A live straight segment of `length` units along +z starting at `start`, placed by the manager.
    TrackSegment* MakeSegment(float length, Vec3 start = {}) {
        SceneObject* root = CreateObject("Segment" + std::to_string(++m_Segments));
        root->transform().SetPosition(start);
        TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}});
        seg->manager = manager;
        return seg;
    }

    // The template component of `address`, as segment spawning finds it.
    template <class T>
    T* Factory(const char* address) {
        const SceneObject* t = Assets::GetTemplate(address);
        return t ? t->GetComponent<T>() : nullptr;
    }

    // Runs `routine` on the host until it ends (it waits for instantiations).
    void Run(Routine routine) {
        RoutineHandle h = host->StartRoutine(std::move(routine));
        for (int i = 0; i < 20 && RoutineScheduler::Get().IsRunning(h); ++i) Step();
        ASSERT_FALSE(RoutineScheduler::Get().IsRunning(h));
    }

    // The obstacles placed on `seg`, in child order.
    static std::vector<SceneObject*> Placed(TrackSegment& seg) {
        std::vector<SceneObject*> out;
        Transform* root = seg.objectRoot.get();
        for (int i = 0; root && i < root->childCount(); ++i)
            if (!root->GetChild(i)->sceneObject().isDestroying() && root->GetChild(i)->sceneObject().name() != "Collectibles")
                out.push_back(&root->GetChild(i)->sceneObject());
        return out;
    }

    int LaneOf(const SceneObject& o) const {
        return static_cast<int>(std::lround(o.transform().position().x / manager->laneOffset));
    }

    TrackManager* manager = nullptr;
    Behaviour* host = nullptr;

private:
    int m_Segments = 0;
};

TEST(SimpleBarricadeLanes, PastTheRightMostLaneWrapsToTheLeftMost) {
    struct Case {
        int start, index, lane;
    };
    const Case cases[] = {{-1, 0, -1}, {-1, 1, 0}, {0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SimpleBarricade::LaneOf(c.start, c.index), c.lane) << "start " << c.start << " index " << c.index;
}

TEST(PatrolPingPong, RisesAndFallsWithSlopeOne) {
    struct Case {
        float x, length, expected;
    };
    const Case cases[] = {{0, 2, 0}, {0.5f, 2, 0.5f}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1},
                          {9.5f, 2, 1.5f}, {1, 0, 0}, {1, -1, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(PatrollingObstacle::PingPong(c.x, c.length), c.expected, k_Tol) << c.x << " / " << c.length;
}

TEST_F(ObstaclesTest, BarricadesTakeOneOrTwoNeighbouringLanesAndLeaveOneOpen) {
    auto* factory = Factory<SimpleBarricade>("Barrier");
    ASSERT_NE(factory, nullptr);
    std::set<int> counts;
    std::set<std::vector<int>> rows;
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        TrackSegment* seg = MakeSegment(20, {0, 0, 100.0f * seed});
        Run(factory->Spawn(seg, 0.25f));
        std::vector<SceneObject*> placed = Placed(*seg);
        ASSERT_GE(placed.size(), 1u);
        ASSERT_LE(placed.size(), 2u);
        counts.insert(static_cast<int>(placed.size()));
        std::vector<int> lanes;
        for (SceneObject* o : placed) {
            Vec3 p = o->transform().position();
            EXPECT_NEAR(p.z, 100.0f * seed + 5.0f, k_Tol);  // a quarter of the 20-unit path
            EXPECT_NEAR(p.y, 0, k_Tol);
            EXPECT_NEAR(std::fabs(p.x / manager->laneOffset - std::round(p.x / manager->laneOffset)), 0, k_Tol);
            lanes.push_back(LaneOf(*o));
            EXPECT_NE(o->GetComponent<SimpleBarricade>(), nullptr);
        }
        if (lanes.size() == 2) {
            EXPECT_NE(lanes[0], lanes[1]);
            EXPECT_EQ(lanes[1], SimpleBarricade::LaneOf(lanes[0], 1));
        }
        rows.insert(lanes);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2}));
    // Every single lane and every pair of the draw shows up, (1, -1) included.
    const std::set<std::vector<int>> all = {{-1}, {0}, {1}, {-1, 0}, {0, 1}, {1, -1}};
    EXPECT_EQ(rows, all);
}

TEST_F(ObstaclesTest, TheTutorialsFirstBarricadeIsASingleCentreOne) {
    auto* factory = Factory<SimpleBarricade>("Barrier");
    ASSERT_NE(factory, nullptr);
    manager->SetIsTutorial(true);
    manager->firstObstacle = true;
    TrackSegment* current = MakeSegment(20);
    TrackSegment* ahead = MakeSegment(20, {0, 0, 20});
    Access::Segments(*manager) = {current, ahead};

    // A barricade on a segment ahead draws normally and leaves the flag alone.
    Run(factory->Spawn(ahead, 0.5f));
    EXPECT_TRUE(manager->firstObstacle);

    for (int seed = 0; seed < 10; ++seed) {
        Random::InitState(seed);
        manager->firstObstacle = true;
        TrackSegment* seg = MakeSegment(20, {0, 0, 50.0f + 30.0f * seed});
        Access::Segments(*manager) = {seg, ahead};
        Run(factory->Spawn(seg, 0.5f));
        std::vector<SceneObject*> placed = Placed(*seg);
        ASSERT_EQ(placed.size(), 1u) << "seed " << seed;
        EXPECT_EQ(LaneOf(*placed[0]), 0);
        EXPECT_FALSE(manager->firstObstacle);
    }

    // Once cleared, later barricades on the current segment draw again.
    std::set<std::size_t> counts;
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        TrackSegment* seg = MakeSegment(20, {0, 0, 400.0f + 30.0f * seed});
        Access::Segments(*manager) = {seg};
        Run(factory->Spawn(seg, 0.5f));
        counts.insert(Placed(*seg).size());
    }
    EXPECT_TRUE(counts.count(2));
}

TEST_F(ObstaclesTest, AFailedInstantiationIsLoggedAndStopsThatObstacleOnly) {
    LogCapture log;
    Assets::FailAddress("Barrier");
    TrackSegment* seg = MakeSegment(20);
    for (int seed = 0; seed < 5; ++seed) {
        Random::InitState(seed);  // counts of 1 and 2: a failed first barrier ends the row
        Run(Factory<SimpleBarricade>("Barrier")->Spawn(seg, 0.5f));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unable to load obstacle Barrier."), 5);
    EXPECT_TRUE(Placed(*seg).empty());

    // The other kinds log the same text with their own names and place nothing.
    const char* kinds[] = {"Wall", "Walker", "Rocket"};
    for (const char* k : kinds) Assets::FailAddress(k);
    Run(Factory<AllLaneObstacle>("Wall")->Spawn(seg, 0.5f));
    Run(Factory<PatrollingObstacle>("Walker")->Spawn(seg, 0.5f));
    Run(Factory<Missile>("Rocket")->Spawn(seg, 0.5f));
    for (const char* k : kinds)
        EXPECT_TRUE(testing_support::LoggedExactly(log, LogLevel::Warning, std::string("Unable to load obstacle ") + k + "."));
    EXPECT_TRUE(Placed(*seg).empty());

    // The segment goes on working: a later obstacle of a kind that loads is placed.
    Assets::ClearFailures();
    Run(Factory<AllLaneObstacle>("Wall")->Spawn(seg, 0.5f));
    EXPECT_EQ(Placed(*seg).size(), 1u);
}

TEST_F(ObstaclesTest, AnObstacleWhoseSegmentWentAwayIsNotLeftBehind) {
    const int before = SceneGraph::Get().CountLiveObjects();
    TrackSegment* seg = MakeSegment(20);
    Assets::SetLatency("Wall", 3);
    RoutineHandle h = host->StartRoutine(Factory<AllLaneObstacle>("Wall")->Spawn(seg, 0.5f));
    Destroy(&seg->sceneObject());
    Step(5);
    EXPECT_FALSE(RoutineScheduler::Get().IsRunning(h));
    // The segment is gone and its obstacle did not stay behind at the root of the scene.
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before);
    std::vector<AllLaneObstacle*> left;
    FindObjectsOfType(left);
    EXPECT_TRUE(left.empty());
}

TEST_F(ObstaclesTest, EveryKindLandsOnItsSlotWhenTheTrackShiftsDuringItsInstantiation) {
    // The floating origin moves the segments back while the copies are on
    // their way; they must land on the slot as the segment lies when they
    // arrive, not where it lay when they were asked for.
    struct Case {
        const char* address;
        Obstacle* factory;
    };
    const Case cases[] = {{"Barrier", Factory<SimpleBarricade>("Barrier")},
                          {"Wall", Factory<AllLaneObstacle>("Wall")},
                          {"Walker", Factory<PatrollingObstacle>("Walker")},
                          {"Rocket", Factory<Missile>("Rocket")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_NE(c.factory, nullptr);
        TrackSegment* seg = MakeSegment(20, {0, 0, 150});
        Assets::SetLatency(c.address, 3);
        RoutineHandle h = host->StartRoutine(c.factory->Spawn(seg, 0.5f));
        seg->transform().Translate({0, 0, -140});  // the shift, while the instantiation is pending
        for (int i = 0; i < 20 && RoutineScheduler::Get().IsRunning(h); ++i) Step();
        std::vector<SceneObject*> placed = Placed(*seg);
        ASSERT_FALSE(placed.empty());
        for (SceneObject* o : placed) {
            // Half-way along the shifted segment, in one of the lanes.
            EXPECT_NEAR(o->transform().position().z, 20.0f, k_Tol);
            EXPECT_LE(std::fabs(o->transform().position().x), manager->laneOffset + k_Tol);
        }
    }
}

TEST_F(ObstaclesTest, AnAllLaneObstacleStaysOnThePathPoint) {
    TrackSegment* seg = MakeSegment(40, {3, 0, 10});
    Run(Factory<AllLaneObstacle>("Wall")->Spawn(seg, 0.75f));
    std::vector<SceneObject*> placed = Placed(*seg);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->transform().parent(), seg->objectRoot.get());
    Vec3 p = placed[0]->transform().position();
    EXPECT_NEAR(p.x, 3, k_Tol);
    EXPECT_NEAR(p.z, 40, k_Tol);
}

TEST_F(ObstaclesTest, APatrolWalksToTheFarLaneAndBackInItsPeriod) {
    manager->laneOffset = 1.0f;
    TrackSegment* seg = MakeSegment(20);
    Run(Factory<PatrollingObstacle>("Walker")->Spawn(seg, 0.5f));
    std::vector<SceneObject*> placed = Placed(*seg);
    ASSERT_EQ(placed.size(), 1u);
    auto* walker = placed[0]->GetComponent<PatrollingObstacle>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isMoving());
    EXPECT_NEAR(walker->maxSpeed(), 1.0f, k_Tol);  // 1 * 2 * 2 / 4 s
    Transform& t = placed[0]->transform();

    // Starts in the right-hand lane.
    EXPECT_NEAR(t.position().x, 1, 0.02f);
    const int framesPerSecond = 60;
    Step(framesPerSecond);  // 1 s: centre lane
    EXPECT_NEAR(t.position().x, 0, 0.03f);
    Step(framesPerSecond);  // 2 s: left-hand lane
    EXPECT_NEAR(t.position().x, -1, 0.03f);
    Step(2 * framesPerSecond);  // 4 s: back where it started
    EXPECT_NEAR(t.position().x, 1, 0.03f);
    EXPECT_NEAR(t.position().z, 10, k_Tol);

    // It walks whether or not the track moves (the manager here never does).
    Step(framesPerSecond / 2);
    const float hitAt = t.position().x;
    EXPECT_NEAR(hitAt, 0.5f, 0.03f);
    walker->Impacted();
    EXPECT_FALSE(walker->isMoving());
    Step(framesPerSecond);
    EXPECT_FLOAT_EQ(t.position().x, hitAt);
}

TEST_F(ObstaclesTest, EachKindTellsTheTracksReadersHowItIsGotPast) {
    auto* walker = CreateObject("Walker")->AddComponent<PatrollingObstacle>();
    walker->minTime = walker->maxTime = 4.0f;
    walker->Setup();  // walks at 1 * 2 * 2 / 4 s with no segment's lanes to go by
    struct Row {
        const char* kind;
        const Obstacle* obstacle;
        bool blocksEveryLane;
        float chargeSpeed;
        bool walksAcrossLanes;
        float walkSpeed;
        bool moves;
    };
    const Row rows[] = {
        {"barricade", CreateObject("Barricade")->AddComponent<SimpleBarricade>(), false, 0, false, 0, false},
        {"all-lane", CreateObject("Wall")->AddComponent<AllLaneObstacle>(), true, 0, false, 0, false},
        // A missile that has not set off yet already says how fast it will come.
        {"missile", CreateObject("Missile")->AddComponent<Missile>(), false, Missile::k_Speed, false, 0, true},
        {"patrol", walker, false, 0, true, 1.0f, true},
    };
    for (const Row& r : rows) {
        const ObstacleDescription d = r.obstacle->Describe();
        EXPECT_EQ(d.blocksEveryLane, r.blocksEveryLane) << r.kind;
        EXPECT_EQ(d.chargeSpeed, r.chargeSpeed) << r.kind;
        EXPECT_EQ(d.walksAcrossLanes, r.walksAcrossLanes) << r.kind;
        EXPECT_NEAR(d.walkSpeed, r.walkSpeed, k_Tol) << r.kind;
        EXPECT_EQ(d.moves(), r.moves) << r.kind;
    }
    // A hit creature stands where it was hit: it still walks the lanes by kind, but not now.
    walker->Impacted();
    EXPECT_EQ(walker->Describe().walkSpeed, 0.0f);
    EXPECT_TRUE(walker->Describe().walksAcrossLanes);
}

TEST_F(ObstaclesTest, AMissileWaitsForTheRunnerToReachTheSegmentBeforeItsOwn) {
    TrackSegment* s0 = MakeSegment(20, {0, 0, 0});
    TrackSegment* s1 = MakeSegment(20, {0, 0, 20});
    TrackSegment* s2 = MakeSegment(20, {0, 0, 40});
    Access::Segments(*manager) = {s0, s1, s2};
    manager->StartMove(false);

    std::set<int> lanes;
    for (int seed = 0; seed < 12; ++seed) {
        Random::InitState(seed);
        Run(Factory<Missile>("Rocket")->Spawn(s2, 0.5f));
    }
    std::vector<SceneObject*> placed = Placed(*s2);
    ASSERT_EQ(placed.size(), 12u);
    for (SceneObject* o : placed) {
        lanes.insert(LaneOf(*o));
        auto* m = o->GetComponent<Missile>();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->ready());
        // Turned around to face the runner, who comes from -z.
        EXPECT_NEAR(o->transform().forward().z, -1, k_Tol);
    }
    EXPECT_EQ(lanes, (std::set<int>{-1, 0, 1}));

    SceneObject* rocket = placed[0];
    auto* missile = rocket->GetComponent<Missile>();
    const float z0 = rocket->transform().position().z;
    EXPECT_NEAR(z0, 50, k_Tol);
    // One on the segment the runner is already on never starts: it starts
    // only from the segment right after the current one.
    Run(Factory<Missile>("Rocket")->Spawn(s0, 0.5f));
    auto* late = Placed(*s0).back()->GetComponent<Missile>();

    // On the third segment of the track it does not move.
    Step(30);
    EXPECT_FALSE(missile->isMoving());
    EXPECT_FALSE(late->isMoving());
    EXPECT_FLOAT_EQ(rocket->transform().position().z, z0);

    // The runner passes into the segment before it: it rushes at 5 units/s.
    Access::Segments(*manager) = {s1, s2};
    Step(1);
    EXPECT_TRUE(missile->isMoving());
    Step(60);
    const float zMoving = rocket->transform().position().z;
    EXPECT_NEAR(z0 - zMoving, Missile::k_Speed * 60 * k_Step, 0.1f);

    // It freezes while the track is stopped, without losing its state.
    manager->StopMove();
    Step(30);
    EXPECT_FLOAT_EQ(rocket->transform().position().z, zMoving);
    EXPECT_TRUE(missile->isMoving());
    manager->StartMove(false);
    Step(30);
    EXPECT_LT(rocket->transform().position().z, zMoving);

    EXPECT_FALSE(late->isMoving());

    // A hit missile keeps flying.
    missile->Impacted();
    const float zHit = rocket->transform().position().z;
    Step(10);
    EXPECT_LT(rocket->transform().position().z, zHit);
}

TEST_F(ObstaclesTest, AHitObstaclePlaysItsAnimationAndItsImpactSound) {
    TrackSegment* seg = MakeSegment(20);
    Random::InitState(3);
    Run(Factory<SimpleBarricade>("Crash")->Spawn(seg, 0.5f));
    std::vector<SceneObject*> placed = Placed(*seg);
    ASSERT_FALSE(placed.empty());
    SceneObject* crash = placed[0];
    auto* audio = crash->GetComponent<AudioSource>();
    auto* anim = crash->transform().Find("Model")->sceneObject().GetComponent<Animation>();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(audio->isPlaying());  // its looping hum
    EXPECT_FALSE(anim->isPlaying());

    crash->GetComponent<Obstacle>()->Impacted();
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FALSE(audio->loop);
    EXPECT_EQ(audio->clip.get(), Assets::Get<AudioClip>("Thud"));
    Step(40);  // the 0.2 s thud ends and does not repeat
    EXPECT_FALSE(audio->isPlaying());

    // Without animation, audio source or sound the reaction has nothing to do.
    Run(Factory<AllLaneObstacle>("Quiet")->Spawn(seg, 0.8f));
    SceneObject* quiet = Placed(*seg).back();
    ASSERT_EQ(quiet->name().rfind("Quiet", 0), 0u);
    quiet->GetComponent<Obstacle>()->Impacted();
}

TEST_F(ObstaclesTest, APatrolsAnimationFollowsItsWalkAndDiesWhenHit) {
    manager->laneOffset = 1.0f;
    TrackSegment* seg = MakeSegment(20);
    std::set<const AudioClip*> chosen;
    for (int seed = 0; seed < 8; ++seed) {
        Random::InitState(seed);
        Run(Factory<PatrollingObstacle>("Beast")->Spawn(seg, 0.5f));
        SceneObject* beast = Placed(*seg).back();
        auto* animator = beast->GetComponent<Animator>();
        auto* audio = beast->GetComponent<AudioSource>();
        ASSERT_NE(animator, nullptr);
        // The 2 s walk clip over the 4 s patrol.
        EXPECT_FLOAT_EQ(animator->GetFloat("SpeedRatio"), 0.5f);
        EXPECT_TRUE(audio->isPlaying());
        EXPECT_TRUE(audio->loop);
        chosen.insert(audio->clip.get());
    }
    EXPECT_EQ(chosen.size(), 2u);  // one of the two sounds, drawn at random

    SceneObject* beast = Placed(*seg).back();
    beast->GetComponent<PatrollingObstacle>()->Impacted();
    Step(2);
    EXPECT_TRUE(beast->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Die"));
    EXPECT_EQ(beast->GetComponent<AudioSource>()->clip.get(), Assets::Get<AudioClip>("Thud"));
    EXPECT_FALSE(beast->GetComponent<AudioSource>()->loop);
}

TEST_F(ObstaclesTest, AMissilesAnimationAndSoundStartWithItsFlight) {
    TrackSegment* s0 = MakeSegment(20);
    TrackSegment* s1 = MakeSegment(20, {0, 0, 20});
    TrackSegment* s2 = MakeSegment(20, {0, 0, 40});
    Access::Segments(*manager) = {s0, s1, s2};
    manager->StartMove(false);
    Run(Factory<Missile>("Homing")->Spawn(s2, 0.5f));
    SceneObject* rocket = Placed(*s2).back();
    auto* animator = rocket->GetComponent<Animator>();
    auto* audio = rocket->GetComponent<AudioSource>();
    Step(5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(audio->isPlaying());

    Access::Segments(*manager) = {s1, s2};
    Step(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_TRUE(audio->loop);
    EXPECT_EQ(audio->clip.get(), Assets::Get<AudioClip>("Hum"));

    rocket->GetComponent<Missile>()->Impacted();
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Boom"));
}

}  // namespace
