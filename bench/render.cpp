// Cost of rendering a frame of a typical run: ~300 scenery objects of a few
// kinds plus the 256 coins of the pool. BM_RenderLists measures the CPU side
// every backend shares (culling, batching, stats); BM_RenderWindow draws the
// same frame through OpenGL in a window (Mesa's software renderer under a
// virtual display) and is skipped when no window can be opened. Both report
// the draw calls of the frame. BM_RenderGameInFlight plays the real game in
// the default window: the "main" scene, a run started and steered by the
// autopilot, timed a few seconds into the run (engine frame plus present);
// it reports the median and largest triangles, draw calls and fragments per
// pixel (the GPU's own count) of the timed frames, also as one JSON line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "autopilot/autopilot.h"
#include "platform/scene/scene_manager.h"
#include "track/track_manager.h"

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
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

// A fresh profile folder for one benchmark run, removed afterwards, so the
// player's own saved game is neither read nor touched.
class ScratchDataDir {
public:
    ScratchDataDir() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Path = std::filesystem::temp_directory_path() / ("runner_bench_render_" + std::to_string(stamp));
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    std::string path() const { return m_Path.string(); }

private:
    std::filesystem::path m_Path;
};

static void BM_RenderGameInFlight(benchmark::State& state) {
    constexpr float k_Step = 1.0f / 60;  // game seconds per frame
    ScratchDataDir data;
    EngineConfig config;
    config.dataDir = data.path();
    config.headless = false;
    config.seed = 7;
    Engine engine(config);
    SdlWindow window;
    WindowConfig cfg;  // the default portrait window
    cfg.vsync = false;
    cfg.targetFrameRate = 0;
    cfg.audio = false;
    if (!window.Open(cfg)) {
        state.SkipWithError("no display to open a window on");
        return;
    }
    engine.System<game::Autopilot>();  // taps through the menus and steers the runner
    if (!SceneManager::LoadSceneNow("main")) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    auto frame = [&] {
        window.PumpEvents();
        engine.Tick(k_Step);
        window.Present();
    };
    auto moving = [] { return game::TrackManager::instance() && game::TrackManager::instance()->isMoving(); };
    for (int i = 0; i < 120 * 60 && !moving(); ++i) frame();  // up to two minutes of menus and tutorial
    if (!moving()) {
        state.SkipWithError("the autopilot never got a run moving");
        return;
    }
    for (int i = 0; i < 3 * 60; ++i) frame();  // three seconds into the run: full speed, track spawned

    // Per timed frame: what the renderer counted (fragments as the GPU last measured them).
    std::vector<double> triangles, drawCalls, fragments;
    triangles.reserve(1 << 16);
    drawCalls.reserve(1 << 16);
    fragments.reserve(1 << 16);
    int framesInFlight = 0;
    for (auto _ : state) {
        window.PumpEvents();
        engine.Tick(k_Step);
        // Reading one pixel waits for the software rasteriser to finish the frame.
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        benchmark::DoNotOptimize(px[0]);
        window.Present();
        const RenderStats& s = RenderingSystem::Get().stats();
        triangles.push_back(s.triangles);
        drawCalls.push_back(s.drawCalls);
        fragments.push_back(s.fragmentsPerPixel);
        framesInFlight += moving();
    }
    // Upper median and largest value of a figure.
    auto figure = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v.empty() ? 0.0 : v[v.size() / 2], v.empty() ? 0.0 : v.back());
    };
    const auto [trianglesMedian, trianglesMax] = figure(triangles);
    const auto [callsMedian, callsMax] = figure(drawCalls);
    const auto [fragmentsMedian, fragmentsMax] = figure(fragments);
    state.counters["triangles"] = trianglesMedian;
    state.counters["trianglesMax"] = trianglesMax;
    state.counters["drawCalls"] = callsMedian;
    state.counters["drawCallsMax"] = callsMax;
    state.counters["fragmentsPerPixel"] = fragmentsMedian;
    state.counters["fragmentsPerPixelMax"] = fragmentsMax;
    state.counters["objects"] = RenderingSystem::Get().stats().objectsDrawn;
    // Share of timed frames with the run moving (below 1: the runner crashed meanwhile).
    state.counters["inFlight"] = drawCalls.empty() ? 0 : static_cast<double>(framesInFlight) / drawCalls.size();
    state.counters["width"] = window.width();
    state.counters["height"] = window.height();
    // The same figures in the report's shape, for scripts.
    std::printf("{\"triangles\": {\"median\": %.0f, \"max\": %.0f}, \"drawCalls\": {\"median\": %.0f, \"max\": %.0f}, "
                "\"fragmentsPerPixel\": {\"median\": %.3f, \"max\": %.3f}}\n",
                trianglesMedian, trianglesMax, callsMedian, callsMax, fragmentsMedian, fragmentsMax);
}
BENCHMARK(BM_RenderGameInFlight)->Unit(benchmark::kMillisecond)->MinTime(3.0);
#endif
