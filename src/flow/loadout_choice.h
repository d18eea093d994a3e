// LoadoutChoice: keeps the loadout's chosen character and theme on ones the
// catalogues hold. A profile may name content that this version of the game
// does not ship (a later version may bring it back, so the names stay in the
// profile); the loadout steps over those, and when no owned one is playable it
// falls back to the first shipped one, so a run can always start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class LoadoutChoice {
public:
    using Playable = std::function<bool(const std::string&)>;

    // Puts `used` on a playable entry of `owned`: kept when it is one, else the
    // first playable owned entry; when there is none, `fallback` (if playable)
    // is added to `owned` and chosen. True when `owned` or `used` changed.
    static bool Repair(std::vector<std::string>& owned, std::int32_t& used, const Playable& playable,
                       const std::string& fallback);
    // The next playable entry from `used` in direction `dir` (+1 or -1),
    // wrapping around; `used` itself when no other entry is playable.
    static std::int32_t Step(const std::vector<std::string>& owned, std::int32_t used, int dir,
                             const Playable& playable);
    // Number of playable entries of `owned`.
    static int CountPlayable(const std::vector<std::string>& owned, const Playable& playable);

    // Makes the shared profile's character and theme playable once both
    // catalogues have loaded (the first shipped ones, "Zudaza" and "Day", are
    // the fallbacks, else the catalogue's first); saves when it changed
    // anything (and sets *changed). True when the catalogues are loaded and a
    // choice stands.
    static bool RepairProfile(bool* changed = nullptr);
    // Whether the catalogues hold these names (false before they have loaded).
    static bool IsPlayableCharacter(const std::string& name);
    static bool IsPlayableTheme(const std::string& name);
    // The name at `used`, or empty when `used` is outside `owned`.
    static std::string ChosenName(const std::vector<std::string>& owned, std::int32_t used);
};

}  // namespace game
