// ReduceMotion: the player's wish for a calmer screen (the settings' switch),
// kept in the preferences. With it on, a hit flashes but does not shake, and
// top speed widens nothing; nothing that informs the player is taken away.
#pragma once

namespace game {

class ReduceMotion {
public:
    static constexpr const char* k_PrefsKey = "ReduceMotion";

    // True when the player asked for less motion (off by default).
    static bool IsOn();
    // Stores the wish in the preferences and writes them now.
    static void Set(bool on);
};

}  // namespace game
