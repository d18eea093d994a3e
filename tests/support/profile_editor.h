// Sets a profile up field by field, as a save file could hold it, for tests
// that start from a given profile. The game itself changes a profile only
// through PlayerData's operations; a test edits the fields to arrange what an
// earlier start of the game left, and the profile then counts as changed, so
// the next save moment writes it.
#pragma once

#include "progress/player_data.h"

namespace testing_support {

class ProfileEditor {
public:
    // The fields of `profile`, to change at will; `profile` counts as changed.
    static game::PlayerData::Fields& Edit(game::PlayerData& profile) {
        profile.m_Changed = true;
        return profile.m_Fields;
    }
};

}  // namespace testing_support
