/*
 * Turns the collider's invincibility on after the base start, sets it again on each tick that
 * leaves the power-up active, and clears it at the end.
 */
#include "character/invincibility.h"

#include "character/character_collider.h"
#include "character/character_input_controller.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(Invincibility)

Routine Invincibility::Started(CharacterInputController& c) {
    Ref<Invincibility> self(this);
    Ref<CharacterInputController> ctrl(&c);
    co_await Consumable::Started(c);
    // Without the m_Ended test, a base start that finishes late would make the collider invincible
    // after the power-up was over.
    if (!self || m_Ended || !ctrl) co_return;
    if (CharacterCollider* body = ctrl->characterCollider.get()) body->SetInvincible(duration);
}

void Invincibility::Tick(CharacterInputController& c) {
    Consumable::Tick(c);
    // The base tick may just have ended the time.
    if (!m_Active) return;
    if (CharacterCollider* body = c.characterCollider.get()) body->SetInvincibleExplicit(true);
}

void Invincibility::Ended(CharacterInputController& c) {
    Consumable::Ended(c);
    m_Ended = true;
    if (CharacterCollider* body = c.characterCollider.get()) body->SetInvincibleExplicit(false);
}

}  // namespace game
