// Cost of rendering a frame of a typical run: ~300 scenery objects of a few
// kinds plus the 256 coins of the pool. BM_RenderLists measures the CPU side
// every backend shares (culling, batching, stats); BM_RenderWindow draws the
// same frame through OpenGL in a window (Mesa's software renderer under a
// virtual display) and is skipped when no window can be opened. Both report
// the draw calls of the frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/rendering.h"
#if __has_include(<SDL.h>)
#include "platform/sdl/sdl_window.h"
#define RUNNER_BENCH_WINDOW 1
#endif

using namespace platform;

namespace {

void BuildRunScene() {
    SceneObject* camObj = CreateObject("Camera");
    camObj->transform().SetPosition({0, 3, -4});
    camObj->transform().SetRotation(Quat::Euler(12, 0, 0));
    camObj->AddComponent<Camera>();
    SceneObject* sun = CreateObject("Sun");
    sun->transform().SetRotation(Quat::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    RenderSettings::SetFog(true);
    Shader::SetGlobalFloat("_CurveStrength", 0.01f);

    const char* kinds[] = {"Cube", "Cylinder", "Sphere", "Capsule", "Cone", "Plane"};
    const Color colours[] = {Color::Red(), Color::Grey(), Color::Green(), Color::Blue(), Color::White(),
                             Color{0.4f, 0.3f, 0.2f, 1}};
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = CreateObject("Scenery");
        float side = (i % 2 == 0) ? -3.0f : 3.0f;
        o->transform().SetPosition({side + static_cast<float>(i % 3), 0.5f, static_cast<float>(i) * 0.5f});
        o->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh(kinds[i % 6]);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material.color = colours[(i / 6) % 6];
        r->material.curved = true;
    }
    for (int i = 0; i < 256; ++i) {
        SceneObject* coin = CreateObject("Coin");
        coin->SetLayer(8);
        coin->transform().SetPosition({static_cast<float>(i % 3) - 1, 0.5f, 2.0f + static_cast<float>(i / 3) * 1.5f});
        coin->transform().SetLocalScale(Vec3{0.5f, 0.05f, 0.5f});
        coin->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh("Cylinder");
        auto* r = coin->AddComponent<MeshRenderer>();
        r->material.color = Color::Yellow();
        r->material.curved = true;
    }
}

}  // namespace

static void BM_RenderLists(benchmark::State& state) {
    Engine engine;
    BuildRunScene();
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    const RenderStats& s = RenderingSystem::Get().stats();
    state.counters["objects"] = s.objectsDrawn;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_RenderLists)->Unit(benchmark::kMicrosecond);

#ifdef RUNNER_BENCH_WINDOW
static void BM_RenderWindow(benchmark::State& state) {
    Engine engine;
    SdlWindow window;
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.targetFrameRate = 0;
    cfg.audio = false;
    if (!window.Open(cfg)) {
        state.SkipWithError("no display to open a window on");
        return;
    }
    BuildRunScene();
    engine.Tick(1.0f / 60);
    window.Present();
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        // Reading one pixel waits for the GPU (here: the software rasteriser) to finish the frame.
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        benchmark::DoNotOptimize(px[0]);
        window.Present();
    }
    state.counters["objects"] = RenderingSystem::Get().stats().objectsDrawn;
    state.counters["drawCalls"] = window.renderer().lastDrawCalls();
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond);
#endif
