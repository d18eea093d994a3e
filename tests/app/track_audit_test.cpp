// The headless track audit on the shipped game, played by the bot with its
// steering off so that it runs into what comes: every hit that cost a life
// is counted under the obstacle template it hit, no template is hit more
// often than it was met, everything laid on the track lies on its segment,
// and the report carries the counts (hitsByObstacle, obstaclesMet, misplaced,
// coinsInObstacles).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/headless_report.h"
#include "app/run_recorder.h"
#include "app/simulated_clock.h"
#include "app/track_audit.h"
#include "autopilot/autopilot.h"
#include "platform/core/log.h"
#include "platform/headless/headless_loop.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/profile_editor.h"
#include "support/temp_dir.h"

using namespace platform;

TEST(TrackAudit, CountsTheHitsOfARunByObstacleTemplate) {
    testing_support::TempDir dir;
    {
        Engine engine(EngineConfig{{}, dir.path(), true, 3});
        Log::SetQuiet(true);
        app::RunRecorder& recorder = engine.System<app::RunRecorder>();
        app::TrackAudit& audit = engine.System<app::TrackAudit>();
        engine.System<app::SimulatedClock>();
        engine.System<game::Autopilot>().SetSteering(false);
        // A player past the tutorial (its runs are not watched).
        game::PlayerData::Create();
        testing_support::ProfileEditor::Edit(*game::PlayerData::instance()).tutorialDone = true;
        game::PlayerData::instance()->SaveAt(game::SaveMoment::Quit);
        ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
        HeadlessLoop loop(engine, HeadlessLoop::k_FollowFrameRate);
        HeadlessRunStats stats = loop.Run(240.0);
        Log::SetQuiet(false);

        ASSERT_FALSE(recorder.runs().empty()) << "no run reached the game over";
        int lives = 0, hits = 0;
        for (const app::RunRecord& r : recorder.runs()) lives += r.obstaclesHit;
        const app::TrackAuditCounts& counts = audit.counts();
        for (const auto& [kind, n] : counts.hitsByObstacle) {
            hits += n;
            ASSERT_TRUE(counts.obstaclesMet.count(kind)) << kind;
            EXPECT_LE(n, counts.obstaclesMet.at(kind)) << kind;
        }
        // The finished runs' lives, and perhaps some of the run still going.
        EXPECT_GE(hits, lives);
        EXPECT_GT(lives, 0);
        EXPECT_EQ(counts.misplacedObstacles, 0);
        EXPECT_EQ(counts.misplacedPickups, 0);
        EXPECT_EQ(counts.coinsInObstacles, 0);

        nlohmann::json j = nlohmann::json::parse(app::HeadlessReportJson(stats, recorder.runs(), &counts));
        int reported = 0;
        for (const auto& [kind, n] : j["hitsByObstacle"].items()) reported += n.get<int>();
        EXPECT_EQ(reported, hits);
        EXPECT_EQ(j["obstaclesMet"].size(), counts.obstaclesMet.size());
        EXPECT_EQ(j["misplaced"]["obstacles"], 0);
        EXPECT_EQ(j["coinsInObstacles"], 0);
    }
}
