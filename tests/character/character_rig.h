// The character tests' rig: a track manager and the three-layer character
// rig (rig with controller and emitter, body with box, kinematic marker,
// emitter and collider, model with Character and Animator) built in code
// on the fixture content of tests/character/fixtures/assets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../track/track_manager_test_access.h"
#include "character/character.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/consumable_database.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/audio_helpers.h"
#include "support/game_fixture.h"
#include "track/coin.h"
#include "track/theme_data.h"
#include "track/track_manager.h"

namespace game::test {

class CharacterRigFixture : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/character/fixtures/assets"; }
    std::uint32_t Seed() const override { return 99; }

    TrackManager* tm = nullptr;
    CharacterInputController* ctrl = nullptr;
    CharacterCollider* body = nullptr;
    platform::BoxCollider* box = nullptr;
    platform::AudioSource* bodyAudio = nullptr;
    platform::AudioSource* powerupAudio = nullptr;
    Character* character = nullptr;
    platform::Animator* animator = nullptr;
    ThemeData* theme = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        using namespace platform;
        SceneObject* track = CreateObject("Track");
        track->SetActive(false);
        tm = track->AddComponent<TrackManager>();

        SceneObject* rig = CreateObject("Rig");
        rig->AddComponent<AudioSource>()->playOnAwake = false;
        ctrl = rig->AddComponent<CharacterInputController>();
        SceneObject* emitter = CreateObject("PowerupEmitter", &rig->transform());
        powerupAudio = emitter->AddComponent<AudioSource>();
        powerupAudio->playOnAwake = false;
        powerupAudio->loop = true;
        ctrl->powerupSource = powerupAudio;

        SceneObject* bodyObj = CreateObject("Body", &rig->transform());
        box = bodyObj->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 1.0f, 0.5f};
        box->center = {0, 0.5f, 0};
        bodyObj->AddComponent<KinematicBody>();
        bodyAudio = bodyObj->AddComponent<AudioSource>();
        bodyAudio->playOnAwake = false;
        body = bodyObj->AddComponent<CharacterCollider>();
        body->controller = ctrl;
        ctrl->characterCollider = body;

        SceneObject* model = CreateObject("Model", &bodyObj->transform());
        character = model->AddComponent<Character>();
        character->characterName = "Tester";
        animator = model->AddComponent<Animator>();
        animator->controller = Assets::Get<AnimatorController>("CharStumble");
        character->animator = animator;

        tm->characterController = ctrl;
        theme = Assets::Get<ThemeData>("CharTheme");
        ASSERT_NE(theme, nullptr);
        Step();  // Start of every component (the collider finds its box and emitter)
    }

    // Prepares and begins a run the way the track manager does, then starts
    // moving at once (no countdown). A tutorial run does not accelerate.
    void StartRun(bool tutorial = false) {
        tm->SetIsTutorial(tutorial);
        TrackManagerTestAccess::StartRun(*tm, *theme, false);
        ctrl->trackManager = tm;
        ctrl->character = character;
        ctrl->Init();
        ctrl->Begin();
        ctrl->StartRunning();
        tm->StartMove(true);
        for (int i = 0; i < 30 && tm->segments().size() < 2; ++i) Step();
    }
};

}  // namespace game::test
