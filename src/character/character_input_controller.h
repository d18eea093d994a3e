// CharacterInputController: the component on the character rig that turns
// one-finger swipes into lane changes, jumps and slides, moves the body
// towards its lane and jump height every frame, keeps the blob shadow on the
// ground, and holds the run's per-character state (lives, coins and premium
// collected, the inventory power-up and the active ones). The track manager
// places the rig on the track and drives the run through Init, Begin,
// StartRunning, StartMoving and End.
//
// Rig layers: this object (placed on the track by the track manager), the
// body (carries `characterCollider`, moved sideways and up by this
// component), and the character model (`character`, a child of the body,
// with the animator whose parameters this component drives).
//
// Jumps and slides last a stretch of track distance, lengthened with the
// speed ratio, so the arc stays in step with the obstacles at any speed.
//
// Calling order over a run: Init, Begin, StartRunning after the countdown;
// StopMoving / StartMoving alternate with obstacle hits; End at the end.
#pragma once

#include <array>
#include <vector>

#include "character/consumable_type.h"
#include "character/run_action.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class RunTrack;
class Character;
class CharacterCollider;
class Consumable;

class CharacterInputController : public platform::Behaviour {
public:
    // Rig's world position at the start of a run (two units forward).
    static constexpr platform::Vec3 k_StartingPosition{0, 0, 2};
    // Middle lane (lanes are 0 left, 1 middle, 2 right).
    static constexpr int k_StartingLane = 1;
    // Units per second at which a jump's height target returns to the ground while the track stands still.
    static constexpr float k_GroundingSpeed = 80.0f;
    // Length of the downward ray that places the shadow (world units).
    static constexpr float k_ShadowRaycastDistance = 100.0f;
    // Height of the shadow above the surface it lies on (world units).
    static constexpr float k_ShadowGroundOffset = 0.01f;
    // Track speed per jump / slide length, to animation speed.
    static constexpr float k_TrackSpeedToJumpAnimSpeedRatio = 0.6f;
    static constexpr float k_TrackSpeedToSlideAnimSpeedRatio = 0.9f;
    // A swipe is recognised once it is longer than this, in screen widths.
    static constexpr float k_SwipeThreshold = 0.01f;

    // The run's track manager; set by the manager when it prepares a run.
    platform::Ref<RunTrack> trackManager;
    // The character model in use; set by the manager for each run.
    platform::Ref<Character> character;
    // The body's collision component (set in the scene).
    platform::Ref<CharacterCollider> characterCollider;
    // The flat shadow under the character; may be empty.
    platform::Ref<platform::SceneObject> blobShadow;
    // Top speed of the body towards its target, sideways and up alike (world units per second).
    float laneChangeSpeed = 1.0f;
    // Lives at the start of a run.
    int maxLife = 3;
    // The power-up carried into the run and not used yet (an inactive copy), or none.
    platform::Ref<Consumable> inventory;
    // Track distance a jump covers at the lowest speed (world units).
    float jumpLength = 2.0f;
    // Height of the jump arc's top (world units).
    float jumpHeight = 1.2f;
    // Track distance a slide covers at the lowest speed (world units).
    float slideLength = 2.0f;
    // Played when a slide starts; may be empty.
    platform::Ref<platform::AudioClip> slideSound;
    // The air rushing past at take-off, under the character's own jump voice; may be empty.
    platform::Ref<platform::AudioClip> jumpWhooshSound;
    platform::Ref<platform::AudioClip> laneChangeSound;  // a move to the next lane
    // Played on the body's emitter when a power-up is used or picked up; may be empty.
    platform::Ref<platform::AudioClip> powerUpUseSound;
    // The emitter on which power-ups play their activation sounds.
    platform::Ref<platform::AudioSource> powerupSource;

    // Which move the tutorial allows so far: 0 lanes, 1 jumps, 2 slides, 3 all.
    int currentTutorialLevel = 0;
    // Written by every move check; read by the tutorial.
    bool tutorialWaitingForValidation = false;

    // Coins and premium currency collected in this run.
    int coins() const { return m_Coins; }
    // Sets the run's coin count (RunEvents::runnerCountsChanged).
    void SetCoins(int v);
    int premium() const { return m_Premium; }
    // Sets the run's premium count (RunEvents::runnerCountsChanged).
    void SetPremium(int v);
    // Lives left.
    int currentLife() const { return m_CurrentLife; }
    // Sets the lives left (RunEvents::runnerCountsChanged).
    void SetCurrentLife(int v);
    // Power-ups now acting, in the order they started.
    const std::vector<platform::Ref<Consumable>>& consumables() const { return m_ActiveConsumables; }
    // The same list for the run state, which removes each power-up it has ended and released.
    std::vector<platform::Ref<Consumable>>& consumables() { return m_ActiveConsumables; }
    bool isJumping() const { return m_Jumping; }
    bool isSliding() const { return m_Sliding; }
    // True while the character accepts moves.
    bool isRunning() const { return m_IsRunning; }
    // The lane the body is heading for (0 left, 1 middle, 2 right).
    int currentLane() const { return m_CurrentLane; }
    // The body's target local position for its lane.
    platform::Vec3 targetPosition() const { return m_TargetPosition; }

