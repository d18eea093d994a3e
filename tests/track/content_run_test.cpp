// A run on the shipped content: the run starts on "Day" with "Zudaza"
// loaded by name, and over five simulated minutes every template the theme
// names instantiates without a warning, every obstacle kind shows up on the
// track and acts (missiles fly, critters walk), coins are laid, speed and
// multiplier reach their top, every coordinate stays near the origin, the
// number of live objects stays bounded, every obstacle and pickup lies on
// its own segment (also when the floating origin moved the track while it
// was being instantiated), no coin lies inside a standing obstacle, the
// segments passed are reused for later ones instead of made anew, and End
// leaves the scene as it was. A seeded run (the week's challenge) lays the
// same track whatever runs came before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "character/character.h"
#include "character/character_collider.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/coin.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/theme_database.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;
using namespace game;

namespace {

// Distance from `p` to the polyline through the segment's path points.
float DistanceToPath(const TrackSegment& seg, Vec3 p) {
    const Transform* path = seg.pathParent.get();
    float best = 1e9f;
    for (int k = 1; path && k < path->childCount(); ++k) {
        const Vec3 a = path->GetChild(k - 1)->position(), ab = path->GetChild(k)->position() - a;
        const float f = std::clamp(Vec3::Dot(p - a, ab) / std::max(Vec3::Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, Vec3::Distance(p, a + ab * f));
    }
    return best;
}

// Units along the (straight) segment from its start to where `p` lies across from.
float Along(const TrackSegment& seg, Vec3 p) {
    Vec3 start, end;
    Quat q;
    seg.GetPointAt(0, start, q);
    seg.GetPointAt(1, end, q);
    const Vec3 dir = (end - start).Normalized();
    return Vec3::Dot(p - start, dir);
}

// Counts what lies off its segment or its slot: obstacles (at one of the
// segment's obstacle slots), pickups (at a collectable slot, every 1.5 units),
// and coins a standing obstacle reaches into.
struct Placement {
    int obstaclesOff = 0, pickupsOff = 0, coinsInObstacles = 0, checked = 0;
    void Check(const TrackSegment& seg) {
        const float reach = seg.manager->laneOffset + 1.0f;  // beyond the outer lanes
        Transform* root = seg.objectRoot.get();
        for (int i = 0; i < root->childCount(); ++i) {
            SceneObject& o = root->GetChild(i)->sceneObject();
            if (!o.GetComponent<Obstacle>()) continue;
            ++checked;
            const Vec3 p = o.transform().position();
            float fromSlot = 1e9f;
            for (float t : seg.obstaclePositions)
                fromSlot = std::min(fromSlot, std::fabs(Along(seg, p) - t * seg.worldLength()));
            if (DistanceToPath(seg, p) > reach || fromSlot > 0.01f) ++obstaclesOff;
        }
        for (int i = 0; i < seg.transform().childCount(); ++i) {
            SceneObject& o = seg.transform().GetChild(i)->sceneObject();
            if (!o.GetComponent<Consumable>() && !o.GetComponent<Coin>()) continue;
            const Vec3 p = o.transform().position();
            const float slots = Along(seg, p) / TrackManager::k_CollectibleSpacing;
            if (DistanceToPath(seg, p) > reach || std::fabs(slots - std::round(slots)) > 0.01f) ++pickupsOff;
        }
        Transform* coins = seg.collectibleTransform.get();
        for (int i = 0; i < coins->childCount(); ++i) {
            Collider* hits[4] = {};
            const int n = Physics::OverlapSphereNonAlloc(coins->GetChild(i)->position(), TrackManager::k_LaneTestRadius,
                                                         hits, 4, 1 << TrackManager::k_ObstacleLayer);
            for (int h = 0; h < n; ++h) {
                Obstacle* ob = hits[h]->GetComponent<Obstacle>();
                if (ob && !dynamic_cast<PatrollingObstacle*>(ob) && !dynamic_cast<Missile*>(ob)) {
                    ++coinsInObstacles;
                    break;
                }
            }
        }
    }
};

// One line per thing laid on a segment, in the order laid: the segment's
// template, then each obstacle and pickup with where it lies on it.
std::string Laid(const TrackSegment& seg) {
    auto where = [](const Transform& t) {
        const Vec3 p = t.localPosition();
        char buf[64];
        std::snprintf(buf, sizeof buf, "@%.2f,%.2f,%.2f", p.x, p.y, p.z);
        return std::string(buf);
    };
    std::string line = seg.sceneObject().name();
    if (const Transform* root = seg.objectRoot.get())
        for (int i = 0; i < root->childCount(); ++i)
            line += " " + root->GetChild(i)->sceneObject().name() + where(*root->GetChild(i));
    for (int i = 0; i < seg.transform().childCount(); ++i) {
        const Transform& child = *seg.transform().GetChild(i);
        if (child.sceneObject().GetComponent<Consumable>() || child.sceneObject().GetComponent<Coin>())
            line += " " + child.sceneObject().name() + where(child);
    }
    if (const Transform* coins = seg.collectibleTransform.get())
        for (int i = 0; i < coins->childCount(); ++i) line += " coin" + where(*coins->GetChild(i));
    return line;
}

class ContentRunTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PlayerData::Create();  // a new profile: Zudaza on Day
        // As in the game, the music player's mixer is there for the emitters to route into.
        Instantiate(*Assets::GetTemplate("MusicPlayer"));
        StartGlobalRoutine(ThemeDatabase::LoadDatabase());
        StartGlobalRoutine(CharacterDatabase::LoadDatabase());
        Step(2);
    }

