// The challenges on the real scene, played through taps: the loadout's
// Challenges button lists the three with the weekly track's days left, the
// sprint's distance and their bests; playing one life runs until the first
// hit, returns to the loadout and shows the result panel (distance, time,
// "New best!") until OK is tapped; the best is in "challenges.json" beside a
// save that is still version 12, is shown again after a new start, and the
// next ordinary run has the plain modifier again. With an online board set,
// the list shows the player's rank beside the weekly best and a Board button
// (beside Close, the pair centred) opening the week's top entries as rows with
// the player's own in gold, a week with no run invites the first, and an
// unreachable board is one line on the card; without one the list stays
// exactly as it was (Close alone, centred) and nothing is sent.
#include <gtest/gtest.h>

#include <iterator>
#include <typeinfo>

#include "autopilot/scene_paths.h"
#include "flow/board_row.h"
#include "flow/challenge_menu.h"
#include "flow/challenge_run.h"
#include "flow/modifier.h"
#include "character/run_events.h"
#include "platform/io/files.h"
#include "platform/net/http.h"
#include "platform/net/scripted_http.h"
#include "platform/ui/ui.h"
#include "progress/board_client.h"
#include "play_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class ChallengePlay : public PlayFixture {
protected:
    // The week's board, a row at a time.
    static std::string RowText(std::size_t row, const char* part) {
        return TextAt(std::string(paths::weekly_board::k_Rows[row]) + "/" + part);
    }

    static std::size_t RowsShown() {
        std::size_t shown = 0;
        for (const char* row : paths::weekly_board::k_Rows) shown += IsShown(row) ? 1 : 0;
        return shown;
    }

    static platform::Color RowColour(std::size_t row) {
        auto* image = Component<platform::Image>(paths::weekly_board::k_Rows[row]);
        return image ? image->color : platform::Color::Clear();
    }

    static float CentreX(const char* path) { return testing_support::ScenePlayer::CentreOf(path).x; }

    void PlayProfile() {
        WriteProfile([](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
        });
    }
    // Runs without dodging, resuming from the pause menu a hit may open, until the loadout is back.
    bool RunUntilTheLoadout() {
        return player->UntilDoing([&] { return TopState() == "Loadout"; },
                                  [&] {
                                      if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                                  },
                                  k_RunFrames);
    }
};

TEST_F(ChallengePlay, OneLifeFromTheMenuShowsItsResultAndKeepsItsBest) {
    PlayProfile();
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    ASSERT_TRUE(IsShown(paths::challenges::k_Popup));
    // The fixture's clock stands on 14 March 2026, day 73: the track of days 70 to 76.
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyInfo), "One track for all, new in 4 days");
    EXPECT_EQ(TextAt(paths::challenges::k_SprintInfo), "Run 1000 m as fast as you can");
    EXPECT_EQ(TextAt(paths::challenges::k_OneLifeBest), "Best: none yet");
    ASSERT_TRUE(player->Tap(paths::challenges::k_Close));
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));

    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    ASSERT_TRUE(player->Tap(paths::challenges::k_OneLifePlay));
    ASSERT_EQ(TopState(), "Game");
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));
    auto* challenge = dynamic_cast<game::ChallengeRun*>(run->currentModifier.get());
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->challenge(), game::Challenge::ONE_LIFE);
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    ASSERT_TRUE(RunUntilTheLoadout());
    EXPECT_FALSE(IsShown(paths::second_chance::k_Popup)) << "a challenge has no second chance";

    ASSERT_TRUE(IsShown(paths::challenge_result::k_Popup));
    EXPECT_EQ(TextAt(paths::challenge_result::k_Title), "One life");
    EXPECT_EQ(TextAt(paths::challenge_result::k_Best), "New best!");
    const std::string distance = TextAt(paths::challenge_result::k_Distance);
    EXPECT_EQ(distance.rfind("Distance: ", 0), 0u) << distance;
    EXPECT_EQ(TextAt(paths::challenge_result::k_Time).rfind("Time: 0:", 0), 0u);
    player->Step(120);
    EXPECT_TRUE(IsShown(paths::challenge_result::k_Popup)) << "shown until dismissed";
    EXPECT_EQ(platform::UiSystem::Get().navigationFocus(), Component<platform::Button>(paths::challenge_result::k_Ok))
        << "its OK is what the keys press";
    ASSERT_TRUE(player->Tap(paths::challenge_result::k_Ok));
    EXPECT_FALSE(IsShown(paths::challenge_result::k_Popup));

    EXPECT_TRUE(Files::Exists(data.File("challenges.json")));
    const std::vector<std::uint8_t> save = testing_support::ReadBytes(data.File("save.bin"));
    ASSERT_GE(save.size(), 4u);
    EXPECT_EQ(save[0] | save[1] << 8 | save[2] << 16 | save[3] << 24, 12) << "the save stays version 12";
    EXPECT_NO_FATAL_FAILURE(SavedProfile());

    // The next ordinary run is plain again.
    StartRunFromLoadout();
    EXPECT_EQ(typeid(*run->currentModifier), typeid(game::Modifier));
    run->QuitToLoadout();

    // A new start of the game shows the best that was kept (the distance the panel showed).
    player.reset();
    RestartEngine();
    player = std::make_unique<testing_support::ScenePlayer>(*engine);
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    EXPECT_EQ(TextAt(paths::challenges::k_OneLifeBest), "Best: " + distance.substr(10));
}

