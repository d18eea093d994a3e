/*
 * Keeps the game-over labels in step with the track manager and its controller by polling them.
 * OnEnable restarts the score count from 0 and forces every label to be written; Update then
 * rewrites a label only when its value differs from the one last shown. Both go through Refresh,
 * which also decides whether the new-best object shows.
 */
#include "flow/run_summary.h"

#include <cmath>
#include <string>

#include "character/character_input_controller.h"
#include "menus/menu_events.h"
#include "platform/runtime/time.h"
#include "platform/ui/text.h"
#include "progress/player_data.h"
#include "track/track_manager.h"

namespace game {

using namespace platform;

void RunSummary::DescribeFields(FieldList<RunSummary>& f) {
    f.Add("trackManager", &RunSummary::trackManager);
    f.Add("distanceText", &RunSummary::distanceText);
    f.Add("coinsText", &RunSummary::coinsText);
    f.Add("scoreText", &RunSummary::scoreText);
    f.Add("newBest", &RunSummary::newBest);
}

// A tie is not a new best: with 500 on the board, 500 gives false and 501 true. An empty board
// accepts any score above 0.
bool RunSummary::IsNewBest(int score) {
    if (score <= 0) return false;
    const PlayerData* data = PlayerData::instance();
    if (!data) return false;
    for (const HighscoreEntry& e : data->highscores())
        if (e.score >= score) return false;
    return true;
}

void RunSummary::OnEnable() {
    // Each game over shows (and sounds) its own new best, even right after another one.
    if (SceneObject* o = newBest.get()) o->SetActive(false);
    // Must come before Refresh, which sets the run's score as the target and so starts the count
    // from this 0.
    m_ScoreCount.Snap(0);
    Refresh(true);
}
void RunSummary::Update() { Refresh(false); }

void RunSummary::Refresh(bool force) {
    const TrackManager* track = trackManager.get();
    if (!track) return;
    // Rounded down to whole metres: 123.9 shows as 123m.
    const std::int64_t distance = static_cast<std::int64_t>(std::floor(track->worldDistance()));
    const CharacterInputController* controller = track->characterController.get();
    const std::int64_t coins = controller ? controller->coins() : 0;
    const std::int64_t score = track->score();
    if (force || distance != m_Distance) {
        m_Distance = distance;
        if (Text* t = distanceText.get()) t->text = std::to_string(distance) + "m";
    }
    if (force || coins != m_Coins) {
        m_Coins = coins;
        if (Text* t = coinsText.get()) t->text = std::to_string(coins);
    }
    // Runs every frame; an unchanged target leaves the count where it is.
    m_ScoreCount.SetTarget(score);
    // Unscaled: the screen counts whatever the run left the clock at.
    if (m_ScoreCount.Advance(force ? 0.0f : Time::unscaledDeltaTime()) || force)
        if (Text* t = scoreText.get()) t->text = std::to_string(m_ScoreCount.shown());
    if (force || score != m_Score) {
        m_Score = score;
        if (SceneObject* o = newBest.get()) {
            const bool best = IsNewBest(track->score());
            // Raised only on the change from hidden to shown, so a score that climbs while already
            // best does not raise it again.
            if (best && !o->activeSelf()) MenuEvents::Get().newBest.Raise();
            o->SetActive(best);
        }
    }
}

RUNNER_REGISTER_TYPE(RunSummary)

}  // namespace game
