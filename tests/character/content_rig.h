// A run on the shipped content with the shipped rig: a fresh profile in a
// temporary data folder (Zudaza on "Day"), the music player's mixer, the
// theme and character catalogues loaded, the "CharacterRig" template placed
// in the scene and a track manager with a fixed seed driving it, frames at a
// fixed 1/60 s; a bare obstacle to run into.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "character/character.h"
#include "character/character_collider.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine_scheduler.h"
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
        // As in the game, the music player's mixer is there for the rig's emitters to route into.
        platform::Instantiate(*platform::Assets::GetTemplate("MusicPlayer"));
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
    // A bare obstacle box (a crate on the "Obstacle" layer) a unit ahead of the body, in its lane.
    void PlaceObstacleAhead() {
        platform::SceneObject* o = platform::CreateObject("Crate");
        o->SetLayer(CharacterCollider::k_ObstacleLayerIndex);
        auto* box = o->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.8f, 1.0f, 0.3f};
        box->center = {0, 0.5f, 0};
        o->transform().SetPosition(body->transform().position() + ctrl->transform().forward() * 1.0f);
    }
    // Runs into an obstacle placed ahead (PlaceObstacleAhead) until the stumble stops the track.
    void HitObstacleAhead() {
        PlaceObstacleAhead();
        for (int i = 0; i < 60 && tm->isMoving(); ++i) Step();
        ASSERT_FALSE(tm->isMoving()) << "the obstacle was never hit";
    }

    platform::SceneObject* rig = nullptr;
    CharacterInputController* ctrl = nullptr;
    CharacterCollider* body = nullptr;
    TrackManager* tm = nullptr;
    platform::Behaviour* host = nullptr;
};

}  // namespace game::test
