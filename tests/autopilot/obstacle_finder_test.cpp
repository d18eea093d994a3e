// What the bot and the audit find on the track's objects: each object's own
// obstacle and colliders, also after the first objects of the pass went (a
// segment behind the runner), when an object gains or loses a component, when
// one is destroyed and another takes its place, and in a pass in another order.
#include <gtest/gtest.h>

#include "autopilot/obstacle_finder.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/simple_barricade.h"

using namespace platform;
using game::ObstacleFinder;

namespace {

class ObstacleFinderTest : public testing_support::EngineFixture {
protected:
    // What a fresh search of `o` finds.
    static ObstacleFinder::Found Searched(SceneObject* o) {
        return {o->GetComponent<game::Obstacle>(), o->GetComponent<BoxCollider>(), o->GetComponent<Collider>()};
    }
    // One pass over `objects`, each found checked against a fresh search.
    void Pass(const std::vector<SceneObject*>& objects, const char* when) {
        finder.Rewind();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ObstacleFinder::Found found = finder.Find(*objects[i]), expected = Searched(objects[i]);
            EXPECT_EQ(found.obstacle, expected.obstacle) << when << ", object " << i;
            EXPECT_EQ(found.box, expected.box) << when << ", object " << i;
            EXPECT_EQ(found.collider, expected.collider) << when << ", object " << i;
        }
    }
    ObstacleFinder finder;
};

TEST_F(ObstacleFinderTest, FindsWhatEachObjectHoldsAsTheTrackChanges) {
    SceneObject* barricade = CreateObject("Barricade");
    barricade->AddComponent<game::SimpleBarricade>();
    barricade->AddComponent<BoxCollider>();
    SceneObject* bare = CreateObject("Bare");
    bare->AddComponent<BoxCollider>();
    SceneObject* bar = CreateObject("Bar");
    bar->AddComponent<game::AllLaneObstacle>();
    bar->AddComponent<BoxCollider>();
    SceneObject* empty = CreateObject("Empty");

    Pass({barricade, bare, bar, empty}, "first pass");
    ASSERT_NE(finder.Find(*barricade).obstacle, nullptr);  // a second look in one pass, out of order
    Pass({barricade, bare, bar, empty}, "same again");
    Pass({bare, bar, empty}, "the first one gone");
    bare->AddComponent<game::SimpleBarricade>();  // now an obstacle
    empty->AddComponent<BoxCollider>();
    Pass({bare, bar, empty}, "components added");
    Pass({empty, bar, bare}, "another order");

    // Destroyed and replaced by an object made the same way, which may take its memory.
    Destroy(bar);
    engine->Tick(k_Step);
    SceneObject* next = CreateObject("Bar");
    next->AddComponent<BoxCollider>();
    next->AddComponent<game::AllLaneObstacle>();
    Pass({bare, next, empty}, "replaced");
    // A component taken off and another put on: the same count, another last one.
    Destroy(next->GetComponent<game::AllLaneObstacle>());
    engine->Tick(k_Step);
    next->AddComponent<game::SimpleBarricade>();
    Pass({bare, next, empty}, "a component swapped");
}

}  // namespace
