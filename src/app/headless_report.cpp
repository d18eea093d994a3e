#include "app/headless_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace app {

std::string HeadlessReportJson(const platform::HeadlessRunStats& stats, const std::vector<RunRecord>& runs) {
    std::vector<float> sorted = stats.frameMicros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) -> double {
        if (sorted.empty()) return 0;
        std::size_t i = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)];
    };
    nlohmann::json j;
    j["runs"] = nlohmann::json::array();
    for (const RunRecord& r : runs) {
        j["runs"].push_back({{"score", r.score},
                             {"distance", r.distance},
                             {"coins", r.coins},
                             {"premium", r.premium},
                             {"obstaclesHit", r.obstaclesHit},
                             {"maxMultiplier", r.maxMultiplier},
                             {"secondChance", r.secondChance}});
    }
    j["frames"] = stats.frames;
    j["gameSeconds"] = stats.gameSeconds;
    j["wallSeconds"] = stats.wallSeconds;
    j["frameMicros"] = {{"median", at(0.5)}, {"p99", at(0.99)}, {"max", sorted.empty() ? 0.0 : sorted.back()}};
    // Upper median for an even count, so one frame that drew nothing among two
    // that drew does not report half a call.
    std::vector<int> calls = stats.drawCalls;
    std::sort(calls.begin(), calls.end());
    j["drawCalls"] = {{"median", calls.empty() ? 0 : calls[calls.size() / 2]}, {"max", calls.empty() ? 0 : calls.back()}};
    return j.dump() + "\n";
}

}  // namespace app
