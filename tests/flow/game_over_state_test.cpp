// Pins down the game-over screen after a run: the short leaderboard's row
// preset with the last name and the run's score, the mission screen opened
// only when a mission is complete, the score entered on leaving under the
// typed name (or "Zudaza" for an empty field, keeping the remembered name),
// the profile saved on entering, the track torn down on leaving, the full
// leaderboard opened with the player's row at its place, and the summary's
// score counting up from 0 to land exactly on the run's score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/run_summary.h"
#include "menus/count_up.h"
#include "menus/highscore_ui.h"
#include "menus/leaderboard.h"
#include "menus/mission_ui.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"
#include "progress/mission_base.h"
#include "run_fixture.h"

using namespace platform;
using namespace game;

namespace {

class GameOverTest : public flow_test::RunFixture {
protected:
    static constexpr int k_MiniRows = 3;
    static constexpr int k_FullRows = 10;
    static constexpr int k_RunScore = 500;  // points added to the run before its end

    void SetUp() override {
        RunFixture::SetUp();
        mini = MakeBoard("MiniLeaderboard", k_MiniRows, true);
        full = MakeBoard("FullLeaderboard", k_FullRows, false);
        full->sceneObject().SetActive(false);
        SceneObject* popupObject = CreateObject("MissionPopup");
        missions = popupObject->AddComponent<MissionUI>();
        missions->missionPlace = CreateObject("Place", &popupObject->transform())->AddComponent<RectTransform>();
        gameOver->miniLeaderboard = mini;
        gameOver->fullLeaderboard = full;
        gameOver->missionPopup = missions;
        Edit(*profile).missions.clear();
        for (float progress : {10.0f, 20.0f}) {
            auto m = MissionBase::GetNewMissionFromType(MissionBase::MissionType::PICKUP);
            m->max = 1000, m->progress = progress, m->reward = 1;
            Edit(*profile).missions.push_back(std::move(m));
        }
    }

    Leaderboard* MakeBoard(const std::string& name, int rows, bool withInput) {
        SceneObject* panel = CreateObject(name);
        auto* board = panel->AddComponent<Leaderboard>();
        SceneObject* root = CreateObject("Entries", &panel->transform());
        board->entriesRoot = root->AddComponent<RectTransform>();
        board->entriesCount = rows;
        for (int i = 0; i < rows; ++i) MakeRow("Row" + std::to_string(i), root->transform(), false);
        board->playerEntry = MakeRow("Player", root->transform(), withInput);
        return board;
    }
    HighscoreUI* MakeRow(const std::string& rowName, Transform& parent, bool withInput) {
        SceneObject* row = CreateObject(rowName, &parent);
        auto* ui = row->AddComponent<HighscoreUI>();
        ui->number = CreateObject("Number", &row->transform())->AddComponent<Text>();
        ui->playerName = CreateObject("Name", &row->transform())->AddComponent<Text>();
        ui->score = CreateObject("Score", &row->transform())->AddComponent<Text>();
        if (withInput) ui->inputName = CreateObject("Input", &row->transform())->AddComponent<InputField>();
        return ui;
    }

    // A run that scores k_RunScore, dies, gives up on the popup and reaches the game-over screen.
    void RunToGameOver() {
        StartRunAndWaitForMoving();
        tm->AddScore(k_RunScore);
        DieAndWait();
        ASSERT_TRUE(popup->activeSelf());
        run->GameOver();
        ASSERT_EQ(Top(), "GameOver");
        Step(3);
    }
    // The visible rows of `board`, top to bottom: "number name score", "YOU" for the player's row.
    static std::vector<std::string> Shown(Leaderboard& board) {
        std::vector<std::string> out;
        Transform& root = board.entriesRoot->transform();
        for (int i = 0; i < root.childCount(); ++i) {
            SceneObject& child = root.GetChild(i)->sceneObject();
            if (!child.activeSelf()) continue;
            auto* row = child.GetComponent<HighscoreUI>();
            const bool you = row == board.playerEntry.get();
            out.push_back(row->number->text + " " + (you ? "YOU:" : "") + row->playerName->text + " " +
                          row->score->text);
        }
        return out;
    }
    InputField& NameField() { return *mini->playerEntry->inputName; }

    Leaderboard* mini = nullptr;
    Leaderboard* full = nullptr;
    MissionUI* missions = nullptr;
    LogCapture log;  // the mission screen here has no slot templates: opening it warns
};

TEST_F(GameOverTest, TheRowShowsTheLastNameAndTheRunsScoreAndTheMissionsOpenOnlyWhenOneIsComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "a mission complete" : "no mission complete");
        Edit(*profile).previousName = "Ada";
        profile->missions()[1]->progress = complete ? 1000.0f : 20.0f;
        missions->sceneObject().SetActive(true);  // as the loadout may have left it
        log.Clear();
        RunToGameOver();
        EXPECT_EQ(NameField().text(), "Ada");
        EXPECT_EQ(mini->playerEntry->score->text, std::to_string(tm->score()));
        EXPECT_GE(tm->score(), k_RunScore);
        EXPECT_EQ(missions->sceneObject().activeSelf(), complete);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Unable to load mission entry"), complete)
            << "the screen started filling its slots";
        gameOver->GoToLoadout();
    }
}