    // A track with its runner and camera, as the game scene has them.
    TrackManager* MakeTrack() {
        SceneObject* cam = CreateObject("Main Camera");
        cam->transform().SetPosition({0, 3, -5});
        cam->AddComponent<Camera>();
        SceneObject* rig = CreateObject("Rig");
        auto* ctrl = rig->AddComponent<CharacterInputController>();
        ctrl->characterCollider = CreateObject("Body", &rig->transform())->AddComponent<CharacterCollider>();
        SceneObject* track = CreateObject("Track");
        track->SetActive(false);
        auto* tm = track->AddComponent<TrackManager>();
        tm->characterController = ctrl;
        tm->parallaxRoot = &CreateObject("Parallax")->transform();
        tm->characterController->CheatInvincible(true);
        runState = CreateObject("RunState")->AddComponent<Behaviour>();
        return tm;
    }
    // Runs `seconds` of a run on `seed` (-1: the clock's) and ends it; what
    // was laid on each segment the runner reached, in order.
    std::vector<std::string> Run(TrackManager& tm, int seed, float seconds) {
        tm.SetTrackSeed(seed);
        tm.invincible = true;  // nothing ends the run early
        runState->StartRoutine(tm.Begin());
        std::vector<std::string> laid;
        Ref<TrackSegment> last;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            if (tm.segments().size() >= 2 && tm.segments()[1].get() != last.get()) {
                last = tm.segments()[1];
                laid.push_back(Laid(*last));
            }
        }
        tm.End();
        Step();
        return laid;
    }

    Behaviour* runState = nullptr;
};

// The week's track is the same for everyone: what spawns is carried over
// from no earlier run (the time since the last power-up and premium pickup,
// the last segment chosen).
TEST_F(ContentRunTest, ASeededRunLaysTheSameTrackWhateverCameBefore) {
    constexpr int k_Week = 10;  // the seed of the week of 14 March
    TrackManager* tm = MakeTrack();
    const std::vector<std::string> first = Run(*tm, k_Week, 90);
    ASSERT_GT(first.size(), 20u);
    struct History {
        const char* what;
        int seed;
        float seconds;
    } histories[] = {{"after a short ordinary run", 77, 20}, {"after a long one", 5, 75}, {"again", k_Week, 30}};
    for (const History& h : histories) {
        SCOPED_TRACE(h.what);
        Run(*tm, h.seed, h.seconds);
        const std::vector<std::string> again = Run(*tm, k_Week, 90);
        EXPECT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < std::min(first.size(), again.size()); ++i)
            EXPECT_EQ(again[i], first[i]) << "segment " << i;
    }
}

