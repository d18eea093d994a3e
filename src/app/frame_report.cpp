/*
 * Builds the JSON summary of the frame histograms and start-up times; main prints it for a
 * windowed run and merges it into the headless report.
 */
#include "app/frame_report.h"

#include <cmath>

namespace app {

nlohmann::json FrameReportJson(const FrameFigures& figures, const StartupClock& startup) {
    // `whole` drops the fraction, so counts print as integers rather than as 1200.0.
    auto figure = [](const FrameFigures::Histogram& h, bool whole) {
        if (whole) return nlohmann::json{{"median", static_cast<long long>(h.Median())}, {"max", static_cast<long long>(h.max())}};
        return nlohmann::json{{"median", h.Median()}, {"max", h.max()}};
    };
    nlohmann::json j;
    j["triangles"] = figure(figures.triangles(), true);
    j["drawCalls"] = figure(figures.drawCalls(), true);
    j["fragmentsPerPixel"] = figure(figures.fragmentsPerPixel(), false);
    // In hundredths: the scaler moves in twentieths, and a float's 0.6 reads 0.6000000238.
    auto hundredths = [](double v) { return std::round(v * 100.0) / 100.0; };
    // An empty histogram's median is 0, which would read as a scene drawn at no size, so 1 is
    // reported instead.
    j["sceneScale"] = {{"median", hundredths(figures.sceneScale().count() ? figures.sceneScale().Median() : 1.0)},
                       {"min", hundredths(figures.minSceneScale())}};
    j["startup"] = {{"firstFrameSeconds", startup.firstFrameSeconds()}, {"loadoutSeconds", startup.loadoutSeconds()}};
    return j;
}

}  // namespace app
