/*
 * Drives the challenge list, the weekly board and the result panel. Opening a popup asks the board
 * client for today's week and fills the texts; a later change in the client fills them again in
 * the popups that are open. Playing hands the loadout a challenge modifier whose callback brings
 * the result back, to be offered as a best and shown.
 */
#include "flow/challenge_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/board_row.h"
#include "flow/challenge_run.h"
#include "flow/game_manager.h"
#include "flow/loadout_state.h"
#include "flow/seeded_run.h"
#include "menus/menu_events.h"
#include "platform/core/calendar.h"
#include "platform/core/log.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

void SetMenuText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

void ShowMenuObject(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

// The methods that need the bests or the board call this themselves, as they may run before the
// component starts; m_Loaded lets the loading and the subscription happen once.
void ChallengeMenu::Start() {
    if (!m_Loaded) {
        m_Bests.Load();
        m_Loaded = true;
        // Made with the menu: it queues the weekly runs and sends what waited since the last session.
        Ref<ChallengeMenu> self(this);
        // The listener holds a reference that reads empty once the menu is destroyed, and leaves
        // closed popups alone because opening them fills them anyway.
        m_BoardChanged = BoardClient::Get().changed.Listen([self] {
            ChallengeMenu* menu = self.get();
            if (!menu) return;
            if (SceneObject* list = menu->challengePopup.get(); list && list->activeSelf()) menu->ShowBests();
            if (SceneObject* board = menu->boardPopup.get(); board && board->activeSelf()) menu->ShowBoard();
        });
    }
}

// Today counts, so the week's last day gives 1. A week that would run past the year's end is cut
// there: a last day of 370 in a 365-day year becomes 365, which leaves day 364 with 2 days.
int ChallengeMenu::WeeklyDaysLeft(int year, int dayOfYear) {
    const int daysInYear = calendar::IsLeapYear(year) ? 366 : 365;
    const int week = SeededRun::SeedForDay(dayOfYear);
    int last = week * SeededRun::k_DaysInAWeek + SeededRun::k_DaysInAWeek - 1;
    if (last > daysInYear) last = daysInYear;
    return last - dayOfYear + 1;
}

// Rounds to tenths before splitting, so the seconds never read 60: 59.96 becomes 600 tenths and
// shows "1:00.0", while 75.34 becomes 753 and shows "1:15.3". Negative times show as zero.
std::string ChallengeMenu::FormatTime(float seconds) {
    const long tenths = std::lround(std::max(0.0f, seconds) * 10.0f);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return buffer;
}

// Rounds down so that a metre not yet completed is not shown: 999.9 gives "999 m".
std::string ChallengeMenu::FormatDistance(float distance) {
    return std::to_string(static_cast<long>(std::floor(std::max(0.0f, distance)))) + " m";
}

void ChallengeMenu::ShowBests() {
    Start();
    const LocalDateTime now = Clock::Now();
    const int days = WeeklyDaysLeft(now.year, now.dayOfYear);
    // Says what the weekly track is (everyone's same one) and when the next one comes.
    SetMenuText(weeklyInfo, "One track for all, " +
                                (days == 1 ? std::string("new tomorrow") : "new in " + std::to_string(days) + " days"));
    const int week = SeededRun::SeedForDay(now.dayOfYear);
    // A negative best means that none is stored; a best of zero is still shown.
    const float weekly = m_Bests.WeeklyBest(now.year, week);
    std::string best = weekly >= 0 ? "Best: " + FormatDistance(weekly) : "Best: none yet";
    const BoardClient& board = BoardClient::Get();
    if (board.enabled()) {
        // The board's own trouble is the one line it may take on the card.
        if (!board.statusLine().empty()) SetMenuText(weeklyInfo, board.statusLine());
        // The client may still hold another week's board, so the rank is added only when its year
        // and week are today's.
        if (board.rank() > 0 && board.boardYear() == now.year && board.boardWeek() == week)
            best += ", #" + std::to_string(board.rank());
    }
    SetMenuText(weeklyBest, best);
    ShowMenuObject(boardButton, board.enabled());
    SetMenuText(sprintInfo, "Run " + FormatDistance(k_SprintDistance) + " as fast as you can");
    const float sprint = m_Bests.sprintSeconds();
    SetMenuText(sprintBest, sprint >= 0 ? "Best: " + FormatTime(sprint) : "Best: none yet");
    const float oneLife = m_Bests.oneLifeDistance();
    SetMenuText(oneLifeBest, oneLife >= 0 ? "Best: " + FormatDistance(oneLife) : "Best: none yet");
}

void ChallengeMenu::OpenChallenges() {
    Start();
    const LocalDateTime now = Clock::Now();
    // Asked before the texts are filled, so that they already reflect what the request did to the
    // client's status.
    BoardClient::Get().Open(now.year, SeededRun::SeedForDay(now.dayOfYear));
    ShowBests();
    ShowMenuObject(challengePopup, true);
}

void ChallengeMenu::CloseChallenges() {
    // The board is opened separately, so it has to be closed here too or it would stay up without
    // the list.
    CloseBoard();
    ShowMenuObject(challengePopup, false);
}

// Fills the children in scene order and hides those without an entry or without a BoardRow. With 5
// rows and 3 entries the last 2 are hidden; entries beyond the last row are dropped. An ownRank of
// 0 marks no row as the player's.
void ChallengeMenu::ShowRows(const std::vector<BoardClient::Entry>& entries, int ownRank) {
    SceneObject* rows = boardRows.get();
    if (!rows) return;
    Transform& root = rows->transform();
    std::size_t next = 0;
    for (int i = 0; i < root.childCount(); ++i) {
        SceneObject& child = root.GetChild(i)->sceneObject();
        BoardRow* row = child.GetComponent<BoardRow>();
        if (row && next < entries.size()) {
            const BoardClient::Entry& e = entries[next++];
            row->Show(e, ownRank > 0 && e.rank == ownRank);
        }
        else
            child.SetActive(false);
    }
}

void ChallengeMenu::ShowBoard() {
    const BoardClient& board = BoardClient::Get();
    const LocalDateTime now = Clock::Now();
    // False until the client holds today's week, which also covers a popup left open when the week
    // changes.
    const bool read = board.boardYear() == now.year && board.boardWeek() == SeededRun::SeedForDay(now.dayOfYear);
    if (!read)
        SetMenuText(boardRank, board.statusLine().empty() ? "Reading the board..." : "");
    else
        SetMenuText(boardRank, board.rank() > 0 ? "Your rank: #" + std::to_string(board.rank())
                                                : std::string("You are not on it yet"));
    // An unread board passes an empty list, which hides rows left from an earlier week.
    ShowRows(read ? board.top() : std::vector<BoardClient::Entry>(), board.rank());
    // A board read with no run on it yet invites the first; one not read says so in its status.
    ShowMenuObject(boardEmpty, read && board.top().empty());
    SetMenuText(boardStatus, board.statusLine());
}

void ChallengeMenu::OpenBoard() {
    Start();
    BoardClient& board = BoardClient::Get();
    if (!board.enabled()) return;
    const LocalDateTime now = Clock::Now();
    board.Open(now.year, SeededRun::SeedForDay(now.dayOfYear));
    ShowBoard();
    ShowMenuObject(boardPopup, true);
}

void ChallengeMenu::CloseBoard() { ShowMenuObject(boardPopup, false); }

void ChallengeMenu::PlayChallenge(int value) {
    // The value comes from a button as a plain integer, so its range is checked before it is cast
    // to the enum.
    if (value < 0 || value > static_cast<int>(Challenge::ONE_LIFE)) {
        Log::Warning("[flow] There is no challenge " + std::to_string(value) + ".");
        return;
    }
    LoadoutState* menu = loadout.get();
    GameManager* gm = GameManager::instance();
    const PlayerData* profile = PlayerData::instance();
    const bool ready = menu && menu->runButton && menu->runButton->interactable;
    // A challenge starts under the same condition as the ordinary run, an interactable run button,
    // and also needs the loadout on top of the state stack and the tutorial done.
    if (!ready || !gm || gm->topState() != menu || !profile || !profile->tutorialDone()) return;

    Start();
    Ref<ChallengeMenu> self(this);
    // The result arrives when the run is over, by which time the menu may be gone; the reference
    // then reads empty and the result is dropped.
    menu->SetModifier(ChallengeRun::Make(static_cast<Challenge>(value), [self](const ChallengeResult& result) {
        if (ChallengeMenu* m = self.get()) m->RecordResult(result);
    }));
    CloseChallenges();
    DismissResult();
    menu->StartGame();
}

void ChallengeMenu::DismissResult() { ShowMenuObject(resultPanel, false); }

// Each case offers the result before reading the best back, so the text shown already includes
// this run.
void ChallengeMenu::RecordResult(const ChallengeResult& result) {
    Start();
    bool newBest = false;
    std::string best;
    switch (result.challenge) {
        case Challenge::WEEKLY:
            // Uses the run's own year and seed instead of today's, so a run that ends after the
            // week has changed still counts for the track it was run on.
            newBest = m_Bests.OfferWeekly(result.year, result.seed, result.distance);
            best = FormatDistance(m_Bests.WeeklyBest(result.year, result.seed));
            break;
        case Challenge::SPRINT:
            // An unfinished sprint is not offered, since its time covers less than the full
            // distance and could beat an honest one.
            if (result.finished) newBest = m_Bests.OfferSprint(result.seconds);
            best = m_Bests.sprintSeconds() >= 0 ? FormatTime(m_Bests.sprintSeconds()) : std::string();
            break;
        case Challenge::ONE_LIFE:
            newBest = m_Bests.OfferOneLife(result.distance);
            best = FormatDistance(m_Bests.oneLifeDistance());
            break;
    }
    SetMenuText(resultTitle, ChallengeName(result.challenge));
    SetMenuText(resultDistance, "Distance: " + FormatDistance(result.distance));
    const bool unfinishedSprint = result.challenge == Challenge::SPRINT && !result.finished;
    SetMenuText(resultTime, "Time: " + FormatTime(result.seconds));
    if (newBest) {
        SetMenuText(resultBest, "New best!");
        MenuEvents::Get().newBest.Raise();
    }
    else if (unfinishedSprint)
        SetMenuText(resultBest, best.empty() ? std::string("Not finished") : "Not finished - best: " + best);
    else
        SetMenuText(resultBest, "Best: " + best);
    ShowMenuObject(resultPanel, true);
}

void ChallengeMenu::DescribeFields(FieldList<ChallengeMenu>& f) {
    f.Add("loadout", &ChallengeMenu::loadout);
    f.Add("challengePopup", &ChallengeMenu::challengePopup);
    f.Add("weeklyInfo", &ChallengeMenu::weeklyInfo);
    f.Add("weeklyBest", &ChallengeMenu::weeklyBest);
    f.Add("sprintInfo", &ChallengeMenu::sprintInfo);
    f.Add("sprintBest", &ChallengeMenu::sprintBest);
    f.Add("oneLifeBest", &ChallengeMenu::oneLifeBest);
    f.Add("boardButton", &ChallengeMenu::boardButton);
    f.Add("boardPopup", &ChallengeMenu::boardPopup);
    f.Add("boardRank", &ChallengeMenu::boardRank);
    f.Add("boardRows", &ChallengeMenu::boardRows);
    f.Add("boardEmpty", &ChallengeMenu::boardEmpty);
    f.Add("boardStatus", &ChallengeMenu::boardStatus);
    f.Add("resultPanel", &ChallengeMenu::resultPanel);
    f.Add("resultTitle", &ChallengeMenu::resultTitle);
    f.Add("resultDistance", &ChallengeMenu::resultDistance);
    f.Add("resultTime", &ChallengeMenu::resultTime);
    f.Add("resultBest", &ChallengeMenu::resultBest);
    f.Operation("OpenChallenges", &ChallengeMenu::OpenChallenges);
    f.Operation("CloseChallenges", &ChallengeMenu::CloseChallenges);
    f.Operation("DismissResult", &ChallengeMenu::DismissResult);
    f.Operation("OpenBoard", &ChallengeMenu::OpenBoard);
    f.Operation("CloseBoard", &ChallengeMenu::CloseBoard);
    // The challenge list's play buttons pass 0 (weekly track), 1 (sprint) or 2 (one life).
    f.Operation("PlayChallenge", &ChallengeMenu::PlayChallenge);
}

RUNNER_REGISTER_TYPE(ChallengeMenu)

}  // namespace game
