// HighscoreUI: one row of the leaderboard panel (position, name, score). The
// player's own row also carries the input field in which a name is typed.
// All fields are set up on the row's template or in the scene.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

namespace game {

class HighscoreUI : public platform::Behaviour {
public:
    platform::Ref<platform::Text> number;          // the row's position, from 1
    platform::Ref<platform::Text> playerName;      // the entry's name
    platform::Ref<platform::InputField> inputName;  // where the player types a name (player's row)
    platform::Ref<platform::Text> score;           // the score in decimal

    static void DescribeFields(platform::FieldList<HighscoreUI>& f);
};

}  // namespace game
