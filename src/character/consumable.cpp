#include "character/consumable.h"

#include "platform/time.h"

using namespace platform;

namespace game {

Routine Consumable::Started(CharacterInputController& c) {
    m_SinceStart = 0;
    co_return;
}

void Consumable::Tick(CharacterInputController& c) {
    m_SinceStart += Time::deltaTime();
    if (m_SinceStart >= duration) m_Active = false;
}

}  // namespace game
