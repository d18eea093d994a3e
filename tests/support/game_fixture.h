// The game's tests' fixture: a fresh engine and a fresh, empty data folder per
// test. Everything the game keeps for the process (the profile, the
// catalogues, the coin pool, a fixed clock) lives in the engine, so it ends
// with the test; nothing is reset by hand.
//
// A "later start of the game" is a new engine on the same data folder:
// RestartEngine() for the running test's engine, WriteProfile() for a save
// written by an earlier start before this one reads it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/engine.h"
#include "progress/player_data.h"
#include "support/engine_fixture.h"
#include "support/profile_editor.h"
#include "support/temp_dir.h"

namespace testing_support {

class GameFixture : public EngineFixture {
protected:
    std::string DataDir() const override { return data.path(); }

    // Ends the running engine and starts a new one with the same content,
    // data folder and seed: what the game sees when it is started again.
    void RestartEngine() {
        engine.reset();
        engine = std::make_unique<platform::Engine>(Config());
    }
    // Writes the profile a later start will find on disk: a new profile
    // changed by `edit` and saved, made by an earlier start of the game (an
    // engine of its own on the same data folder, gone when this returns).
    void WriteProfile(const std::function<void(game::PlayerData::Fields&)>& edit) {
        platform::Engine earlier(Config());
        game::PlayerData::Create();
        edit(Edit(*game::PlayerData::instance()));
        ASSERT_TRUE(game::PlayerData::instance()->SaveAt(game::SaveMoment::Quit));
    }
    // The profile as it stands in the save file now (not the game's copy in memory).
    game::PlayerData SavedProfile() const {
        game::PlayerData saved(data.File("save.bin"));
        EXPECT_TRUE(saved.Read());
        return saved;
    }
    // The running engine's profile; null before PlayerData::Create().
    static game::PlayerData* Profile() { return game::PlayerData::instance(); }
    // The fields of `profile`, to set up as an earlier start left them (see ProfileEditor).
    static game::PlayerData::Fields& Edit(game::PlayerData& profile) { return ProfileEditor::Edit(profile); }

    TempDir data;  // the persistent data folder of the test
};

}  // namespace testing_support
