// A small game scene built in code for the run-state tests: a game manager
// with a stand-in loadout state, the run state and the game-over state, the
// rig, the track manager on the fixture themes (tests/flow/fixtures/run), and
// every label, panel and button the run state drives. Frames run headless
// at a fixed 1/60 s step with the profile in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "flow/game_manager.h"
#include "flow/game_over_state.h"
#include "flow/game_state.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/runtime/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_manager.h"

namespace flow_test {

// The loadout as far as the run needs it: a state named "Loadout" that counts its entries.
class LoadoutStandIn : public game::AState {
public:
    // Tests take this as a difference, not as a fixed number: the LimitedLengthRun test notes it
    // before the death wait and expects exactly one more afterwards.
    int entered = 0;
    void Enter(game::AState*) override { ++entered; }
    void Exit(game::AState*) override {}
    void Tick() override {}
    // The name is what Top() reports and what tests compare with, so it has to stay "Loadout" to
    // the letter.
    std::string GetName() const override { return "Loadout"; }
};

// SetUp builds the whole scene and leaves plain pointers into it for the tests. A typical test
// sets run->currentModifier, enters with StartRunAndWaitForMoving, ends with DieAndWait and then
// checks Top() and the popup. GoogleTest constructs a new fixture object for each test, so hearts
// and panels start empty and their indexes hold.
class RunFixture : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/flow/fixtures/run"; }
    std::uint32_t Seed() const override { return 7; }
    // Whether the profile starts with the tutorial done (a normal run).
    virtual bool TutorialDone() const { return true; }

    // The order matters: the profile is written before the manager starts, and BuildStates comes
    // last because it copies the pointers that BuildRig and BuildUi fill. Run earlier, it would
    // wire nulls into the run state.
    void SetUp() override {
        GameFixture::SetUp();
        game::PlayerData::Create();
        profile = game::PlayerData::instance();
        // SetUp runs after construction, so a derived fixture's TutorialDone() is the one called
        // here.
        Edit(*profile).tutorialDone = TutorialDone();
        // The edit must reach the file, because the manager's start-up in BuildStates reads the
        // save again and a change held only in memory would be lost.
        profile->SaveAt(game::SaveMoment::Quit);
        // The database loads in a routine that needs frames to advance, hence the steps before
        // anything is built on it.
        platform::StartGlobalRoutine(game::ThemeDatabase::LoadDatabase());
        Step(3);

        BuildRig();
        BuildUi();
        BuildStates();
    }

    // From the loadout into a run, until the world moves.
    void StartRunAndWaitForMoving() {
        gm->SwitchState("Game");
        // A failed ASSERT returns from this helper only, not from the calling test, whose next
        // lines still run.
        ASSERT_TRUE(StepUntil([&] { return tm->isLoaded && tm->isMoving(); })) << "the run never started moving";
    }
    // Takes the last life and runs through the two-second wait.
    void DieAndWait() {
        // Setting the life count directly skips collisions; the single frame that follows is
        // enough for the run state to see zero lives and report itself finished.
        ctrl->SetCurrentLife(0);
        Step(1);
        ASSERT_TRUE(run->isFinished());
        // At 1/60 s, two seconds are about 120 frames. The cast cuts off any fraction, so a
        // quotient just under 120 becomes 119; the two extra frames make up for that and carry the
        // run past the end of the wait.
        Step(static_cast<int>(2.0f / k_Step) + 2);
    }
    std::string Top() const {
        // With no state on top this gives "none", so a comparison fails with a readable text
        // instead of dereferencing null.
        game::AState* top = gm->topState();
        return top ? top->GetName() : "none";
    }

    platform::Text* MakeText(const std::string& name, platform::Transform& parent) {
        platform::SceneObject* o = platform::CreateObject(name, &parent);
        o->AddComponent<platform::RectTransform>();
        return o->AddComponent<platform::Text>();
    }
    platform::RectTransform* MakePanel(const std::string& name, platform::Transform& parent) {
        platform::SceneObject* o = platform::CreateObject(name, &parent);
        return o->AddComponent<platform::RectTransform>();
    }
    platform::Button* MakeButton(const std::string& name, platform::Transform& parent) {
        platform::SceneObject* o = platform::CreateObject(name, &parent);
        o->AddComponent<platform::RectTransform>();
        o->AddComponent<platform::Image>();
        return o->AddComponent<platform::Button>();
    }

    void BuildRig() {
        platform::SceneObject* rig = platform::CreateObject("Rig");
        ctrl = rig->AddComponent<game::CharacterInputController>();
        // The collider sits on a child of the rig, not beside the controller, so the two are
        // linked by hand on the next line.
        collider = platform::CreateObject("Body", &rig->transform())->AddComponent<game::CharacterCollider>();
        ctrl->characterCollider = collider;
        platform::SceneObject* track = platform::CreateObject("Track");
        // The track object is switched off before the manager is added, so the component is not
        // active while its fields are still unset. Nothing in the fixture switches it on again.
        track->SetActive(false);
        tm = track->AddComponent<game::TrackManager>();
        tm->characterController = ctrl;
        // Fetched from the assets by name, not through ThemeDatabase, so it depends on AssetsDir()
        // holding a "Tutorial" theme.
        tm->tutorialThemeData = platform::Assets::Get<game::ThemeData>("Tutorial");
    }

