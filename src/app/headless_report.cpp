#include "app/headless_report.h"

#include <nlohmann/json.hpp>

namespace app {

std::string HeadlessReportJson(const platform::HeadlessRunStats& stats, const std::vector<RunRecord>& runs,
                               const TrackAuditCounts* track, const std::vector<std::string>& purchases,
                               const std::vector<std::string>& contentErrors) {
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
    const platform::QuantileHistogram& micros = stats.frameMicros;
    j["frameMicros"] = {{"median", micros.Quantile(0.5)}, {"p99", micros.Quantile(0.99)}, {"max", micros.max()}};
    // Upper median for an even count, so one frame that drew nothing among two
    // that drew does not report half a call; draw calls are counted exactly.
    const platform::QuantileHistogram& calls = stats.drawCalls;
    j["drawCalls"] = {{"median", static_cast<int>(calls.UpperMedian())}, {"max", static_cast<int>(calls.max())}};
    if (track) {
        // Balance read from a simulation: hits per obstacles met, by kind.
        j["hitsByObstacle"] = track->hitsByObstacle;
        j["obstaclesMet"] = track->obstaclesMet;
        j["misplaced"] = {{"obstacles", track->misplacedObstacles}, {"pickups", track->misplacedPickups}};
        j["coinsInObstacles"] = track->coinsInObstacles;
    }
    j["purchases"] = purchases;
    j["contentErrors"] = contentErrors;
    return j.dump() + "\n";
}

}  // namespace app
