#include "app/frame_report.h"

namespace app {

nlohmann::json FrameReportJson(const FrameFigures& figures, const StartupClock& startup) {
    auto figure = [](const FrameFigures::Histogram& h, bool whole) {
        if (whole) return nlohmann::json{{"median", static_cast<long long>(h.Median())}, {"max", static_cast<long long>(h.max())}};
        return nlohmann::json{{"median", h.Median()}, {"max", h.max()}};
    };
    nlohmann::json j;
    j["triangles"] = figure(figures.triangles(), true);
    j["drawCalls"] = figure(figures.drawCalls(), true);
    j["fragmentsPerPixel"] = figure(figures.fragmentsPerPixel(), false);
    j["sceneScale"] = {{"median", figures.sceneScale().count() ? figures.sceneScale().Median() : 1.0},
                       {"min", figures.minSceneScale()}};
    j["startup"] = {{"firstFrameSeconds", startup.firstFrameSeconds()}, {"loadoutSeconds", startup.loadoutSeconds()}};
    return j;
}

}  // namespace app
