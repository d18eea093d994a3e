// RunSummary: the game-over screen's account of the run just ended: its
// distance in metres, the coins picked up and the score, and "New best!" when
// the score beats every score on the leaderboard. The leaderboard takes this
// run's score only when the screen is left, so while the screen shows, the
// best on it is the best of the earlier runs. The score counts up from 0 each
// time the screen opens and lands exactly on the run's score.
#pragma once

#include <cstdint>

#include "menus/count_up.h"
#include "platform/scene/scene.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class TrackManager;

class RunSummary : public platform::Behaviour {
public:
    platform::Ref<TrackManager> trackManager;      // source of the run's distance, score and coins
    platform::Ref<platform::Text> distanceText;    // "123m"
    platform::Ref<platform::Text> coinsText;       // coins picked up in the run
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::SceneObject> newBest;  // shown when the run set a new best score

    static void DescribeFields(platform::FieldList<RunSummary>& f);

    // True when `score` is above every score of the saved leaderboard (and above 0).
    static bool IsNewBest(int score);

    void OnEnable() override;
    void Update() override;
    // The score's counter (tests).
    const CountUp& scoreCount() const { return m_ScoreCount; }

private:
    void Refresh(bool force);
    std::int64_t m_Distance = -1, m_Coins = -1, m_Score = -1;  // shown values; -1: none yet
    CountUp m_ScoreCount;
};

}  // namespace game