TEST_F(ContentRunTest, FiveMinutesOnDayWithZudaza) {
    LogCapture log;
    ASSERT_TRUE(CharacterDatabase::loaded());
    ASSERT_NE(ThemeDatabase::GetThemeData("Day"), nullptr);

    SceneObject* cam = CreateObject("Main Camera");
    cam->transform().SetPosition({0, 3, -5});
    cam->AddComponent<Camera>();
    SceneObject* rig = CreateObject("Rig");
    auto* ctrl = rig->AddComponent<CharacterInputController>();
    ctrl->characterCollider = CreateObject("Body", &rig->transform())->AddComponent<CharacterCollider>();
    SceneObject* parallax = CreateObject("Parallax");
    SceneObject* track = CreateObject("Track");
    track->SetActive(false);
    auto* tm = track->AddComponent<TrackManager>();
    tm->characterController = ctrl;
    tm->parallaxRoot = &parallax->transform();
    tm->SetTrackSeed(2024);
    Behaviour* runState = CreateObject("RunState")->AddComponent<Behaviour>();
    Step();
    const int before = SceneGraph::Get().CountLiveObjects();

    runState->StartRoutine(tm->Begin());
    for (int i = 0; i < 10 && !tm->isLoaded; ++i) Step();
    ASSERT_TRUE(tm->isLoaded);
    ASSERT_TRUE(ctrl->character);
    EXPECT_EQ(ctrl->character->characterName, "Zudaza");

    std::set<const TrackSegment*> segmentObjects;
    int segmentsPlaced = 0;
    auto placed = tm->newSegmentCreated.Listen([&](TrackSegment& seg) {
        ++segmentsPlaced;
        segmentObjects.insert(&seg);
    });
    std::set<std::string> kinds;
    bool missileFlew = false, critterWalked = false;
    int coinsLaid = 0, maxObjects = 0;
    float maxCoord = 0;
    Placement placement;
    Ref<TrackSegment> lastChecked;
    const int frames = 5 * 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        Step();
        // A segment is complete once the runner is one segment away; its missile has not flown yet.
        if (tm->segments().size() >= 2 && tm->segments()[1].get() != lastChecked.get()) {
            lastChecked = tm->segments()[1];
            placement.Check(*lastChecked);
        }
        maxObjects = std::max(maxObjects, SceneGraph::Get().CountLiveObjects());
        const Vec3 p = ctrl->transform().position();
        maxCoord = std::max({maxCoord, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        if (frame % 30 != 0) continue;
        for (const auto& s : tm->pastSegments()) maxCoord = std::max(maxCoord, s->transform().position().Length());
        for (const auto& s : tm->segments())
            coinsLaid = std::max(coinsLaid, s->collectibleTransform ? s->collectibleTransform->childCount() : 0);
        std::vector<Obstacle*> obstacles;
        FindObjectsOfType(obstacles);
        for (Obstacle* o : obstacles) {
            kinds.insert(TypeRegistry::Find(std::type_index(typeid(*o)))->name);
            if (auto* m = dynamic_cast<Missile*>(o)) missileFlew |= m->isMoving();
            if (auto* w = dynamic_cast<PatrollingObstacle*>(o)) critterWalked |= w->isMoving();
        }
    }

    EXPECT_EQ(kinds, (std::set<std::string>{"SimpleBarricade", "AllLaneObstacle", "PatrollingObstacle", "Missile"}));
    EXPECT_TRUE(missileFlew);
    EXPECT_TRUE(critterWalked);
    EXPECT_GT(coinsLaid, 0);
    EXPECT_GT(placement.checked, 100);
    EXPECT_EQ(placement.obstaclesOff, 0);
    EXPECT_EQ(placement.pickupsOff, 0);
    EXPECT_EQ(placement.coinsInObstacles, 0);
    EXPECT_FLOAT_EQ(tm->speed(), tm->maxSpeed);
    EXPECT_EQ(tm->multiplier(), 5);
    EXPECT_GT(tm->worldDistance(), 2000.0f);
    EXPECT_LT(maxCoord, 110.0f);
    EXPECT_LT(maxObjects, 5000);
    // A few copies of each segment template serve the whole run: with every
    // tier's templates kept, still more than a third of the placements are
    // segments passed earlier coming back.
    EXPECT_GT(segmentsPlaced, 60);
    EXPECT_LT(segmentObjects.size() * 3, static_cast<std::size_t>(segmentsPlaced) * 2)
        << "passed segments come back as later ones";
    // Every template of the theme instantiated: no load warnings or errors.
    for (const LogMessage& m : log.Messages())
        EXPECT_EQ(m.level, LogLevel::Info) << m.text;

    tm->End();
    Step();
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before);
}

}  // namespace
