// The fixture of the play-through tests: a fresh data folder and engine per
// test with a fixed clock (so the track's clock seed, and so every run, is the
// same each time), a profile written to disk with the real PlayerData API
// before the game scene loads, the real "main" scene, and read-only views of
// its states. A small "eyes" helper reads the obstacles ahead of the runner
// so that a test can dodge them with real swipes, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/scene_paths.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "flow/game_manager.h"
#include "flow/game_over_state.h"
#include "flow/game_state.h"
#include "flow/loadout_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/play_helpers.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/obstacle.h"
#include "track/obstacles/simple_barricade.h"
#include "track/track_manager.h"

namespace e2e {

class PlayFixture : public testing_support::GameFixture {
protected:
    // Frame limits (1/60 s each) for the waits of the tests.
    static constexpr int k_LoadFrames = 600;
    static constexpr int k_RunFrames = 60 * 120;

    std::uint32_t Seed() const override { return 7; }
    void SetUp() override {
        GameFixture::SetUp();
        PinTheClock();
        player = std::make_unique<testing_support::ScenePlayer>(*engine);
    }
    // The running engine's clock stands still at the same moment in every test.
    static void PinTheClock() {
        platform::LocalDateTime date;
        date.year = 2026, date.month = 3, date.day = 14, date.hour = 12, date.dayOfYear = 73, date.dayOfWeek = 6;
        platform::Clock::Override(date);
    }
    void TearDown() override {
        player.reset();
        GameFixture::TearDown();
    }

    // The save of a returning player, who has accepted the licence: a new
    // profile changed by `edit`.
    void WriteProfile(const std::function<void(game::PlayerData::Fields&)>& edit) {
        GameFixture::WriteProfile([&edit](game::PlayerData::Fields& p) {
            p.licenceAccepted = true;
            edit(p);
        });
    }

    // Loads "main" and waits for the loadout's run button to read "Run!".
    void LoadMainToLoadout() {
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow("main"));
        Bind();
        ASSERT_TRUE(WaitForRunButton());
    }
    // Finds the states and the track of the loaded scene.
    void Bind() {
        loadout = Component<game::LoadoutState>("Game/Loadout");
        run = Component<game::GameState>("Game/Run");
        over = Component<game::GameOverState>("Game/GameOver");
        manager = Component<game::GameManager>("Game/GameManager");
        track = Component<game::TrackManager>("TrackManager");
        controller = Component<game::CharacterInputController>("CharacterRig");
        ASSERT_TRUE(loadout && run && over && manager && track && controller);
    }
    bool WaitForRunButton() {
        auto* b = Component<platform::Button>(game::scene_paths::loadout::k_RunButton);
        return player->Until([&] { return TopState() == "Loadout" && b && b->IsInteractable(); }, k_LoadFrames);
    }
    // Taps Run! and waits until the world moves (the countdown is over).
    void StartRunFromLoadout() {
        ASSERT_TRUE(player->Tap(game::scene_paths::loadout::k_RunButton));
        ASSERT_EQ(TopState(), "Game");
        ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames)) << "the countdown never ended";
    }

    std::string TopState() const {
        game::AState* top = manager ? manager->topState() : nullptr;
        return top ? top->GetName() : std::string();
    }

    template <class T>
    static T* Component(std::string_view path) {
        platform::SceneObject* o = platform::FindObject(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string TextAt(std::string_view path) {
        auto* t = Component<platform::Text>(path);
        return t ? t->text : std::string("<no text at ") + std::string(path) + ">";
    }
    static bool IsShown(std::string_view path) { return testing_support::ScenePlayer::Shown(path) != nullptr; }

    // --- the player's eyes -------------------------------------------------
    enum class Move { None, Left, Right, Jump, Slide };

    // The move that avoids the nearest obstacle ahead in the runner's lane,
    // once it is close enough to act on; None when nothing needs doing.
    // Each obstacle is acted on once.
    Move DodgeMove() {
        platform::Transform& body = controller->characterCollider->transform();
        const platform::Transform& rig = controller->transform();
        const platform::Vec3 me = body.position();
        const float lane = track->laneOffset;
        std::vector<game::Obstacle*> obstacles;
        platform::FindObjectsOfType(obstacles);
        game::Obstacle* nearest = nullptr;
        float nearestAhead = 1e9f;
        for (game::Obstacle* o : obstacles) {
            const platform::Vec3 d = o->transform().position() - me;
            const float ahead = platform::Vec3::Dot(d, rig.forward());
            const float side = platform::Vec3::Dot(d, rig.right());
            const bool inMyLane = std::fabs(side) < lane * 0.5f || dynamic_cast<game::AllLaneObstacle*>(o);
            if (ahead > 0.2f && ahead < nearestAhead && inMyLane) {
                nearest = o;
                nearestAhead = ahead;
            }
        }
        if (!nearest || nearest == m_Handled.get()) return Move::None;
        const bool allLanes = dynamic_cast<game::AllLaneObstacle*>(nearest) != nullptr;
        if (!allLanes) {
            if (nearestAhead > k_LaneChangeAhead) return Move::None;
            m_Handled = platform::Ref<game::Obstacle>(nearest);
            // A free neighbouring lane: no obstacle near the same distance there.
            for (int dir : {-1, 1}) {
                const int target = controller->currentLane() + dir;
                if (target < 0 || target > 2) continue;
                bool blocked = false;
                for (game::Obstacle* o : obstacles) {
                    const platform::Vec3 d = o->transform().position() - me;
                    const float ahead = platform::Vec3::Dot(d, rig.forward());
                    const float side = platform::Vec3::Dot(d, rig.right());
                    if (std::fabs(ahead - nearestAhead) < 3.0f && std::fabs(side - dir * lane) < lane * 0.5f)
                        blocked = true;
                }
                if (!blocked) return dir < 0 ? Move::Left : Move::Right;
            }
            return Move::None;
        }
        if (nearestAhead > k_JumpAhead) return Move::None;
        m_Handled = platform::Ref<game::Obstacle>(nearest);
        return nearest->sceneObject().name().find("HighBar") != std::string::npos ? Move::Slide : Move::Jump;
    }
    // Swipes `m` (nothing for None).
    void Do(Move m) {
        using S = testing_support::ScenePlayer::Swipe;
        switch (m) {
            case Move::Left: player->SwipeScreen(S::Left); break;
            case Move::Right: player->SwipeScreen(S::Right); break;
            case Move::Jump: player->SwipeScreen(S::Up); break;
            case Move::Slide: player->SwipeScreen(S::Down); break;
            case Move::None: break;
        }
    }
    // Distances ahead (world units) at which the eyes act.
    static constexpr float k_LaneChangeAhead = 8.0f;
    static constexpr float k_JumpAhead = 1.6f;

    std::unique_ptr<testing_support::ScenePlayer> player;
    game::LoadoutState* loadout = nullptr;
    game::GameState* run = nullptr;
    game::GameOverState* over = nullptr;
    game::GameManager* manager = nullptr;
    game::TrackManager* track = nullptr;
    game::CharacterInputController* controller = nullptr;
    platform::Ref<game::Obstacle> m_Handled;
};

}  // namespace e2e
