// CPU cost of a rendered frame of the real game in a window, as the player's
// machine pays it: the "main" scene in a window of the given size, a run
// started and steered by the autopilot, then a fixed number of frames timed
// with the CPU time of the whole process (our threads and the driver's, so
// under Mesa's llvmpipe the rasteriser threads count too).
//
//   bench_frame_cost [--width W] [--height H] [--seconds S] [--seed N]
//
// Prints one JSON line: width, height, frames, cpuMsPerFrame, wallMsPerFrame
// and drawCalls (the GL calls of the median timed frame).
// Game time advances a fixed 1/60 s per frame, so every build plays the same
// frames whatever its speed. compare_frame_cost.sh builds this program from
// two commits and prints the ratio; it only uses interfaces both have.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "autopilot/autopilot.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "track/track_manager.h"

using namespace platform;

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A fresh profile folder, removed afterwards, so no player's save is touched.
struct ScratchDataDir {
    std::filesystem::path path;
    ScratchDataDir() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / ("runner_frame_cost_" + std::to_string(stamp));
        std::filesystem::create_directories(path);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int width = 1000, height = 800;
    double seconds = 20;  // game seconds timed
    unsigned seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* flag = argv[i];
        const char* value = argv[i + 1];
        if (!std::strcmp(flag, "--width")) width = std::atoi(value);
        else if (!std::strcmp(flag, "--height")) height = std::atoi(value);
        else if (!std::strcmp(flag, "--seconds")) seconds = std::atof(value);
        else if (!std::strcmp(flag, "--seed")) seed = static_cast<unsigned>(std::atoi(value));
        else {
            std::fprintf(stderr, "bench_frame_cost: unknown option %s\n", flag);
            return 2;
        }
    }
    constexpr float k_Step = 1.0f / 60;  // game seconds per frame
    ScratchDataDir data;
    EngineConfig config;
    config.dataDir = data.path.string();
    config.headless = false;
    config.seed = seed;
    Engine engine(config);
    Log::SetQuiet(true);
    SdlWindow window;
    WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.vsync = false;
    cfg.targetFrameRate = 0;
    cfg.audio = false;
    if (!window.Open(cfg)) {
        std::fprintf(stderr, "bench_frame_cost: no display to open a window on\n");
        return 1;
    }
    engine.System<game::Autopilot>();
    if (!SceneManager::LoadSceneNow("main")) {
        std::fprintf(stderr, "bench_frame_cost: the main scene did not load\n");
        return 1;
    }
    auto frame = [&] {
        window.PumpEvents();
        engine.Tick(k_Step);
        window.Present();
    };
    auto moving = [] { return game::TrackManager::instance() && game::TrackManager::instance()->isMoving(); };
    for (int i = 0; i < 120 * 60 && !moving(); ++i) frame();
    if (!moving()) {
        std::fprintf(stderr, "bench_frame_cost: the autopilot never got a run moving\n");
        return 1;
    }
    for (int i = 0; i < 60; ++i) frame();  // a second in: up to speed, the track spawned ahead

    const int frames = std::max(1, static_cast<int>(seconds * 60));
    std::vector<int> calls;
    calls.reserve(static_cast<std::size_t>(frames));
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        frame();
        calls.push_back(window.renderer().lastDrawCalls());
    }
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::nth_element(calls.begin(), calls.begin() + frames / 2, calls.end());
    std::printf("{\"width\": %d, \"height\": %d, \"frames\": %d, \"cpuMsPerFrame\": %.3f, \"wallMsPerFrame\": %.3f, "
                "\"drawCalls\": %d}\n",
                window.width(), window.height(), frames, cpu * 1000 / frames, wall * 1000 / frames, calls[frames / 2]);
    return 0;
}
