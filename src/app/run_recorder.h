// Watches the game from outside and records every finished run (one that
// reached the game-over screen) for the headless report. The game knows
// nothing of it: it reads the game manager's state stack, the track manager
// and the character controller once a frame.
//
// Rules: an engine service; create it with Engine::System<RunRecorder>()
// before the game starts. A run is recorded once, in the frame the
// "GameOver" state becomes the top; tutorial runs and runs left through the
// pause menu end in the loadout and are not recorded.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/runtime/engine.h"

namespace game {
class AState;
class GameState;
}  // namespace game

namespace app {

struct RunRecord {
    int score = 0;
    float distance = 0;     // world units
    int coins = 0;          // picked up in this run
    int premium = 0;        // premium currency picked up in this run
    int obstaclesHit = 0;   // hits that cost a life
    int maxMultiplier = 1;  // highest score multiplier reached
    bool secondChance = false;  // the run went on after a second chance
};

class RunRecorder final : public platform::EngineSystem {
public:
    void OnStage(platform::FrameStage stage) override;
    // Every run recorded so far, in the order they ended.
    const std::vector<RunRecord>& runs() const { return m_Runs; }

private:
    std::vector<RunRecord> m_Runs;
    RunRecord m_Current;
    bool m_InRun = false;
    bool m_WasOnGameOver = false;
    int m_LastLives = -1;
    // The top state as last seen, and what it is.
    enum class Screen { None, Game, GameOver, Other };
    platform::Ref<game::AState> m_Top;
    platform::Ref<game::GameState> m_Run;  // the top state when it is the run
    Screen m_Screen = Screen::None;
};

}  // namespace app
