// Cost of the engine's own frame (scene graph, updates, routines) and of
// starting and resuming routines.
#include <benchmark/benchmark.h>

#include "platform/runtime/engine.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {
class Spinner : public Behaviour {
public:
    void Update() override { transform().SetLocalRotation(transform().localRotation() * Quat::Euler(0, 1, 0)); }
};

Routine Forever() {
    for (;;) co_await NextFrame();
}

Routine TwoSteps() {
    co_await NextFrame();
}
}  // namespace

// One frame with `objects` scene objects in groups of ten under a parent,
// half of them with a behaviour that moves them every frame.
static void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects / 10; ++i) {
        SceneObject* group = CreateObject("group");
        for (int k = 0; k < 9; ++k) {
            SceneObject* o = CreateObject("item", &group->transform());
            if (k % 2 == 0) o->AddComponent<Spinner>();
        }
    }
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_EngineFrame)->Arg(300)->Arg(1000);

// A frame in which `count` routines each resume once.
static void BM_ResumeRoutines(benchmark::State& state) {
    Engine engine;
    auto* host = CreateObject("host")->AddComponent<Spinner>();
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Forever());
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(100);

// Starting a routine (eager first step) and letting it finish on the next frame.
static void BM_StartRoutine(benchmark::State& state) {
    Engine engine;
    auto* host = CreateObject("host")->AddComponent<Spinner>();
    for (auto _ : state) {
        host->StartRoutine(TwoSteps());
        engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_StartRoutine);
