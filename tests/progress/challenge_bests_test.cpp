// Pins down the challenges' bests file "challenges.json" beside the save: the
// bests survive a new start, each challenge keeps its own (the longest weekly
// and one-life runs, the fastest sprint), the weekly best belongs to its week
// only, an unreadable file is kept aside while the bests start over, and the
// save file is never touched by it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "progress/challenge_bests.h"
#include "support/damaged_file.h"
#include "support/game_fixture.h"

using namespace game;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ExpectKeptAside;
using testing_support::PlantDamagedFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Plays offers against ChallengeBests objects that share one file in the fixture's data folder.
// What a second object reads after its own Load can only have come through that file, and the
// tests call no save step: an accepted offer is written by itself. A value below 0 stands for no
// best, so a missing record and an unreadable one look the same to the caller.
class ChallengeBestsTest : public testing_support::GameFixture {};

TEST_F(ChallengeBestsTest, EachChallengeKeepsItsOwnBestAcrossStarts) {
    {
        ChallengeBests bests;
        ASSERT_TRUE(bests.Load());
        EXPECT_EQ(bests.path(), data.File("challenges.json"));
        EXPECT_LT(bests.sprintSeconds(), 0) << "no best before the first run";
        EXPECT_LT(bests.oneLifeDistance(), 0);
        EXPECT_LT(bests.WeeklyBest(2026, 10), 0);

        // With no best yet, 70.5 is taken; 80 is slower and refused; 65.25 then replaces 70.5.
        // Sprints compare the other way round from the two distances, where the larger value wins.
        EXPECT_TRUE(bests.OfferSprint(70.5f));
        EXPECT_FALSE(bests.OfferSprint(80.0f)) << "a slower sprint is no best";
        EXPECT_TRUE(bests.OfferSprint(65.25f));
        EXPECT_TRUE(bests.OfferOneLife(300.0f));
        EXPECT_FALSE(bests.OfferOneLife(120.0f)) << "a shorter run is no best";
        EXPECT_TRUE(bests.OfferWeekly(2026, 10, 450.0f));
        EXPECT_FALSE(bests.OfferWeekly(2026, 10, 400.0f));
    }
    EXPECT_FALSE(platform::Files::Exists(data.File("save.bin"))) << "the bests never write the save";
    RestartEngine();
    // The first object has left its scope, so these values come from the file.
    ChallengeBests again;
    ASSERT_TRUE(again.Load());
    EXPECT_FLOAT_EQ(again.sprintSeconds(), 65.25f);
    EXPECT_FLOAT_EQ(again.oneLifeDistance(), 300.0f);
    EXPECT_FLOAT_EQ(again.WeeklyBest(2026, 10), 450.0f);
    EXPECT_LT(again.WeeklyBest(2026, 11), 0) << "next week's track has no best yet";
    EXPECT_LT(again.WeeklyBest(2027, 10), 0) << "nor the same week of another year";
    // 100 is taken although 450 is on record, because that record belongs to week 10 and the two
    // are not compared.
    EXPECT_TRUE(again.OfferWeekly(2026, 11, 100.0f)) << "a new week's first run is its best";
    EXPECT_LT(again.WeeklyBest(2026, 10), 0) << "and replaces the old week's";
}

TEST_F(ChallengeBestsTest, AnUnreadableFileIsKeptAsideAndTheBestsStartOver) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"sprint\": {\"sec"},
        {"a negative time", R"({"version": 1, "sprint": {"seconds": -3}})"},
        {"a week that is not a number", R"({"version": 1, "weekly": {"year": 2026, "week": "x", "distance": 5}})"},
        {"no version", R"({"oneLife": {"distance": 5}})"},
        {"a version that is text", R"({"version": "1"})"},
        {"a version of null", R"({"version": null})"},
        {"a year past any int", R"({"version": 1, "weekly": {"year": 4294969322, "week": 3, "distance": 5}})"},
        {"a distance past any float", R"({"version": 1, "oneLife": {"distance": 1e300}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File("challenges.json");
        PlantDamagedFile(path, c.text);
        LogCapture log;
        ChallengeBests bests;
        EXPECT_FALSE(bests.Load());
        ExpectKeptAside(log, path, c.text);
        EXPECT_LT(bests.sprintSeconds(), 0);
        EXPECT_LT(bests.oneLifeDistance(), 0);
        EXPECT_TRUE(bests.OfferOneLife(10.0f));
        ChallengeBests reread;
        EXPECT_TRUE(reread.Load()) << "the next save writes a readable file";
        EXPECT_FLOAT_EQ(reread.oneLifeDistance(), 10.0f);
    }
}

// The file holds three bests: one larger than its bound is kept aside unread
// (a huge file once grew the game past its memory at every start).
TEST_F(ChallengeBestsTest, AFileLargerThanItsBoundIsKeptAsideUnread) {
    const std::string path = data.File("challenges.json");
    std::string text = R"({"version": 1, "oneLife": {"distance": 5}})";
    text.resize(ChallengeBests::k_MaxFileBytes, ' ');
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    ChallengeBests bests;
    ASSERT_TRUE(bests.Load()) << "a file of exactly the bound reads";
    EXPECT_FLOAT_EQ(bests.oneLifeDistance(), 5.0f);

    text.push_back(' ');
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    LogCapture log;
    EXPECT_FALSE(bests.Load());
    EXPECT_LT(bests.oneLifeDistance(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "challenge bests"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(text.size()) + " bytes is more than"));
    EXPECT_EQ(ReadBytes(path + ".unreadable").size(), text.size());
}

}  // namespace
