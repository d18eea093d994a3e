#include "app/run_recorder.h"

#include <algorithm>
#include <string>

#include "character/character_input_controller.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "track/track_manager.h"

namespace app {

void RunRecorder::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::LateUpdate) return;
    game::GameManager* gm = game::GameManager::instance();
    game::AState* top = gm ? gm->topState() : nullptr;
    game::TrackManager* tm = game::TrackManager::instance();
    game::CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    // The state's name and type are looked at only when the top state changes,
    // not in every frame.
    if (top != m_Top.get() || (top == nullptr) != (m_Screen == Screen::None)) {
        m_Top = top;
        const std::string name = top ? top->GetName() : std::string();
        m_Screen = !top ? Screen::None : name == "Game" ? Screen::Game : name == "GameOver" ? Screen::GameOver : Screen::Other;
        m_Run = m_Screen == Screen::Game ? dynamic_cast<game::GameState*>(top) : nullptr;
    }

    if (m_Screen == Screen::Game) {
        game::GameState* run = m_Run.get();
        const bool tutorial = run && run->isTutorial();
        if (!m_InRun && !tutorial && tm && tm->isLoaded && !tm->isRerun()) {
            m_InRun = true;
            m_Current = RunRecord{};
            m_LastLives = ctrl ? ctrl->currentLife() : -1;
        }
        if (m_InRun && tm && ctrl) {
            const int lives = ctrl->currentLife();
            if (m_LastLives >= 0 && lives < m_LastLives) m_Current.obstaclesHit += m_LastLives - lives;
            m_LastLives = lives;
            // The multiplier changes only while the track moves; before that it may still be the last run's.
            if (tm->isMoving()) m_Current.maxMultiplier = std::max(m_Current.maxMultiplier, tm->multiplier());
            if (tm->isRerun()) m_Current.secondChance = true;
        }
    } else if (m_Screen == Screen::GameOver) {
        if (m_InRun && !m_WasOnGameOver && tm && ctrl) {
            m_Current.score = tm->score();
            m_Current.distance = tm->worldDistance();
            m_Current.coins = ctrl->coins();
            m_Current.premium = ctrl->premium();
            m_Runs.push_back(m_Current);
        }
        m_InRun = false;
    } else {
        m_InRun = false;  // left for the loadout without a game over (tutorial, quit)
    }
    m_WasOnGameOver = m_Screen == Screen::GameOver;
}

}  // namespace app
