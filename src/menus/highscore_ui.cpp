/*
 * Registers the row type and its field names, so that a scene or template can set the references
 * through which Leaderboard fills the row.
 */
#include "menus/highscore_ui.h"

#include "platform/ui/ui.h"

namespace game {

void HighscoreUI::DescribeFields(platform::FieldList<HighscoreUI>& f) {
    f.Inherit<platform::Behaviour>();
    f.Add("number", &HighscoreUI::number);
    f.Add("playerName", &HighscoreUI::playerName);
    f.Add("inputName", &HighscoreUI::inputName);
    f.Add("score", &HighscoreUI::score);
}

RUNNER_REGISTER_TYPE(HighscoreUI)

}  // namespace game
