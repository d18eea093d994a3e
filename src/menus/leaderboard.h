// Leaderboard: the panel that lists the local high scores of the player's
// profile in a fixed number of rows, optionally with the current player's row
// placed where the player's score would rank.
//
// Rules for users:
// - `entriesRoot` holds `entriesCount` ordinary rows (each with a HighscoreUI)
//   plus `playerEntry`; Populate reorders these children.
// - Before Open/Populate, write the player's score as a decimal integer into
//   `playerEntry->score` (and a name into its name text or input field) and
//   set the two flags. The loadout opens it without the player's row
//   (both flags cleared); the game-over screen shows it with the player's row.
// - Rows are numbered by their position among the children, so rows below
//   the player's row continue the numbering past it.
#pragma once

#include "menus/highscore_ui.h"
#include "platform/scene/scene.h"

namespace platform {
class RectTransform;
}

namespace game {

class Leaderboard : public platform::Behaviour {
public:
    // The layout container whose children are the rows, the player's row among them.
    platform::Ref<platform::RectTransform> entriesRoot;
    // The number of rows the panel shows.
    int entriesCount = 10;
    // The player's row, a child of entriesRoot.
    platform::Ref<HighscoreUI> playerEntry;
    // Show the player's row even when its score does not reach the board.
    bool forcePlayerDisplay = false;
    // Place the player's row by its score.
    bool displayPlayer = true;
    // Shown instead of the rows while the board has no run at all (optional).
    platform::Ref<platform::SceneObject> emptyMessage;

    // Shows the panel, then Populate(). Called by the loadout and the game-over screen.
    void Open();
    // Fills the rows from the profile's highscores (no profile: every ordinary row
    // hidden). A player score that is not a decimal integer logs a warning and
    // the player's row is not placed.
    void Populate();
    // Hides the panel. Bound to its close control.
    void Close();

    static void DescribeFields(platform::FieldList<Leaderboard>& f);
};

}  // namespace game
