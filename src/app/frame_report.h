// The renderer's and start-up's part of the --report json summary, shared by
// the headless and the windowed run: triangles, drawCalls and
// fragmentsPerPixel (each {median, max} over the frames that drew; headless
// counts whole meshes at full detail and cannot count fragments, so those
// are 0), sceneScale {median, min} (the share of the pixels the 3D scene
// was drawn at; 1 headless) and startup {firstFrameSeconds, loadoutSeconds} (0: not reached).
#pragma once

#include <nlohmann/json.hpp>

#include "app/frame_figures.h"
#include "app/startup_clock.h"

namespace app {

nlohmann::json FrameReportJson(const FrameFigures& figures, const StartupClock& startup);

}  // namespace app