TEST_F(ChallengePlay, ChallengesWaitForTheTutorial) {
    LoadMainToLoadout();  // a first start: the tutorial is not done
    EXPECT_FALSE(player->Tap(paths::loadout::k_Challenges)) << "the tutorial's shade covers the challenges";
    game::ChallengeMenu* menu = Component<game::ChallengeMenu>("Game/Loadout");
    ASSERT_NE(menu, nullptr);
    menu->PlayChallenge(2);
    EXPECT_EQ(TopState(), "Loadout") << "the tutorial's first run stays the tutorial";
}

constexpr const char* k_Board = "http://board.test";

// The board has a row for each top entry the game asks for.
static_assert(std::size(paths::weekly_board::k_Rows) == game::BoardClient::k_TopCount);


TEST_F(ChallengePlay, WithoutABoardTheListIsAsItWasAndNothingIsSent) {
    PlayProfile();
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    player->Step(3);
    EXPECT_FALSE(IsShown(paths::challenges::k_Board));
    EXPECT_NEAR(CentreX(paths::challenges::k_Close), CentreX(paths::challenges::k_Popup), 1.0f)
        << "Close alone stands in the middle";
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyInfo), "One track for all, new in 4 days");
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyBest), "Best: none yet");
    Component<game::ChallengeMenu>("Game/Loadout")->OpenBoard();
    EXPECT_FALSE(IsShown(paths::weekly_board::k_Popup)) << "there is no board to show";
    EXPECT_TRUE(platform::Http::Scripted()->requests().empty());
}

