// ChallengeMenu: the loadout's challenges. A popup lists the weekly track
// (with the days left until its track changes), the sprint and one life, each
// with its best; playing one gives the loadout the challenge's modifier
// (LoadoutState::SetModifier, for that run only) and starts the run. When the
// challenge run ends in the loadout, a result panel shows the distance, the
// time and the best until the player dismisses it.
//
// When an online board is set (BoardClient), the list also offers the week's
// board: the player's rank beside the weekly best, a Board button opening the
// week's top entries, and the board's trouble as one line in place of the
// weekly track's days left. Without one the list is as it always was.
//
// Rules for users:
// - One component in the game scene, beside the LoadoutState it serves; the
//   bests live in ChallengeBests ("challenges.json" beside the save), loaded
//   when this component starts.
// - A challenge starts only from the loadout, once its run button is usable
//   and the tutorial is done (the tutorial's first run stays the tutorial).
#pragma once

#include <string>
#include <vector>

#include "flow/challenge.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "progress/board_client.h"
#include "progress/challenge_bests.h"

namespace platform {
class Text;
}

namespace game {

class LoadoutState;

class ChallengeMenu : public platform::Behaviour {
public:
    // --- scene settings ------------------------------------------------------
    platform::Ref<LoadoutState> loadout;
    platform::Ref<platform::SceneObject> challengePopup;  // the list of challenges
    platform::Ref<platform::Text> weeklyInfo;             // "N days left" of the week's track
    platform::Ref<platform::Text> weeklyBest;
    platform::Ref<platform::Text> sprintInfo;             // the sprint's distance to run
    platform::Ref<platform::Text> sprintBest;
    platform::Ref<platform::Text> oneLifeBest;
    platform::Ref<platform::SceneObject> boardButton;  // shown only when an online board is set
    platform::Ref<platform::SceneObject> boardPopup;   // the week's online board
    platform::Ref<platform::Text> boardRank;
    platform::Ref<platform::SceneObject> boardRows;  // a BoardRow a child, the best first
    platform::Ref<platform::SceneObject> boardEmpty;  // shown when the week has no run yet
    platform::Ref<platform::Text> boardStatus;
    platform::Ref<platform::SceneObject> resultPanel;  // how the last challenge run went
    platform::Ref<platform::Text> resultTitle;
    platform::Ref<platform::Text> resultDistance;
    platform::Ref<platform::Text> resultTime;
    platform::Ref<platform::Text> resultBest;

    void Start() override;

    // --- operations (bound to controls) ------------------------------------
    // Shows the challenge list with the bests, the weekly track's days left and the sprint's distance.
    void OpenChallenges();
    void CloseChallenges();
    // Starts the challenge of that value (0 weekly, 1 sprint, 2 one life); ignored
    // while the loadout is not on top, its run button unusable or the tutorial not done.
    void PlayChallenge(int challenge);
    // Hides the result panel.
    void DismissResult();
    // Shows the week's online board over the list (read again as it opens); nothing without a board.
    void OpenBoard();
    void CloseBoard();

    // Records a finished challenge run: offers it to the bests (saved when
    // beaten) and shows the result panel. ChallengeRun calls it at the run's end.
    void RecordResult(const ChallengeResult& result);

    const ChallengeBests& bests() const { return m_Bests; }

    // Days the weekly track of `dayOfYear` (1-based) of `year` stays, today included:
    // its seven-day block ends on day 7k+6, the last block on the year's last day.
    static int WeeklyDaysLeft(int year, int dayOfYear);
    // "1:02.5": minutes, seconds and tenths.
    static std::string FormatTime(float seconds);
    // "640 m": whole metres.
    static std::string FormatDistance(float distance);

    static void DescribeFields(platform::FieldList<ChallengeMenu>& f);

private:
    void ShowBests();
    void ShowBoard();
    // Fills the rows with `entries` (the rest hidden), marking the player's own by its rank.
    void ShowRows(const std::vector<BoardClient::Entry>& entries, int ownRank);
    ChallengeBests m_Bests;
    bool m_Loaded = false;
    platform::Subscription m_BoardChanged;
};

}  // namespace game
