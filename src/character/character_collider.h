// CharacterCollider: the component on the character's body (the middle layer
// of the rig) that owns its box trigger volume and sound emitter and decides
// what happens when the body runs into something, told apart by physics
// layer alone: coins and premium pickups (8) are collected, obstacles (9)
// cost a life and stop the run for a stumble, power-ups (10) are started.
// It also pulls the magnet's coins towards the body, halves the box while
// sliding and runs the short blinking invincibility after a hit.
//
// Rules: `controller` is set in the scene; Init is called by the
// controller's Begin at every run start. The body needs a BoxCollider and an
// AudioSource (found when the component starts) and a KinematicBody so that
// trigger entries reach it.
#pragma once

#include <string>
#include <vector>

#include "character/game_layers.h"
#include "platform/core/math.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
class AudioSource;
class BoxCollider;
class ParticleSystem;
}  // namespace platform

namespace game {

class CharacterInputController;

// Record of the fatal hit, filled when the last life is lost.
struct DeathEvent {
    std::string character;     // characterName of the character in use
    std::string obstacleType;  // class of the obstacle hit ("Missile"); empty when it had none
    std::string themeUsed;     // themeName of the track's current theme
    int coins = 0;             // coins collected in the run
    int premium = 0;           // premium currency collected in the run
    int score = 0;             // the track manager's score
    float worldDistance = 0;   // the track manager's world distance (world units)
};

class CharacterCollider : public platform::Behaviour {
public:
    // World units per second at which magnet coins are pulled.
    static constexpr float k_MagnetSpeed = 10.0f;
    // Physics layers of what the character collides with.
    static constexpr int k_CoinsLayerIndex = GameLayers::k_Coins;
    static constexpr int k_ObstacleLayerIndex = GameLayers::k_Obstacle;
    static constexpr int k_PowerupLayerIndex = GameLayers::k_Powerups;
    // Seconds of blinking invincibility after a non-fatal hit or a second chance.
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    static constexpr float k_DefaultInvinsibleTime = 2.0f;
    // Seconds after a hit at which the interstitial may be shown.
    static constexpr float k_InterstitialDelay = 0.9f;
    // Blink value flips once this many seconds have passed since the last flip.
    static constexpr float k_BlinkPeriod = 0.1f;
    // Box size factors at the start and the end of a slide.
    static constexpr platform::Vec3 k_SlidingColliderScale{1.0f, 0.5f, 1.0f};
    static constexpr platform::Vec3 k_NotSlidingColliderScale{1.0f, 2.0f, 1.0f};

    // The rig's controller (set in the scene).
    platform::Ref<CharacterInputController> controller;
    // Knock-out effect: hidden by Init, shown by the run state at death; may be empty.
    platform::Ref<platform::ParticleSystem> koParticle;
    // Played when a coin / premium pickup is collected; may be empty.
    platform::Ref<platform::AudioClip> coinSound;
    platform::Ref<platform::AudioClip> premiumSound;
    // Coins being pulled towards the body by the magnet (it adds, a pickup removes).
    std::vector<platform::Ref<platform::SceneObject>> magnetCoins;

    // An obstacle was hit during the tutorial (read and cleared by the tutorial).
    bool tutorialHitObstacle() const { return m_TutorialHitObstacle; }
    void SetTutorialHitObstacle(bool v) { m_TutorialHitObstacle = v; }
    // True while obstacles are ignored.
    bool invincible() const { return m_Invincible; }
    // The record of the last fatal hit.
    const DeathEvent& deathData() const { return m_DeathData; }
    // The body's box and emitter (null before the component started, or when the body lacks them).
    platform::BoxCollider* collider() const { return m_Collider.get(); }
    platform::AudioSource* audio() const { return m_Audio.get(); }

    // Resets for a new run (controller's Begin): hides the knock-out effect and
    // ends invincibility; the magnet list and the tutorial flag are kept.
    void Init();
    // Halves (true) or restores (false) the box's height keeping its bottom in place.
    void Slide(bool sliding);
    // Runs the invincibility routine for `timer` seconds on this component
    // (nothing when the body is inactive).
    void SetInvincible(float timer = k_DefaultInvinsibleTime);
    // Sets the invincibility flag, nothing else (the invincibility power-up).
    void SetInvincibleExplicit(bool invincible) { m_Invincible = invincible; }
    // The blinking invincibility: invincible, "_BlinkingValue" flipping between
    // 1 and 0 about every 0.1 s, until `timer` seconds have passed or the flag
    // was cleared from outside; then 0 and vulnerable.
    platform::Routine InvincibleTimer(float timer);
    // Scheduled by name 0.9 s after a hit: the time for an interstitial
    // (RunEvents::interstitialDue: the run pauses with its pause menu and the
    // advertising wrapper shows one when it has one ready).
    void ShowInterstitial();
    // Asks for a rewarded video (RunEvents::rewardedVideoWanted: shown when
    // the advertising wrapper offers one; a control of the scene); grants
    // nothing itself.
    void ShowRewarded();
    // Completion callback of a rewarded video: logs one line.
    void CompleteMethod(bool completed, const std::string& advertiser);

    // Entering the game scene is an ad break (RunEvents::adBreak).
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void DescribeFields(platform::FieldList<CharacterCollider>& f);

private:
    void PickUpCoin(platform::SceneObject& obj);
    void HitObstacle(platform::Collider& other);

    static const int s_HitHash;
    static int s_BlinkingValueHash;

    bool m_TutorialHitObstacle = false;
    bool m_Invincible = false;
    DeathEvent m_DeathData;
    platform::Ref<platform::BoxCollider> m_Collider;
    platform::Ref<platform::AudioSource> m_Audio;
};

}  // namespace game
