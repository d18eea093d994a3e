// CharacterInputController: the component on the character rig that holds
// the run's per-character state (lane, lives, coins and premium collected,
// the inventory power-up and the active ones) and moves the body towards
// its lane every frame. The track manager places the rig on the track and
// drives the run through Init, Begin, StartRunning, StartMoving and End.
//
// Rig layers: this object (placed on the track by the track manager), the
// body (carries `characterCollider`, moved sideways towards the lane), and
// the character model (`character`, a child of the body).
//
// Calling order over a run: Init, Begin, StartRunning after the countdown;
// StopMoving / StartMoving alternate with obstacle hits; End at the end.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace game {

class TrackManager;
class Character;
class CharacterCollider;
class Consumable;

class CharacterInputController : public platform::Behaviour {
public:
    // Rig's world position at the start of a run (two units forward).
    static constexpr platform::Vec3 k_StartingPosition{0, 0, 2};
    // Middle lane (lanes are 0 left, 1 middle, 2 right).
    static constexpr int k_StartingLane = 1;

    // The run's track manager; set by the manager when it prepares a run.
    platform::Ref<TrackManager> trackManager;
    // The character model in use; set by the manager for each run.
    platform::Ref<Character> character;
    // The body's collision component (set in the scene).
    platform::Ref<CharacterCollider> characterCollider;
    // The flat shadow under the character.
    platform::Ref<platform::SceneObject> blobShadow;
    // Top speed of the body towards its lane target (world units per second).
    float laneChangeSpeed = 1.0f;
    // Lives at the start of a run.
    int maxLife = 3;
    // The power-up carried into the run and not used yet (an inactive copy), or none.
    platform::Ref<Consumable> inventory;
    // Track distance a jump / slide covers at the lowest speed (world units).
    float jumpLength = 2.0f;
    // Height of the jump arc's top (world units).
    float jumpHeight = 1.2f;
    float slideLength = 2.0f;

    // Which move the tutorial allows so far: 0 lanes, 1 jumps, 2 slides, 3 all.
    int currentTutorialLevel = 0;
    // Written by every move check; read by the tutorial.
    bool tutorialWaitingForValidation = false;

    int coins() const { return m_Coins; }
    void SetCoins(int v) { m_Coins = v; }
    int premium() const { return m_Premium; }
    void SetPremium(int v) { m_Premium = v; }
    int currentLife() const { return m_CurrentLife; }
    void SetCurrentLife(int v) { m_CurrentLife = v; }
    // Power-ups now acting, in the order they started.
    const std::vector<platform::Ref<Consumable>>& consumables() const { return m_ActiveConsumables; }
    bool isJumping() const { return m_Jumping; }
    bool isSliding() const { return m_Sliding; }
    // True while the character accepts moves.
    bool isRunning() const { return m_IsRunning; }
    // The lane the body is heading for (0 left, 1 middle, 2 right).
    int currentLane() const { return m_CurrentLane; }

    // Puts the rig and body at their start and fills the lives (run preparation).
    void Init();
    // Clears the run's flags, the collider's state and the active list (run begin).
    void Begin();
    // Accepts moves (end of the start countdown).
    void StartRunning();
    // Accepts moves again (TrackManager::StartMove).
    void StartMoving();
    // Stops moves and the track (obstacle hit).
    void StopMoving();
    // Ends the run's power-ups (TrackManager::End).
    void End();
    // Ends and releases every active power-up, in list order.
    void CleanConsumable();
    // One lane left (-1) or right (+1) while running; beyond the edge nothing happens.
    void ChangeLane(int direction);
    // Whether the tutorial allows the move of `tutorialLevel` (always outside a tutorial run).
    bool TutorialMoveCheck(int tutorialLevel);
    // Debug invincibility switch, copied from the track manager at run start.
    void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
    bool IsCheatInvincible() const { return m_IsInvincible; }

    void Update() override;

    static void DescribeFields(platform::FieldList<CharacterInputController>& f);

private:
    int m_Coins = 0;
    int m_Premium = 0;
    int m_CurrentLife = 0;
    std::vector<platform::Ref<Consumable>> m_ActiveConsumables;
    int m_ObstacleLayer = 1 << 9;
    bool m_IsInvincible = false;
    bool m_IsRunning = false;
    float m_JumpStart = 0;
    bool m_Jumping = false;
    bool m_Sliding = false;
    float m_SlideStart = 0;
    int m_CurrentLane = k_StartingLane;
    platform::Vec3 m_TargetPosition{};
};

}  // namespace game
