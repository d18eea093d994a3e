// Heap allocations per frame of the real game, headless: the "main" scene
// played by the autopilot for a minute of game time (fixed 1/60 s steps),
// every operator new of the process counted by the replacement below, which
// is linked into this program only, never into the game.
//
//   bench_allocations [--seconds S] [--from F] [--seed N] [--trace K] [--trace-spawn K]
//
// --from F plays F seconds of game time before counting starts (60 counts the
// minute from the 60th to the 120th second of a run of steady autoplay).
// Prints one JSON line: allocationsPerFrame {frames, mean, median, max,
// framesAllocating} over all frames, and the same for four kinds of frame:
// "steadyRun" (the run moving; no object created, copied or destroyed and no
// asset operation queued or finished that frame), "spawn" (the run moving
// while objects came, went or were asked for: a segment, its obstacles and
// pickups), "menu" (no run moving and nothing coming or going: menus,
// tutorial panels, game over) and "menuLoading" (the other frames without a
// run: scenes and previews loading). A steady run frame and a menu frame
// should allocate nothing. --trace K prints the call stacks of the first K
// allocations made in steady run or menu frames (to stderr; run the
// addresses through addr2line -e bench_allocations -f -C); --trace-spawn K
// does the same for spawn frames, where objects come and go.
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "autopilot/autopilot.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_graph.h"
#include "platform/scene/scene_manager.h"
#include "track/track_manager.h"

namespace {
std::atomic<long> s_Allocations{0};
// Call stacks of the first allocations of the frame being run, kept in fixed
// storage (recording them must not allocate) and printed only when the frame
// turns out to be one that should not have allocated.
constexpr int k_StackDepth = 24;
constexpr int k_StacksPerFrame = 512;
struct Stack {
    void* frames[k_StackDepth];
    int depth;
    std::size_t size;
};
bool s_Recording = false;
Stack s_Stacks[k_StacksPerFrame];
int s_StackCount = 0;
bool s_InBacktrace = false;

void* Allocate(std::size_t size, std::size_t align = 0) {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (s_Recording && s_StackCount < k_StacksPerFrame && !s_InBacktrace) {
        s_InBacktrace = true;  // backtrace may allocate on its first call
        Stack& st = s_Stacks[s_StackCount++];
        st.depth = backtrace(st.frames, k_StackDepth);
        st.size = size;
        s_InBacktrace = false;
    }
    if (size == 0) size = 1;
    void* p = align ? std::aligned_alloc(align, (size + align - 1) / align * align) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void PrintStacks(int& budget) {
    for (int i = 0; i < s_StackCount && budget > 0; ++i, --budget) {
        std::fprintf(stderr, "allocation of %zu bytes:\n", s_Stacks[i].size);
        backtrace_symbols_fd(s_Stacks[i].frames, s_Stacks[i].depth, 2);
    }
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace platform;

namespace {

struct ScratchDataDir {
    std::filesystem::path path;
    ScratchDataDir() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / ("runner_allocations_" + std::to_string(stamp));
        std::filesystem::create_directories(path);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct Figures {
    std::vector<long> counts;
    void Add(long n) { counts.push_back(n); }
    std::string Json() {
        std::sort(counts.begin(), counts.end());
        double sum = 0;
        long withAny = 0;
        for (long c : counts) {
            sum += static_cast<double>(c);
            withAny += c > 0;
        }
        char buf[200];
        std::snprintf(buf, sizeof buf, "{\"frames\": %zu, \"mean\": %.3f, \"median\": %ld, \"max\": %ld, \"framesAllocating\": %ld}",
                      counts.size(), counts.empty() ? 0.0 : sum / static_cast<double>(counts.size()),
                      counts.empty() ? 0L : counts[counts.size() / 2], counts.empty() ? 0L : counts.back(), withAny);
        return buf;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    unsigned seed = 7;
    double from = 0;
    int trace = 0;
    int traceSpawn = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--from")) from = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--trace")) trace = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--trace-spawn")) traceSpawn = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench_allocations: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    ScratchDataDir data;
    EngineConfig config;
    config.dataDir = data.path.string();
    config.headless = true;
    config.seed = seed;
    Engine engine(config);
    Log::SetQuiet(true);
    engine.System<game::Autopilot>();
    if (!SceneManager::LoadSceneNow("main")) {
        std::fprintf(stderr, "bench_allocations: the main scene did not load\n");
        return 1;
    }
    constexpr float k_Step = 1.0f / 60;
    auto moving = [] { return game::TrackManager::instance() && game::TrackManager::instance()->isMoving(); };
    SceneGraph& graph = SceneGraph::Get();
    // A few frames to settle the first scene's start-up.
    for (int i = 0; i < 30; ++i) engine.Tick(k_Step);
    for (int i = 0, n = static_cast<int>(from * 60); i < n; ++i) engine.Tick(k_Step);

    Figures all, steady, spawn, menu, loading;
    const int frames = static_cast<int>(seconds * 60);
    int objectsBefore = graph.CountLiveObjects();
    std::uint64_t madeBefore = graph.objectsMade();
    AssetLoader& loader = AssetLoader::Get();
    int pendingBefore = loader.PendingCount();
    std::uint64_t queuedBefore = loader.operationsQueued();
    bool wasMoving = moving();
    if (trace > 0 || traceSpawn > 0) {
        void* warm[4];
        backtrace(warm, 4);  // loads what backtrace needs before any frame is counted
    }
    for (int i = 0; i < frames; ++i) {
        s_StackCount = 0;
        s_Recording = trace > 0 || traceSpawn > 0;
        const long before = s_Allocations.load();
        engine.Tick(k_Step);
        const long n = s_Allocations.load() - before;
        s_Recording = false;
        const int objects = graph.CountLiveObjects();
        const std::uint64_t made = graph.objectsMade();
        const int pending = loader.PendingCount();
        const std::uint64_t queued = loader.operationsQueued();
        const bool changed =
            objects != objectsBefore || made != madeBefore || pending != pendingBefore || queued != queuedBefore;
        queuedBefore = queued;
        madeBefore = made;
        pendingBefore = pending;
        const bool run = moving();
        all.Add(n);
        bool quiet = false;  // a frame that should not allocate
        if (run && wasMoving) {
            if (!changed) steady.Add(n); else spawn.Add(n);
            quiet = !changed;
        } else if (!run && !wasMoving) {
            if (!changed) menu.Add(n); else loading.Add(n);
            quiet = !changed;
        }
        if (quiet && n > 0) PrintStacks(trace);
        if (run && wasMoving && changed && n > 0) PrintStacks(traceSpawn);
        objectsBefore = objects;
        wasMoving = run;
    }
    std::printf("{\"allocationsPerFrame\": %s, \"steadyRun\": %s, \"spawn\": %s, \"menu\": %s, \"menuLoading\": %s}\n",
                all.Json().c_str(), steady.Json().c_str(), spawn.Json().c_str(), menu.Json().c_str(),
                loading.Json().c_str());
    return 0;
}
