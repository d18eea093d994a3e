// The game-over summary's "New best!": only a score above every score of the
// saved leaderboard (and above 0) is a new best; a tie is not.
#include <gtest/gtest.h>

#include "flow/run_summary.h"
#include "progress/player_data.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using game::PlayerData;
using game::RunSummary;

namespace {

class RunSummaryTest : public testing_support::EngineFixture {
protected:
    std::string DataDir() const override { return data.path(); }
    testing_support::TempDir data;
};

TEST_F(RunSummaryTest, NewBestOnlyAboveEverySavedScore) {
    PlayerData::Create();
    PlayerData* profile = PlayerData::instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(RunSummary::IsNewBest(0)) << "a run that scored nothing sets no record";
    EXPECT_TRUE(RunSummary::IsNewBest(10)) << "the first run that scores is the best yet";
    profile->InsertScore(500, "Ada");
    profile->InsertScore(120, "Bob");
    struct Case {
        int score;
        bool best;
    };
    for (Case c : {Case{499, false}, Case{500, false}, Case{501, true}, Case{130, false}}) {
        EXPECT_EQ(RunSummary::IsNewBest(c.score), c.best) << c.score;
    }
}

}  // namespace