    void BuildUi() {
        platform::SceneObject* canvasObject = platform::CreateObject("RunCanvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
        platform::Transform& root = canvasObject->transform();
        hud = MakePanel("WholeUI", root);
        platform::Transform& h = hud->transform();
        coinText = MakeText("Coins", h);
        premiumText = MakeText("Premium", h);
        scoreText = MakeText("Score", h);
        distanceText = MakeText("Distance", h);
        multiplierText = MakeText("Multiplier", h);
        countdownText = MakeText("Countdown", h);
        lives = MakePanel("Lives", h);
        for (int i = 0; i < game::GameState::k_MaxLives; ++i) {
            platform::SceneObject* heart = platform::CreateObject("Heart" + std::to_string(i), &lives->transform());
            heart->AddComponent<platform::RectTransform>();
            // The index is the life's number: with one life left, hearts[0] is white and hearts[1]
            // black.
            hearts.push_back(heart->AddComponent<platform::Image>());
        }
        powerupZone = MakePanel("Powerups", h);
        // The frame is kept in no field; the run state is handed only the icon, and the frame can
        // be reached as its parent.
        platform::RectTransform* frame = MakePanel("InventoryFrame", h);
        platform::SceneObject* icon = platform::CreateObject("InventoryIcon", &frame->transform());
        icon->AddComponent<platform::RectTransform>();
        inventoryIcon = icon->AddComponent<platform::Image>();
        pauseButton = MakeButton("PauseButton", root);
        pauseMenu = MakePanel("PauseMenu", root);
        // The popup hangs from the canvas root and not from the HUD panel, so hiding the HUD
        // leaves it alone. Its two buttons and the premium label are its children and show and
        // hide with it.
        popup = platform::CreateObject("GameOverPopup", &root);
        popup->AddComponent<platform::RectTransform>();
        premiumButton = MakeButton("PremiumForLife", popup->transform());
        adButton = MakeButton("AdForLife", popup->transform());
        premiumOwned = MakeText("PremiumOwned", popup->transform());
        counter = MakeText("TutorialCounter", root);
        // BuildStates picks these by position, 0 side, 1 up, 2 down and 3 finish, so a change of
        // order here must be made there too.
        for (const char* n : {"SideSlideTuto", "UpSlideTuto", "DownSlideTuto", "FinishTuto"})
            panels.push_back(platform::CreateObject(n, &root));
        // Left off once filled; the fixture itself never shows the canvas.
        canvasObject->SetActive(false);
    }

    void BuildStates() {
        managerObject = platform::CreateObject("GameManager");
        // The states are created as children of this inactive object, so they stay inactive with
        // it while their fields are being filled.
        managerObject->SetActive(false);
        gm = managerObject->AddComponent<game::GameManager>();
        loadout = platform::CreateObject("Loadout", &managerObject->transform())->AddComponent<LoadoutStandIn>();
        run = platform::CreateObject("Game", &managerObject->transform())->AddComponent<game::GameState>();
        gameOver = platform::CreateObject("GameOver", &managerObject->transform())->AddComponent<game::GameOverState>();
        run->canvas = canvas;
        run->trackManager = tm;
        run->coinText = coinText;
        run->premiumText = premiumText;
        run->scoreText = scoreText;
        run->distanceText = distanceText;
        run->multiplierText = multiplierText;
        run->countdownText = countdownText;
        run->powerupZone = powerupZone;
        run->lifeRectTransform = lives;
        run->pauseMenu = pauseMenu;
        run->wholeUI = hud;
        run->pauseButton = pauseButton;
        run->inventoryIcon = inventoryIcon;
        run->gameOverPopup = popup;
        run->premiumForLifeButton = premiumButton;
        run->adForLifeButton = adButton;
        run->premiumCurrencyOwned = premiumOwned;
        run->tutorialValidatedObstacles = counter;
        run->sideSlideTuto = panels[0];
        run->upSlideTuto = panels[1];
        run->downSlideTuto = panels[2];
        run->finishTuto = panels[3];
        gameOver->trackManager = tm;
        // A state has to be in this list as well as in the scene: the manager is given its states
        // here, and tests then switch to them by name, as in SwitchState("Game").
        gm->states = {platform::Ref<game::AState>(loadout), platform::Ref<game::AState>(run),
                      platform::Ref<game::AState>(gameOver)};
        // Must follow the wiring above, since activation starts the manager with whatever the
        // fields hold at that moment.
        managerObject->SetActive(true);
        profile = game::PlayerData::instance();  // the manager's start-up read the save again
    }

    // Assigned in SetUp and again at the end of BuildStates. A copy taken before the manager
    // started, or before another PlayerData::Create(), should not be kept.
    game::PlayerData* profile = nullptr;
    // This and the component pointers below are borrowed from the scene objects; the fixture never
    // deletes them.
    game::CharacterInputController* ctrl = nullptr;
    game::CharacterCollider* collider = nullptr;
    game::TrackManager* tm = nullptr;
    platform::SceneObject* managerObject = nullptr;
    game::GameManager* gm = nullptr;
    LoadoutStandIn* loadout = nullptr;
    game::GameState* run = nullptr;
    game::GameOverState* gameOver = nullptr;

    platform::Canvas* canvas = nullptr;
    platform::RectTransform* hud = nullptr;
    platform::Text *coinText = nullptr, *premiumText = nullptr, *scoreText = nullptr, *distanceText = nullptr,
                   *multiplierText = nullptr, *countdownText = nullptr, *premiumOwned = nullptr, *counter = nullptr;
    platform::RectTransform *lives = nullptr, *powerupZone = nullptr, *pauseMenu = nullptr;
    std::vector<platform::Image*> hearts;
    platform::Image* inventoryIcon = nullptr;
    platform::Button *pauseButton = nullptr, *premiumButton = nullptr, *adButton = nullptr;
    platform::SceneObject* popup = nullptr;
    // Tutorial panels in the order BuildUi creates them.
    std::vector<platform::SceneObject*> panels;
};

}  // namespace flow_test
