// Pins down the leaderboard panel: which rows show, how they are numbered and
// where the player's row goes, for the loadout's full board (no player row)
// and the game-over boards (player row placed by score, or forced).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/leaderboard.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/ui/ui.h"
#include "progress/profile_fixture.h"

using namespace game;
using namespace platform;

namespace {

class LeaderboardTest : public progress_tests::ProfileFixture {
protected:
    static constexpr int k_Rows = 10;

    void SetUp() override {
        ProfileFixture::SetUp();
        PlayerData::Create();
        SceneObject* panel = CreateObject("Leaderboard");
        board = panel->AddComponent<Leaderboard>();
        SceneObject* root = CreateObject("Entries", &panel->transform());
        board->entriesRoot = root->AddComponent<RectTransform>();
        board->entriesCount = k_Rows;
        for (int i = 0; i < k_Rows; ++i) MakeRow("Row" + std::to_string(i), root->transform());
        board->playerEntry = MakeRow("Player", root->transform());
        // Rows start hidden, as on a panel that has never been filled.
        for (int i = 0; i < root->transform().childCount(); ++i) root->transform().GetChild(i)->sceneObject().SetActive(false);
    }

    HighscoreUI* MakeRow(const std::string& rowName, Transform& parent) {
        SceneObject* row = CreateObject(rowName, &parent);
        auto* ui = row->AddComponent<HighscoreUI>();
        ui->number = CreateObject("Number", &row->transform())->AddComponent<Text>();
        ui->playerName = CreateObject("Name", &row->transform())->AddComponent<Text>();
        ui->score = CreateObject("Score", &row->transform())->AddComponent<Text>();
        return ui;
    }

    void SetBoard(std::initializer_list<int> scores) {
        Edit(Data()).highscores.clear();
        for (int s : scores) Edit(Data()).highscores.push_back({"p" + std::to_string(s), s});
    }

    // What the visible rows among the children show, top to bottom: "number name score".
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        Transform& root = board->entriesRoot->transform();
        for (int i = 0; i < root.childCount(); ++i) {
            SceneObject& child = root.GetChild(i)->sceneObject();
            if (!child.activeSelf()) continue;
            auto* row = child.GetComponent<HighscoreUI>();
            std::string who = row == board->playerEntry.get() ? "YOU" : row->playerName->text;
            out.push_back(row->number->text + " " + who + " " + row->score->text);
        }
        return out;
    }

    void SetPlayerScore(const std::string& score) { board->playerEntry->score->text = score; }

    Leaderboard* board = nullptr;
};

std::vector<std::string> Rows(int firstNumber, std::initializer_list<int> scores) {
    std::vector<std::string> out;
    int n = firstNumber;
    for (int s : scores) out.push_back(std::to_string(n++) + " p" + std::to_string(s) + " " + std::to_string(s));
    return out;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LeaderboardTest, LoadoutBoardListsEntriesFromOneWithoutThePlayer) {
    SetBoard({900, 800, 700});
    SetPlayerScore("5000");  // would rank first, but the loadout hides the player's row
    board->displayPlayer = false;
    board->forcePlayerDisplay = false;
    board->sceneObject().SetActive(false);
    board->Open();
    EXPECT_TRUE(board->sceneObject().activeSelf());
    EXPECT_EQ(Shown(), Rows(1, {900, 800, 700}));
}

TEST_F(LeaderboardTest, EmptyBoardWithForcedPlayerShowsOnlyThePlayerFirst) {
    SetBoard({});
    SetPlayerScore("120");
    board->displayPlayer = true;
    board->forcePlayerDisplay = true;
    board->Populate();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1 YOU 120"}));
    EXPECT_EQ(board->entriesRoot->transform().GetChild(0), &board->playerEntry->transform());
}

TEST_F(LeaderboardTest, PlayerRowIsPlacedByScoreAmongAFullBoard) {
    const std::initializer_list<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    struct Case {
        const char* score;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Ranks 11th: the player's row stays hidden, the ten entries show 1 to 10.
        {"50", Rows(1, full)},
        // Ranks 4th: rows 1-3, the player's row 4, then 5-10 with the former 4th to 9th; the 10th is gone.
        {"750", Concat(Concat(Rows(1, {1000, 900, 800}), {"4 YOU 750"}), Rows(5, {700, 600, 500, 400, 300, 200}))},
        // Equal to a stored score: ranks at that entry's place, above its row.
        {"800", Concat(Concat(Rows(1, {1000, 900}), {"3 YOU 800"}), Rows(4, {800, 700, 600, 500, 400, 300, 200}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        SetBoard(full);
        SetPlayerScore(c.score);
        board->displayPlayer = true;
        board->forcePlayerDisplay = false;
        board->Populate();
        EXPECT_EQ(Shown(), c.expected);
    }
}

TEST_F(LeaderboardTest, ForcedPlayerOnAFullBoardNeverLeavesAStaleRow) {
    const std::initializer_list<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    SetBoard(full);
    board->displayPlayer = true;
    board->forcePlayerDisplay = false;
    SetPlayerScore("50");
    board->Populate();  // every ordinary row filled once

    board->forcePlayerDisplay = true;
    SetPlayerScore("750");
    board->Populate();
    // The row pushed past the board by the player's row is hidden, not left showing its old line.
    EXPECT_EQ(Shown(), Concat(Concat(Rows(1, {1000, 900, 800}), {"4 YOU 750"}),
                              Rows(5, {700, 600, 500, 400, 300, 200})));

    // Ranking outside the board, the forced row shows below the ten entries.
    SetPlayerScore("50");
    board->Populate();
    EXPECT_EQ(Shown(), Concat(Rows(1, full), {"11 YOU 50"}));
}

TEST_F(LeaderboardTest, RepopulatingAfterTheBoardShrinksHidesEmptiedRows) {
    SetBoard({900, 800, 700, 600});
    board->displayPlayer = false;
    board->forcePlayerDisplay = false;
    board->Populate();
    SetBoard({900});
    board->Populate();
    EXPECT_EQ(Shown(), Rows(1, {900}));
}

TEST_F(LeaderboardTest, ScoreThatIsNotANumberLeavesThePlayerUnplaced) {
    SetBoard({900, 800});
    SetPlayerScore("lots");
    board->displayPlayer = true;
    board->forcePlayerDisplay = false;
    LogCapture capture;
    board->Populate();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a whole number"));
    EXPECT_EQ(Shown(), Rows(1, {900, 800}));
}

TEST_F(LeaderboardTest, CloseHidesThePanel) {
    board->displayPlayer = false;
    board->Open();
    board->Close();
    EXPECT_FALSE(board->sceneObject().activeSelf());
}

}  // namespace
