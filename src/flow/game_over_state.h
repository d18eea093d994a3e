// GameOverState: the game state registered as "GameOver", the screen after a
// run. Enter shows the run's score in the mini leaderboard with the name field
// preset to the last name used, opens the mission screen when a mission is
// complete, saves the profile and switches the music. Exit stores the score in
// the local leaderboard under the typed name ("Zudaza" when the field is
// empty), saves and dismantles the run's track and character, so the score of
// a run is entered exactly once, when the screen is left. From here the player
// returns to the loadout, runs again, opens the shop or the full leaderboard.
//
// Rules: the leaderboards and the mission screen are optional scene settings;
// without them their steps are skipped. The operations without arguments are
// bound to the screen's controls by name (Behaviour::Invoke).
#pragma once

#include <string>

#include "flow/a_state.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
class Canvas;
}  // namespace platform

namespace game {

class Leaderboard;
class MissionUI;
class TrackManager;

class GameOverState : public AState {
public:
    // Stored when the name field is left empty.
    static constexpr const char* k_DefaultName = "Zudaza";

    // --- scene settings --------------------------------------------------
    platform::Ref<TrackManager> trackManager;  // source of the run's score; dismantled on exit
    platform::Ref<platform::Canvas> canvas;    // the screen, shown while the state is active
    platform::Ref<MissionUI> missionPopup;     // the mission screen
    platform::Ref<platform::AudioClip> gameOverTheme;
    platform::Ref<Leaderboard> miniLeaderboard;  // its playerEntry holds the name field and the score
    platform::Ref<Leaderboard> fullLeaderboard;

    // --- AState -------------------------------------------------------------
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    // Nothing happens per frame.
    void Tick() override {}
    std::string GetName() const override { return "GameOver"; }
    // Quitting on this screen still enters the run under the name shown.
    void OnQuit() override;

    // Saves the profile (the run's pickups were added to it as they were picked up).
    void CreditCoins();
    // Records the score under the typed name, saves and ends the track (Exit).
    void FinishRun();
    // Enters the run's score into the leaderboard under the name shown (the
    // default name when the field is empty), once per visit; no save.
    void RecordRun();
    // Opens the full leaderboard with this run's row. Bound to a control.
    void OpenLeaderboard();
    // Loads the shop on top of the game scene. Bound to a control.
    void GoToStore();
    // Back to the loadout. Bound to a control.
    void GoToLoadout();
    // A fresh run at once, without the loadout (so no reserve power-up). Bound to a control.
    void RunAgain();

    static void DescribeFields(platform::FieldList<GameOverState>& f);
private:
    bool m_RunRecorded = true;  // the score of this visit is in the leaderboard
};

}  // namespace game
