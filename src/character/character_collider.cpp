#include "character/character_collider.h"

#include "character/character_input_controller.h"
#include "platform/time.h"

using namespace platform;

namespace game {

void CharacterCollider::DescribeFields(FieldList<CharacterCollider>& f) {
    f.Inherit<Behaviour>();
    f.Add("controller", &CharacterCollider::controller);
}

void CharacterCollider::Init() { m_Invincible = false; }

void CharacterCollider::SetInvincible(float timer) {
    if (!sceneObject().activeInHierarchy()) return;  // nothing to protect off the track
    StartRoutine(InvincibleTimer(timer));
}

Routine CharacterCollider::InvincibleTimer(float timer) {
    m_Invincible = true;
    float elapsed = 0;
    while (elapsed < timer && m_Invincible) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    m_Invincible = false;
}

RUNNER_REGISTER_TYPE(CharacterCollider)

}  // namespace game