TEST_F(ChallengePlay, TheWeeklyCardShowsTheRankAndTheWeeksTop) {
    PlayProfile();
    platform::ScriptedHttp& server = *platform::Http::Scripted();
    // The pinned clock's week: 2026, the track of day 73 (seed 10).
    server.Answer("GET", std::string(k_Board) + "/v1/board/2026/10/top?n=5", 200,
                  R"({"year": 2026, "week": 10, "entries": [{"rank": 1, "name": "Ann", "score": 5000, "distance": 800},
                      {"rank": 2, "name": "Bo", "score": 4200, "distance": 700},
                      {"rank": 3, "name": "Zudaza", "score": 900, "distance": 150}]})");
    server.Answer("GET", std::string(k_Board) + "/v1/board/2026/10/around/*", 200,
                  R"({"year": 2026, "week": 10, "you": {"rank": 3, "name": "Zudaza", "score": 900}, "entries": []})");
    ASSERT_TRUE(game::BoardClient::Get().SetServer(k_Board));
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    player->Step(2);
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyBest), "Best: none yet, #3");
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyInfo), "One track for all, new in 4 days");
    const float board = CentreX(paths::challenges::k_Board), close = CentreX(paths::challenges::k_Close);
    EXPECT_LT(board, close);
    EXPECT_NEAR((board + close) / 2, CentreX(paths::challenges::k_Popup), 1.0f) << "Board and Close, centred";
    ASSERT_TRUE(player->Tap(paths::challenges::k_Board));
    ASSERT_TRUE(IsShown(paths::weekly_board::k_Popup));
    player->Step(2);
    EXPECT_EQ(TextAt(paths::weekly_board::k_Rank), "Your rank: #3");
    const struct {
        const char *rank, *name, *score, *distance;
    } rows[] = {{"1", "Ann", "5000", "800 m"}, {"2", "Bo", "4200", "700 m"}, {"3", "Zudaza", "900", "150 m"}};
    ASSERT_EQ(RowsShown(), std::size(rows)) << "the rows past the top entries are hidden";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(RowText(i, "Rank"), rows[i].rank);
        EXPECT_EQ(RowText(i, "Name"), rows[i].name);
        EXPECT_EQ(RowText(i, "Score"), rows[i].score);
        EXPECT_EQ(RowText(i, "Distance"), rows[i].distance);
        EXPECT_EQ(Component<game::BoardRow>(paths::weekly_board::k_Rows[i])->own(), i == 2) << "the player is #3";
    }
    EXPECT_NE(RowColour(0), RowColour(1)) << "the rows alternate";
    EXPECT_NE(RowColour(2), RowColour(0)) << "the player's own row stands out";
    EXPECT_NE(RowColour(2), RowColour(1));
    EXPECT_FALSE(IsShown(paths::weekly_board::k_Empty));
    EXPECT_EQ(TextAt(paths::weekly_board::k_Status), "");
    EXPECT_EQ(server.CountOf("GET", std::string(k_Board) + "/v1/board/2026/10/top"), 2u)
        << "read again when the card and the board open";
    ASSERT_TRUE(player->Tap(paths::weekly_board::k_Close));
    EXPECT_FALSE(IsShown(paths::weekly_board::k_Popup));
    EXPECT_TRUE(IsShown(paths::challenges::k_Popup)) << "back to the list";
}

TEST_F(ChallengePlay, AWeekWithNoRunInvitesTheFirst) {
    PlayProfile();
    platform::ScriptedHttp& server = *platform::Http::Scripted();
    server.Answer("GET", std::string(k_Board) + "/v1/board/*", 200, R"({"year": 2026, "week": 10, "entries": []})");
    ASSERT_TRUE(game::BoardClient::Get().SetServer(k_Board));
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    player->Step(2);
    ASSERT_TRUE(player->Tap(paths::challenges::k_Board));
    player->Step(2);
    EXPECT_EQ(RowsShown(), 0u);
    ASSERT_TRUE(IsShown(paths::weekly_board::k_Empty));
    EXPECT_EQ(TextAt(paths::weekly_board::k_Empty), "No runs this week yet \u2014 be the first!");
    EXPECT_EQ(TextAt(paths::weekly_board::k_Status), "");
}

TEST_F(ChallengePlay, AnUnreachableBoardIsOneLineOnTheCard) {
    const struct {
        bool runWaiting;
        const char* line;
    } cases[] = {{false, "Board offline"}, {true, "Board offline \u2014 your run will be sent later"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        player.reset();
        RestartEngine();
        PinTheClock();
        player = std::make_unique<testing_support::ScenePlayer>(*engine);
        platform::Files::Remove(data.File("board_queue.json"));
        PlayProfile();
        ASSERT_TRUE(game::BoardClient::Get().SetServer(k_Board));
        if (c.runWaiting) game::RunEvents::Get().weeklyRunRecorded.Raise(R"({"year": 2026, "week": 10})");
        LoadMainToLoadout();
        ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
        player->Step(2);
        EXPECT_EQ(TextAt(paths::challenges::k_WeeklyInfo), c.line);
        EXPECT_EQ(TextAt(paths::challenges::k_WeeklyBest), "Best: none yet");
        ASSERT_TRUE(player->Tap(paths::challenges::k_Board));
        player->Step(2);
        EXPECT_EQ(TextAt(paths::weekly_board::k_Status), c.line);
        EXPECT_EQ(RowsShown(), 0u);
        EXPECT_FALSE(IsShown(paths::weekly_board::k_Empty)) << "an unread board is not an empty one";
        EXPECT_EQ(game::BoardClient::Get().queue().runs().size(), c.runWaiting ? 1u : 0u);
    }
}

}  // namespace
