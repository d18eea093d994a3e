// Cost of the physics service: trigger detection for one kinematic character
// box among a track's worth of coins and obstacles, and single queries.
#include <benchmark/benchmark.h>

#include <vector>

#include "character/game_layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

constexpr float k_Step = 1.0f / 60;      // seconds per frame
constexpr float k_Speed = 30.0f;         // units per second the track moves past the character
constexpr float k_TrackLength = 300.0f;  // units of track the colliders are spread over

class EntryCounter : public Behaviour {
public:
    int entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// `count` colliders in 10 segments laid along +z: lines of coin triggers in
// three lanes and an obstacle every fifth slot. Returns the segment roots.
std::vector<SceneObject*> BuildTrack(int count) {
    std::vector<SceneObject*> segments;
    const int perSegment = count / 10;
    const float segmentLength = k_TrackLength / 10;
    for (int s = 0; s < 10; ++s) {
        SceneObject* segment = CreateObject("Segment");
        segment->transform().SetPosition({0, 0, s * segmentLength});
        segments.push_back(segment);
        for (int i = 0; i < perSegment; ++i) {
            SceneObject* o = CreateObject("Item", &segment->transform());
            float lane = static_cast<float>(i % 3) - 1.0f;
            o->transform().SetLocalPosition({lane * 1.5f, 0.5f, (i / 3) * (segmentLength * 3 / perSegment)});
            auto* box = o->AddComponent<BoxCollider>();
            if (i % 5 == 4) {
                o->SetLayer(game::GameLayers::k_Obstacle);
                box->size = {1.2f, 1, 0.4f};
            } else {
                o->SetLayer(game::GameLayers::k_Coins);
                box->size = {0.5f, 0.5f, 0.5f};
                box->isTrigger = true;
            }
        }
    }
    return segments;
}

BoxCollider* MakeCharacter() {
    SceneObject* body = CreateObject("Character");
    body->transform().SetPosition({0, 0.6f, 10});
    body->AddComponent<KinematicBody>();
    auto* box = body->AddComponent<BoxCollider>();
    box->size = {0.5f, 1.2f, 0.5f};
    box->isTrigger = true;
    return box;
}

}  // namespace

// One physics stage: sync plus trigger detection. Arguments: collider count,
// and whether the whole track moves past the character every frame (1) or
// only the character moves (0).
static void BM_TriggerDetection(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    const bool trackMoves = state.range(1) != 0;
    std::vector<SceneObject*> segments = BuildTrack(count);
    BoxCollider* character = MakeCharacter();
    auto* counter = character->sceneObject().AddComponent<EntryCounter>();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.DetectTriggers();
    float offset = 0;
    for (auto _ : state) {
        offset += k_Speed * k_Step;
        if (offset > k_TrackLength - 20) offset = 0;
        if (trackMoves) {
            for (std::size_t s = 0; s < segments.size(); ++s)
                segments[s]->transform().SetPosition({0, 0, s * (k_TrackLength / 10) - offset});
        } else {
            character->transform().SetPosition({0, 0.6f, 10 + offset});
        }
        world.DetectTriggers();
    }
    state.counters["entries/frame"] =
        benchmark::Counter(static_cast<double>(counter->entries) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TriggerDetection)->Args({300, 1})->Args({300, 0})->Args({3000, 1})->Args({3000, 0});

// The magnet's capture test: one oriented box of half extents (20, 1, 1) on the coin layer into a 20-slot buffer.
static void BM_OrientedBoxOverlap(benchmark::State& state) {
    Engine engine;
    BuildTrack(static_cast<int>(state.range(0)));
    PhysicsWorld::Get().SyncTransforms();
    Collider* results[20];
    const Quat turned = Quat::Euler(0, 10, 0);
    int found = 0;
    for (auto _ : state) {
        found = Physics::OverlapBoxNonAlloc({0, 0.6f, 40}, {20, 1, 1}, results, 20, turned,
                                            LayerMask::Bit(game::GameLayers::k_Coins));
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_OrientedBoxOverlap)->Arg(300)->Arg(3000);

// The shadow ray: straight down against the obstacle layer.
static void BM_Raycast(benchmark::State& state) {
    Engine engine;
    BuildTrack(static_cast<int>(state.range(0)));
    PhysicsWorld::Get().SyncTransforms();
    RaycastHit hit;
    float z = 0;
    for (auto _ : state) {
        z = z > k_TrackLength ? 0 : z + 0.37f;
        bool found = Physics::Raycast({0, 2, z}, Vec3::Down(), 100, LayerMask::Bit(game::GameLayers::k_Obstacle), hit);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Raycast)->Arg(300)->Arg(3000);

// Bringing the world up to date when nothing moved: the fixed cost every query pays.
static void BM_SyncUnchanged(benchmark::State& state) {
    Engine engine;
    BuildTrack(static_cast<int>(state.range(0)));
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    for (auto _ : state) world.SyncTransforms();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SyncUnchanged)->Arg(300)->Arg(3000);
