#include "autopilot/autopilot.h"

#include <cmath>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "flow/game_manager.h"
#include "flow/game_over_state.h"
#include "flow/game_state.h"
#include "flow/loadout_state.h"
#include "menus/highscore_ui.h"
#include "menus/leaderboard.h"
#include "platform/core/time.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/track_manager.h"

using namespace platform;

namespace game {

namespace {

// Widgets of the shipped screens that no state field points at.
constexpr const char* k_StartButton = "StartCanvas/StartButton";
constexpr const char* k_MissionPopup = "PopupCanvas/MissionPopup";
constexpr const char* k_MissionClose = "PopupCanvas/MissionPopup/Panel/Close";
constexpr const char* k_Leaderboard = "PopupCanvas/Leaderboard";
constexpr const char* k_LeaderboardClose = "PopupCanvas/Leaderboard/Panel/Close";
constexpr const char* k_Resume = "RunCanvas/PauseMenu/Panel/Resume";
constexpr const char* k_GiveUp = "RunCanvas/GameOverPopup/Panel/GiveUp";
constexpr const char* k_FinishDone = "RunCanvas/FinishTuto/Done";
constexpr const char* k_RunAgain = "GameOverCanvas/RunAgain";
constexpr const char* k_ToLoadout = "GameOverCanvas/Loadout";

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

bool Shown(const Ref<SceneObject>& r) { return Shown(r.get()); }

template <class T>
bool Shown(const Ref<T>& r) {
    return r && r->sceneObject().activeInHierarchy();
}

}  // namespace

void Autopilot::OnStage(FrameStage stage) {
    if (stage != FrameStage::LateUpdate) return;
    if (m_KeyUp >= 0) {
        InputSystem::Get().PushKeyUp(static_cast<KeyCode>(m_KeyUp));
        m_KeyUp = -1;
        return;
    }
    if (m_Cooldown > 0) {
        --m_Cooldown;
        return;
    }
    if (ScriptedInput::Get().busy()) return;
    Decide();
}

void Autopilot::Decide() {
    GameManager* gm = GameManager::instance();
    if (!gm) {
        OnStartScreen();
        return;
    }
    AState* top = gm->topState();
    if (!top) return;
    const std::string name = top->GetName();
    const bool onGameOver = name == "GameOver";
    if (onGameOver && !m_WasOnGameOver) {
        m_NameDone = false;
        m_CaretAtEnd = false;
    }
    m_WasOnGameOver = onGameOver;
    if (name == "Loadout") {
        OnLoadout(*gm);
    } else if (name == "Game") {
        if (auto* run = dynamic_cast<GameState*>(top)) OnRun(*gm, *run);
    } else if (onGameOver) {
        OnGameOver(*gm);
    }
}

void Autopilot::OnStartScreen() {
    if (SceneObject* o = FindObject(k_StartButton)) Tap(o->GetComponent<Button>());
}

bool Autopilot::ClosePopups() {
    if (Shown(FindObject(k_MissionPopup))) return TapPath(k_MissionClose);
    if (Shown(FindObject(k_Leaderboard))) return TapPath(k_LeaderboardClose);
    return false;
}

void Autopilot::OnLoadout(GameManager& gm) {
    if (ClosePopups()) return;
    auto* loadout = dynamic_cast<LoadoutState*>(gm.FindState("Loadout"));
    if (loadout) Tap(loadout->runButton.get());
}

void Autopilot::OnRun(GameManager& gm, GameState& run) {
    if (Shown(run.gameOverPopup)) {
        const PlayerData* profile = PlayerData::instance();
        const bool affordable = profile && profile->premium >= GameState::k_SecondChanceCost;
        if (affordable && Tap(run.premiumForLifeButton.get())) return;
        TapPath(k_GiveUp);
        return;
    }
    if (Shown(run.pauseMenu)) {
        TapPath(k_Resume);
        return;
    }
    if (Shown(run.finishTuto)) {
        TapPath(k_FinishDone);
        return;
    }
    if (DoLessonMove(run)) return;
    if (m_Steering) Drive(run);
}

bool Autopilot::DoLessonMove(GameState& run) {
    TrackManager* tm = run.trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    if (!ctrl || !ctrl->tutorialWaitingForValidation) return false;
    if (Shown(run.sideSlideTuto)) {
        // The lesson's obstacle stands in the runner's lane: step aside to the lane that stays free longer.
        PlannerInput in;
        in.lane = ctrl->currentLane();
        in.laneOffset = tm->laneOffset;
        in.speed = tm->minSpeed;
        m_Reader.Read(*tm, ctrl->transform(), m_Hazards);
        const int lane = in.lane;
        BotMove move = BotMove::Right;
        if (lane == 2) {
            move = BotMove::Left;
        } else if (lane == 1) {
            move = LaneBlockedIn(in, m_Hazards, 0) > LaneBlockedIn(in, m_Hazards, 2) ? BotMove::Left : BotMove::Right;
        }
        Swipe(move);
    } else if (Shown(run.upSlideTuto)) {
        Swipe(BotMove::Jump);
    } else if (Shown(run.downSlideTuto)) {
        Swipe(BotMove::Slide);
    } else {
        return false;
    }
    m_Cooldown = k_TapCooldownFrames;
    return true;
}

void Autopilot::Drive(GameState& run) {
    TrackManager* tm = run.trackManager.get();
    if (!tm || !tm->isMoving() || Time::timeScale() <= 0) return;
    CharacterInputController* ctrl = tm->characterController.get();
    if (!ctrl || !ctrl->isRunning()) return;

    m_Reader.Read(*tm, ctrl->transform(), m_Hazards);
    PlannerInput in;
    in.lane = ctrl->currentLane();
    in.laneOffset = tm->laneOffset;
    in.speed = tm->speed();
    const float lengthen = 1.0f + tm->speedRatio();
    in.jumpLength = ctrl->jumpLength * lengthen;
    in.slideLength = ctrl->slideLength * lengthen;
    in.jumping = ctrl->isJumping();
    in.sliding = ctrl->isSliding();
    if (tm->isTutorial()) {
        in.canJump = ctrl->currentTutorialLevel >= 1;
        in.canSlide = ctrl->currentTutorialLevel >= 2;
    }
    if (ctrl->laneChangeSpeed > 0) in.laneChangeTime = tm->laneOffset / ctrl->laneChangeSpeed;
    if (CharacterCollider* body = ctrl->characterCollider.get()) {
        if (const BoxCollider* box = body->sceneObject().GetComponent<BoxCollider>()) {
            const Vec3 half = box->worldHalfExtents();
            in.bodyHalfWidth = half.x;
            in.bodyHalfDepth = half.z;
        }
    }
    const BotMove move = PlanMove(in, m_Hazards);
    if (move != BotMove::None) Swipe(move);
}

void Autopilot::Swipe(BotMove move) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float len = k_SwipeLength * w;
    Vec2 delta;
    switch (move) {
        case BotMove::Left: delta = {-len, 0}; break;
        case BotMove::Right: delta = {len, 0}; break;
        case BotMove::Jump: delta = {0, len}; break;
        case BotMove::Slide: delta = {0, -len}; break;
        case BotMove::None: return;
    }
    // From the middle of the lower screen, clear of the run screen's buttons.
    ScriptedInput::Get().Swipe({0.5f * w, 0.35f * h}, delta, 1);
    ++m_Moves;
}

