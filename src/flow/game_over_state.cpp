/*
 * Shows the outcome of a run and enters its score into the profile's leaderboard. Enter prepares
 * the screen and saves the profile, but the score waits until the player leaves or quits, because
 * the name can be edited until then. Leaving through GoToLoadout or RunAgain makes the game
 * manager call Exit, which records, saves and ends the track in that order. m_RunRecorded keeps
 * the quit and exit paths from inserting the same run twice.
 */
#include "flow/game_over_state.h"

#include "audio/music_player.h"
#include "flow/game_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "progress/player_data.h"
#include "track/track_manager.h"

#include "menus/highscore_ui.h"
#include "menus/leaderboard.h"
#include "menus/mission_ui.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(GameOverState)

namespace {

// The name field of the mini leaderboard's player row, or null.
InputField* NameField(Leaderboard* board) {
    // The board and its row are both optional settings, so each step may yield null and callers
    // must check the result.
    HighscoreUI* row = board ? board->playerEntry.get() : nullptr;
    return row ? row->inputName.get() : nullptr;
}

}  // namespace

void GameOverState::DescribeFields(FieldList<GameOverState>& f) {
    f.Inherit<AState>();
    f.Add("trackManager", &GameOverState::trackManager);
    f.Add("canvas", &GameOverState::canvas);
    f.Add("missionPopup", &GameOverState::missionPopup);
    f.Add("gameOverTheme", &GameOverState::gameOverTheme);
    f.Add("miniLeaderboard", &GameOverState::miniLeaderboard);
    f.Add("fullLeaderboard", &GameOverState::fullLeaderboard);
    f.Operation("OpenLeaderboard", &GameOverState::OpenLeaderboard);
    f.Operation("GoToStore", &GameOverState::GoToStore);
    f.Operation("GoToLoadout", &GameOverState::GoToLoadout);
    f.Operation("RunAgain", &GameOverState::RunAgain);
}

void GameOverState::Enter(AState* from) {
    (void)from;
    // Arms RecordRun for this visit. The flag starts out true, so before the first Enter there is
    // nothing to record.
    m_RunRecorded = false;
    if (Canvas* c = canvas.get()) c->sceneObject().SetActive(true);
    PlayerData* profile = PlayerData::instance();
    TrackManager* tm = trackManager.get();
    const int score = tm ? tm->score() : 0;

    if (Leaderboard* mini = miniLeaderboard.get()) {
        if (InputField* name = NameField(mini)) name->SetText(profile ? profile->previousName() : k_DefaultName);
        if (HighscoreUI* row = mini->playerEntry.get())
            if (Text* label = row->score.get()) label->text = std::to_string(score);
        mini->Populate();
    }

    if (MissionUI* missions = missionPopup.get()) {
        if (profile && profile->AnyMissionComplete())
            StartRoutine(missions->Open());
        else
            missions->sceneObject().SetActive(false);
    }

    // This save does not hold the new score yet; FinishRun saves again once it is inserted.
    CreditCoins();

    if (MusicPlayer* player = MusicPlayer::instance())
        if (player->GetStem(0) != gameOverTheme.get()) {
            player->SetStem(0, gameOverTheme.get());
            StartRoutine(player->RestartAllStems());
        }
}

void GameOverState::Exit(AState* to) {
    (void)to;
    if (Canvas* c = canvas.get()) c->sceneObject().SetActive(false);
    FinishRun();
}

void GameOverState::CreditCoins() {
    if (PlayerData* profile = PlayerData::instance()) profile->SaveAt(SaveMoment::RunEnded);
}

void GameOverState::FinishRun() {
    // The score is read from the track manager, so recording comes before End, and before the save
    // that has to include it.
    RecordRun();
    if (PlayerData* profile = PlayerData::instance()) profile->SaveAt(SaveMoment::ScoreEntered);
    if (TrackManager* tm = trackManager.get()) tm->End();
}

// The track is left alone and nothing is saved here; the game manager saves the profile right
// after this call.
void GameOverState::OnQuit() { RecordRun(); }

void GameOverState::RecordRun() {
    if (m_RunRecorded) return;
    m_RunRecorded = true;
    PlayerData* profile = PlayerData::instance();
    TrackManager* tm = trackManager.get();
    // Without a name field the run goes under the last name used.
    std::string name = profile && !profile->previousName().empty() ? profile->previousName() : k_DefaultName;
    // The field wins over the last name used. With "Ace" as the last name, typing "Bo" stores the
    // run under "Bo" and remembers it; clearing the field stores the run under the default name,
    // while "Ace" stays the remembered one.
    if (InputField* field = NameField(miniLeaderboard.get())) {
        if (field->text().empty()) {
            field->SetText(k_DefaultName);
        } else if (profile) {
            profile->SetPreviousName(field->text());
        }
        name = field->text();
    }
    if (profile) profile->InsertScore(tm ? tm->score() : 0, name);
}

void GameOverState::OpenLeaderboard() {
    Leaderboard* full = fullLeaderboard.get();
    if (!full) return;
    full->forcePlayerDisplay = false;
    full->displayPlayer = true;
    if (HighscoreUI* row = full->playerEntry.get()) {
        // The run is not recorded while this screen is open, so its row is filled from the name
        // being typed and the live score. Without a name field the name is blank.
        InputField* typed = NameField(miniLeaderboard.get());
        if (Text* label = row->playerName.get()) label->text = typed ? typed->text() : std::string();
        TrackManager* tm = trackManager.get();
        if (Text* label = row->score.get()) label->text = std::to_string(tm ? tm->score() : 0);
    }
    full->Open();
}

// The scene is added without a state change, so Exit does not run and the score stays unrecorded
// while the shop is open.
void GameOverState::GoToStore() { SceneManager::LoadScene("shop", LoadSceneMode::Additive); }

void GameOverState::GoToLoadout() {
    // Cleared before the switch, because SwitchState runs the next state's Enter before it
    // returns. The same call runs this state's Exit, which records the run.
    if (TrackManager* tm = trackManager.get()) tm->SetIsRerun(false);
    if (GameManager* gm = manager.get()) gm->SwitchState("Loadout");
}

void GameOverState::RunAgain() {
    if (TrackManager* tm = trackManager.get()) tm->SetIsRerun(false);
    // The name must equal the GetName() of a registered state; otherwise the manager logs an error
    // and this screen stays, with the run unrecorded.
    if (GameManager* gm = manager.get()) gm->SwitchState("Game");
}

}  // namespace game
