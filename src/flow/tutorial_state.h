// TutorialState: the run state under another class name, for scenes that
// want to say the run is also the tutorial. It adds nothing: its fields and
// the operations its buttons call are the run state's (DescribeFields
// inherits them), so a scene configures either GameState or TutorialState.
#pragma once

#include "flow/game_state.h"

namespace game {

class TutorialState : public GameState {
public:
    static void DescribeFields(platform::FieldList<TutorialState>& f) { f.Inherit<GameState>(); }
};

}  // namespace game