bool Autopilot::Tap(const Button* button) {
    if (!button || !button->IsInteractable()) return false;
    const RectTransform* rect = button->rectTransform();
    if (!rect) return false;
    const Vec2 centre = rect->screenRect().center();
    // Only a tap that the button itself would receive: a popup over it gets closed first.
    const RectTransform* hit = UiSystem::Get().Raycast(centre);
    if (!hit || (hit != rect && !hit->transform().IsChildOf(rect->transform()))) return false;
    ScriptedInput::Get().Tap(centre);
    m_Cooldown = k_TapCooldownFrames;
    return true;
}

bool Autopilot::TapPath(const char* path) {
    SceneObject* o = FindObject(path);
    return o && Tap(o->GetComponent<Button>());
}

void Autopilot::OnGameOver(GameManager& gm) {
    if (ClosePopups()) return;
    auto* over = dynamic_cast<GameOverState*>(gm.FindState("GameOver"));
    if (!over) return;
    if (!m_NameDone) {
        Leaderboard* board = over->miniLeaderboard.get();
        HighscoreUI* row = board ? board->playerEntry.get() : nullptr;
        InputField* field = row ? row->inputName.get() : nullptr;
        if (field && field->IsInteractable()) {
            if (!TypeName(*field)) return;
        }
        m_NameDone = true;
    }
    // Alternate between another run at once and the way through the loadout.
    const bool again = (m_GameOvers % 2) == 0;
    if (TapPath(again ? k_RunAgain : k_ToLoadout)) ++m_GameOvers;
}

bool Autopilot::TypeName(InputField& field) {
    if (field.text() == k_Name) return true;
    if (!field.isFocused()) {
        const RectTransform* rect = field.rectTransform();
        if (rect) {
            ScriptedInput::Get().Tap(rect->screenRect().center());
            m_Cooldown = k_TapCooldownFrames;
        }
        return false;
    }
    if (!m_CaretAtEnd) {
        Key(static_cast<int>(KeyCode::End));
        m_CaretAtEnd = true;
        return false;
    }
    if (!field.text().empty()) {
        Key(static_cast<int>(KeyCode::Backspace));
        return false;
    }
    InputSystem::Get().PushText(k_Name);
    m_Cooldown = 1;
    return false;
}

void Autopilot::Key(int keyCode) {
    InputSystem::Get().PushKeyDown(static_cast<KeyCode>(keyCode));
    m_KeyUp = keyCode;
}

}  // namespace game