TEST_F(GameOverTest, LeavingEntersTheScoreUnderTheTypedNameOrZudazaForAnEmptyField) {
    struct Case {
        const char* typed;
        const char* stored;      // name of the leaderboard entry
        const char* remembered;  // previousName afterwards
    } cases[] = {{"", "Zudaza", "Ada"}, {"Bea", "Bea", "Bea"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        Edit(*profile).previousName = "Ada";
        Edit(*profile).highscores.clear();
        RunToGameOver();
        const int score = tm->score();
        NameField().SetText(c.typed);
        gameOver->GoToLoadout();
        ASSERT_EQ(profile->highscores().size(), 1u);
        EXPECT_EQ(profile->highscores()[0].name, c.stored);
        EXPECT_EQ(profile->highscores()[0].score, score);
        EXPECT_EQ(profile->previousName(), c.remembered);
        EXPECT_EQ(NameField().text(), c.stored) << "the field shows the name the score went under";
        const PlayerData saved = SavedProfile();
        ASSERT_EQ(saved.highscores().size(), 1u);
        EXPECT_EQ(saved.highscores()[0].name, c.stored);
    }
}

TEST_F(GameOverTest, EnteringSavesTheRunsPickupsAndLeavingTearsTheTrackDown) {
    StartRunAndWaitForMoving();
    Edit(*profile).coins = 55;  // the run's pickups reach the profile as they happen, unsaved
    DieAndWait();
    run->GameOver();
    ASSERT_EQ(Top(), "GameOver");
    EXPECT_EQ(SavedProfile().coins(), 55);
    EXPECT_TRUE(tm->sceneObject().activeSelf()) << "the run's track stays behind the screen";
    gameOver->GoToLoadout();
    EXPECT_FALSE(tm->sceneObject().activeSelf());
    EXPECT_TRUE(tm->segments().empty());
    EXPECT_FALSE(ctrl->sceneObject().activeSelf()) << "the character is put away";
}

TEST_F(GameOverTest, TheFullLeaderboardShowsThePlayersRowAtItsPlace) {
    RunToGameOver();
    const int score = tm->score();
    // Three entries above the run and three below: the run ranks 4th.
    Edit(*profile).highscores.clear();
    for (int delta : {30, 20, 10, -10, -20, -30})
        Edit(*profile).highscores.push_back({"p" + std::to_string(delta), score + delta});
    NameField().SetText("Cy");
    gameOver->OpenLeaderboard();
    EXPECT_TRUE(full->sceneObject().activeSelf());
    const std::string s = std::to_string(score);
    EXPECT_EQ(Shown(*full),
              (std::vector<std::string>{"1 p30 " + std::to_string(score + 30), "2 p20 " + std::to_string(score + 20),
                                        "3 p10 " + std::to_string(score + 10), "4 YOU:Cy " + s,
                                        "5 p-10 " + std::to_string(score - 10), "6 p-20 " + std::to_string(score - 20),
                                        "7 p-30 " + std::to_string(score - 30)}));
}

TEST_F(GameOverTest, TheSummaryCountsTheScoreUpFromZeroAndLandsExactlyOnItEachVisit) {
    // The summary sits on the screen's canvas, shown on entering, as in the game scene.
    SceneObject* screen = CreateObject("GameOverCanvas");
    gameOver->canvas = screen->AddComponent<Canvas>();
    screen->SetActive(false);
    auto* summary = CreateObject("Summary", &screen->transform())->AddComponent<RunSummary>();
    summary->trackManager = tm;
    summary->scoreText = CreateObject("Score", &summary->transform())->AddComponent<Text>();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first game over" : "second game over");
        StartRunAndWaitForMoving();
        tm->AddScore(k_RunScore);
        DieAndWait();
        run->GameOver();
        ASSERT_EQ(Top(), "GameOver");
        const std::string final = std::to_string(tm->score());
        ASSERT_GT(tm->score(), 100);
        long last = std::stol(summary->scoreText->text);
        EXPECT_EQ(last, 0) << "counts from 0, not from the last run's score nor shown at once";
        bool between = false;
        for (int i = 0; i * k_Step < CountUp::k_Seconds + 0.1f; ++i) {
            Step();
            const long shown = std::stol(summary->scoreText->text);
            EXPECT_GE(shown, last) << "only counts up";
            EXPECT_LE(shown, tm->score()) << "never beyond the score";
            between = between || (shown > 0 && shown < tm->score());
            last = shown;
        }
        EXPECT_TRUE(between) << "the count passes through the numbers between";
        EXPECT_EQ(summary->scoreText->text, final) << "lands exactly on the run's score";
        EXPECT_FALSE(summary->scoreCount().counting());
        EXPECT_EQ(mini->playerEntry->score->text, final) << "the leaderboard's row reads the score at once";
        gameOver->GoToLoadout();
    }
}

}  // namespace
