/*
 * Puts a doubling step into the track's multiplier event once the base start has finished, and
 * takes it out by its stored id when the power-up ends.
 */
#include "character/score2_multiplier.h"

#include "character/character_input_controller.h"
#include "character/run_track.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(Score2Multiplier)

Routine Score2Multiplier::Started(CharacterInputController& c) {
    // Either object may be destroyed during the wait below, so both are held by references that
    // then read empty.
    Ref<Score2Multiplier> self(this);
    Ref<CharacterInputController> ctrl(&c);
    co_await Consumable::Started(c);
    // Ended while the effect was loading: the doubling must not start afterwards.
    if (!self || m_Ended || !ctrl) co_return;
    m_SinceStart = 0;
    if (RunTrack* tm = ctrl->trackManager.get())
        if (m_ModifierId == 0) m_ModifierId = tm->modifyMultiply.Subscribe([](int& multi) { multi = MultiplyModify(multi); });
}

void Score2Multiplier::Ended(CharacterInputController& c) {
    Consumable::Ended(c);
    m_Ended = true;
    if (m_ModifierId == 0) return;
    if (RunTrack* tm = c.trackManager.get()) tm->modifyMultiply.Unsubscribe(m_ModifierId);
    m_ModifierId = 0;
}

}  // namespace game
