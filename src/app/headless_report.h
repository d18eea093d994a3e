// The summary a headless run prints with --report json.
#pragma once

#include <string>
#include <vector>

#include "app/run_recorder.h"
#include "app/track_audit.h"
#include "platform/headless/headless_loop.h"

namespace app {

// One JSON object: runs (one entry per finished run: score, distance, coins,
// premium, obstaclesHit, maxMultiplier, secondChance), frames, gameSeconds,
// wallSeconds, frameMicros {median, p99, max} and drawCalls {median, max}
// per frame (zeros when nothing was drawn); with `track`, also
// hitsByObstacle and obstaclesMet (by obstacle template), misplaced
// {obstacles, pickups} and coinsInObstacles; purchases (what the bot
// bought in the shop, in order); and contentErrors (each content file that
// failed to load during the run, empty when all loaded). Ends with a newline.
std::string HeadlessReportJson(const platform::HeadlessRunStats& stats, const std::vector<RunRecord>& runs = {},
                               const TrackAuditCounts* track = nullptr, const std::vector<std::string>& purchases = {},
                               const std::vector<std::string>& contentErrors = {});

}  // namespace app
