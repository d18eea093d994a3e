/*
 * Keeps the wish as one integer preference, where a missing value or zero means off.
 */
#include "character/reduce_motion.h"

#include "platform/io/prefs.h"

namespace game {

bool ReduceMotion::IsOn() { return platform::Prefs::GetInt(k_PrefsKey, 0) != 0; }

void ReduceMotion::Set(bool on) {
    platform::Prefs::SetInt(k_PrefsKey, on ? 1 : 0);
    platform::Prefs::Save();
}

}  // namespace game
