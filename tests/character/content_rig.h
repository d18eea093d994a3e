// A run on the shipped content with the shipped rig: a fresh profile in a
// temporary data folder (Zudaza on "Day"), the theme and character
// catalogues loaded, the "CharacterRig" template placed in the scene and a
// track manager with a fixed seed driving it, frames at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "character/character.h"
#include "character/character_collider.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "platform/assets/assets.h"
#include "platform/core/engine.h"
#include "platform/core/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/coin.h"
#include "track/theme_database.h"
#include "track/track_manager.h"

namespace game::test {

class ContentRigFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PlayerData::Create();  // a new profile: Zudaza on Day
        platform::StartGlobalRoutine(ThemeDatabase::LoadDatabase());
        platform::StartGlobalRoutine(CharacterDatabase::LoadDatabase());
        Step(2);

        const platform::SceneObject* rigTemplate = platform::Assets::GetTemplate("CharacterRig");
        ASSERT_NE(rigTemplate, nullptr);
        rig = platform::Instantiate(*rigTemplate);
        ctrl = rig->GetComponent<CharacterInputController>();
        ASSERT_NE(ctrl, nullptr);
        body = ctrl->characterCollider.get();
        platform::SceneObject* track = platform::CreateObject("Track");
        track->SetActive(false);
        tm = track->AddComponent<TrackManager>();
        tm->characterController = ctrl;
        host = platform::CreateObject("RunState")->AddComponent<platform::Behaviour>();
        Step();
    }
    // Begins a run on `seed` and steps through the countdown until the world moves.
    void BeginRun(int seed) {
        tm->SetTrackSeed(seed);
        host->StartRoutine(tm->Begin());
        for (int i = 0; i < 400 && !(tm->isLoaded && tm->isMoving()); ++i) Step();
        ASSERT_TRUE(tm->isLoaded);
        ASSERT_TRUE(tm->isMoving()) << "the countdown never ended";
        ASSERT_TRUE(ctrl->character);
    }

    platform::SceneObject* rig = nullptr;
    CharacterInputController* ctrl = nullptr;
    CharacterCollider* body = nullptr;
    TrackManager* tm = nullptr;
    platform::Behaviour* host = nullptr;
};

}  // namespace game::test