    // Puts the rig and body at their start and fills the lives (run preparation).
    void Init();
    // Clears the run's flags, the collider's state and the active list (run begin);
    // the power-ups in the list are not ended, and the counters are kept.
    void Begin();
    // Starts the run animation and accepts moves (end of the start countdown).
    void StartRunning();
    // Accepts moves again (RunTrack::StartMove).
    void StartMoving();
    // Stops moves, the track and the run animation (obstacle hit).
    void StopMoving();
    // Ends the run's power-ups (the track manager's End); same as CleanConsumable.
    void End();
    // Ends and releases every active power-up, in list order, and empties the list.
    void CleanConsumable();
    // Starts a jump while running and not jumping (a slide under way ends first).
    void Jump();
    // Ends a jump at once; nothing when not jumping.
    void StopJumping();
    // Starts a slide while running and not sliding (a jump under way ends first).
    void Slide();
    // Ends a slide at once and restores the body's box; nothing when not sliding.
    void StopSliding();
    // One lane left (-1) or right (+1) while running; beyond the edge nothing happens.
    void ChangeLane(int direction);
    // Whether the tutorial allows the move of `tutorialLevel` (always outside a
    // tutorial run); writes tutorialWaitingForValidation on every call.
    bool TutorialMoveCheck(int tutorialLevel);
    // Uses the inventory power-up when it can be used now.
    void UseInventory();
    // Takes a player's action now as the controls do (a swipe's move, subject
    // to the tutorial's lessons; the reserve's use) and raises RunEvents::runnerActed.
    void Act(RunAction action);
    // Takes `action` at the start of the next Update, before the touches are
    // read: the run screen's reserve button and recorded runs act through it,
    // so an action lands at the same point of a frame however it was given.
    // At most k_MaxQueuedActions wait; more are dropped.
    void QueueAction(RunAction action);
    static constexpr int k_MaxQueuedActions = 8;
    // Starts `c` (plays the use sound, hides it under the rig, runs its
    // Started routine here), or restarts the time of an active power-up of
    // the same kind and releases `c`. Null is ignored.
    void UseConsumable(Consumable* c);
    // Lengthens the power-ups of `type` started from now on: their `duration`
    // is multiplied by `factor` (above 0) as they start. The run state sets the
    // player's upgrades at every run start; 1 until then.
    void SetDurationFactor(ConsumableType type, float factor);
    float durationFactor(ConsumableType type) const;
    // Debug invincibility switch, copied from the track manager at run start.
    void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
    bool IsCheatInvincible() const { return m_IsInvincible; }

    void Update() override;

    static void DescribeFields(platform::FieldList<CharacterInputController>& f);

private:
    void RecogniseSwipe();
    void Move();
    void PlaceShadow();
    // The character's animator, or null (no character or no animator).
    platform::Animator* CharacterAnimator() const;
    float SpeedRatio() const;

    static const int s_DeadHash;
    static const int s_RunStartHash;
    static const int s_MovingHash;
    static const int s_JumpingHash;
    static const int s_JumpingSpeedHash;
    static const int s_SlidingHash;

    int m_Coins = 0;
    int m_Premium = 0;
    int m_CurrentLife = 0;
    std::vector<platform::Ref<Consumable>> m_ActiveConsumables;
    std::array<float, static_cast<int>(ConsumableType::MAX_COUNT)> m_DurationFactors{1, 1, 1, 1, 1};
    int m_ObstacleLayer = 1 << 9;
    bool m_IsInvincible = false;
    bool m_IsRunning = false;
    float m_JumpStart = 0;
    bool m_Jumping = false;
    bool m_Sliding = false;
    float m_SlideStart = 0;
    platform::Ref<platform::AudioSource> m_Audio;
    int m_CurrentLane = k_StartingLane;
    platform::Vec3 m_TargetPosition{};
    platform::Vec2 m_StartingTouch{};
    bool m_IsSwiping = false;
    std::array<RunAction, k_MaxQueuedActions> m_Queued{};
    int m_QueuedCount = 0;
};

}  // namespace game
