// The track manager's per-frame cost in a steady run with 10 segments: a
// fixture theme is running at full speed, segments are passed, removed and
// spawned, coins are laid, and the floating origin shifts now and then.
#include <benchmark/benchmark.h>

#include "../tests/track/track_manager_test_access.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "track/theme_data.h"
#include "track/track_manager.h"

#include <string>

using namespace platform;

static void BM_TrackManagerSteadyFrame(benchmark::State& state) {
    EngineConfig config;
    std::string here = __FILE__;
    config.assetsDir = here.substr(0, here.rfind('/')) + "/../tests/track/fixtures/assets";
    Engine engine(config);
    Random::InitState(7);
    SceneObject* rig = CreateObject("Rig");
    auto* ctrl = rig->AddComponent<game::CharacterInputController>();
    ctrl->characterCollider = CreateObject("Body", &rig->transform())->AddComponent<game::CharacterCollider>();
    SceneObject* track = CreateObject("Track");
    track->SetActive(false);
    auto* tm = track->AddComponent<game::TrackManager>();
    tm->characterController = ctrl;
    tm->parallaxRoot = &CreateObject("Parallax")->transform();
    game::ThemeData* theme = Assets::Get<game::ThemeData>("FixtureTheme");
    if (!theme) {
        state.SkipWithError("fixture theme missing");
        return;
    }
    game::TrackManagerTestAccess::StartRun(*tm, *theme);
    Log::SetQuiet(true);
    for (int i = 0; i < 60 * 60; ++i) engine.Tick(1.0f / 60);  // reach full speed and a steady track
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.counters["segments"] = static_cast<double>(tm->segments().size());
}
BENCHMARK(BM_TrackManagerSteadyFrame);
