// CharacterCollider: the component on the character's body that owns its
// trigger volume and tells what the body ran into (coins, obstacles,
// power-ups), shrinks the box while sliding and runs the short
// invincibility after a hit or a second chance.
//
// Rules: `controller` is set in the scene; Init is called by the
// controller's Begin at every run start.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace game {

class CharacterInputController;

class CharacterCollider : public platform::Behaviour {
public:
    // Seconds of invincibility after a non-fatal hit or a second chance.
    static constexpr float k_DefaultInvinsibleTime = 2.0f;
    static constexpr int k_CoinsLayerIndex = 8;
    static constexpr int k_ObstacleLayerIndex = 9;
    static constexpr int k_PowerupLayerIndex = 10;

    // The rig's controller (set in the scene).
    platform::Ref<CharacterInputController> controller;
    // Coins pulled towards the body by the magnet.
    std::vector<platform::Ref<platform::SceneObject>> magnetCoins;

    // An obstacle was hit during the tutorial (read and cleared by the tutorial).
    bool tutorialHitObstacle() const { return m_TutorialHitObstacle; }
    void SetTutorialHitObstacle(bool v) { m_TutorialHitObstacle = v; }
    // True while obstacles are ignored.
    bool invincible() const { return m_Invincible; }

    // Resets for a new run (controller's Begin).
    void Init();
    // Runs the invincibility routine for `timer` seconds on this component.
    void SetInvincible(float timer = k_DefaultInvinsibleTime);
    // Sets the invincibility flag, nothing else (the invincibility power-up).
    void SetInvincibleExplicit(bool invincible) { m_Invincible = invincible; }
    // The invincibility routine: invincible until `timer` seconds have passed
    // or the flag was cleared from outside.
    platform::Routine InvincibleTimer(float timer);

    static void DescribeFields(platform::FieldList<CharacterCollider>& f);

private:
    bool m_TutorialHitObstacle = false;
    bool m_Invincible = false;
};

}  // namespace game
