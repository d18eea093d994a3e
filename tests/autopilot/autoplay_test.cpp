// The bot on the shipped scenes from a first launch with no save: it agrees
// on the consent screen and taps through the start screen, plays the tutorial to its finish control (so the
// profile records the tutorial as done) and starts a normal run. Then it
// stops steering, the runner loses its lives on the track's obstacles, and
// the bot takes the game's own way out: the second-chance popup (given up,
// with no premium currency), the game-over screen where it types its name
// into the field (entered once in the leaderboard) and back to a new run.
// The same seed plays the same runs. On a data folder that cannot be
// written it closes the notice that says so and plays just the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/consent.h"
#include "app/run_recorder.h"
#include "app/simulated_clock.h"
#include "autopilot/autopilot.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"
#include "track/track_manager.h"

namespace {

constexpr float k_Step = 1.0f / 60.0f;
constexpr int k_MaxFrames = 180 * 60;  // three minutes of play at most
// Distance of the normal run after which the bot lets go (world units).
constexpr float k_LetGoDistance = 150.0f;

struct Outcome {
    std::vector<app::RunRecord> runs;
    bool tutorialDone = false;
    bool steeredANormalRun = false;
    std::string previousName;
    int boardEntries = 0;  // leaderboard lines under the bot's name
    int boardScore = -1;
    std::string afterGameOver;  // the state the bot went to from the game-over screen
    bool consentGiven = false;  // as the preferences keep it
};

Outcome Play(std::uint32_t seed, const std::function<void(const testing_support::TempDir&)>& prepare = {}) {
    testing_support::TempDir dir;
    if (prepare) prepare(dir);
    Outcome out;
    {
        platform::LogCapture quiet;
        platform::Engine engine(platform::EngineConfig{{}, dir.path(), true, seed});
        auto& recorder = engine.System<app::RunRecorder>();
        engine.System<app::SimulatedClock>();
        auto& bot = engine.System<game::Autopilot>();
        EXPECT_TRUE(platform::SceneManager::LoadSceneNow("start"));
        for (int frame = 0; frame < k_MaxFrames; ++frame) {
            engine.Tick(k_Step);
            game::GameManager* gm = game::GameManager::instance();
            game::TrackManager* tm = game::TrackManager::instance();
            auto* run = gm ? dynamic_cast<game::GameState*>(gm->topState()) : nullptr;
            if (bot.steering() && run && !run->isTutorial() && tm && tm->worldDistance() > k_LetGoDistance) {
                out.steeredANormalRun = true;
                bot.SetSteering(false);
            }
            if (bot.gameOversLeft() > 0 && gm && gm->topState() && gm->topState()->GetName() != "GameOver") {
                out.afterGameOver = gm->topState()->GetName();
                break;
            }
        }
        out.runs = recorder.runs();
        out.consentGiven = game::Consent::IsGiven();
        if (const game::PlayerData* profile = game::PlayerData::instance()) {
            out.tutorialDone = profile->tutorialDone();
            out.previousName = profile->previousName();
            for (const auto& e : profile->highscores()) {
                if (e.name != game::Autopilot::k_Name) continue;
                ++out.boardEntries;
                out.boardScore = e.score;
            }
        }
    }
    return out;
}

bool Same(const app::RunRecord& a, const app::RunRecord& b) {
    return a.score == b.score && a.distance == b.distance && a.coins == b.coins && a.premium == b.premium &&
           a.obstaclesHit == b.obstaclesHit && a.maxMultiplier == b.maxMultiplier && a.secondChance == b.secondChance;
}

}  // namespace

TEST(Autoplay, PlaysTheTutorialThenARunToItsGameOverAndTheSameSeedPlaysTheSame) {
    const Outcome first = Play(7);
    EXPECT_TRUE(first.tutorialDone);
    EXPECT_TRUE(first.consentGiven) << "the bot answers the consent screen, so its folder does not ask again";
    EXPECT_TRUE(first.steeredANormalRun);
    ASSERT_EQ(first.runs.size(), 1u);
    const app::RunRecord& r = first.runs[0];
    // Three lives lost on obstacles; no premium currency for a second chance on a new profile.
    EXPECT_EQ(r.obstaclesHit, 3);
    EXPECT_FALSE(r.secondChance);
    EXPECT_GT(r.distance, k_LetGoDistance);
    EXPECT_GT(r.score, 0);
    EXPECT_GE(r.maxMultiplier, 1);
    // The typed name, once in the leaderboard, with the run's score.
    EXPECT_EQ(first.previousName, game::Autopilot::k_Name);
    EXPECT_EQ(first.boardEntries, 1);
    EXPECT_EQ(first.boardScore, r.score);
    EXPECT_TRUE(first.afterGameOver == "Game" || first.afterGameOver == "Loadout") << first.afterGameOver;

    const Outcome second = Play(7);
    ASSERT_EQ(second.runs.size(), first.runs.size());
    for (std::size_t i = 0; i < first.runs.size(); ++i) EXPECT_TRUE(Same(first.runs[i], second.runs[i])) << i;
}

TEST(Autoplay, OnAFolderItCannotWriteTheBotClosesTheNoticeAndPlays) {
    const Outcome out = Play(7, [](const testing_support::TempDir& dir) {
        std::filesystem::create_directory(dir.File("save.bin"));  // no save can take its place
    });
    EXPECT_TRUE(out.steeredANormalRun) << "the notice kept the bot from its runs";
    ASSERT_EQ(out.runs.size(), 1u);
    EXPECT_EQ(out.runs[0].obstaclesHit, 3);
}
