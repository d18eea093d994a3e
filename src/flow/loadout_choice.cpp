/*
 * Keeps an index into a list of owned names on an entry that a predicate accepts, and applies this
 * to the shared player profile. Repair, Step and CountPlayable work only on the list, index and
 * predicate passed in, so the same code serves characters and themes. RepairProfile runs Repair on
 * copies of both lists, writes back what changed and saves once. It needs both catalogues loaded
 * and returns false until then.
 */
#include "flow/loadout_choice.h"

#include "character/character_database.h"
#include "platform/core/log.h"
#include "progress/player_data.h"
#include "track/theme_database.h"

using namespace platform;

namespace game {

bool LoadoutChoice::Repair(std::vector<std::string>& owned, std::int32_t& used, const Playable& playable,
                           const std::string& fallback) {
    // An empty list fails this test for every index, so the lookup below never reads outside
    // `owned`.
    const bool inRange = used >= 0 && used < static_cast<std::int32_t>(owned.size());
    if (inRange && playable(owned[static_cast<std::size_t>(used)])) return false;
    // With owned {A, B, C}, used 0 and only C playable, used becomes 2 and the list stays as it
    // was.
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (playable(owned[i])) {
            used = static_cast<std::int32_t>(i);
            return true;
        }
    // Nothing has been written at this point, so false leaves both `owned` and `used` untouched.
    if (fallback.empty() || !playable(fallback)) return false;
    owned.push_back(fallback);
    used = static_cast<std::int32_t>(owned.size()) - 1;
    return true;
}

std::int32_t LoadoutChoice::Step(const std::vector<std::string>& owned, std::int32_t used, int dir,
                                 const Playable& playable) {
    const auto count = static_cast<std::int32_t>(owned.size());
    if (count == 0) return used;
    std::int32_t at = used;
    for (std::int32_t tries = 0; tries < count; ++tries) {
        // Adding count keeps the left side of % from going negative: at 0 with dir -1 and count 3
        // this gives (0 - 1 + 3) % 3 = 2. From an index in range, the last try lands on `used`
        // itself.
        at = (at + (dir < 0 ? -1 : 1) + count) % count;
        if (playable(owned[static_cast<std::size_t>(at)])) return at;
    }
    return used;
}

int LoadoutChoice::CountPlayable(const std::vector<std::string>& owned, const Playable& playable) {
    int n = 0;
    for (const std::string& name : owned) n += playable(name) ? 1 : 0;
    return n;
}

bool LoadoutChoice::IsPlayableCharacter(const std::string& name) {
    return CharacterDatabase::loaded() && CharacterDatabase::GetCharacter(name) != nullptr;
}

bool LoadoutChoice::IsPlayableTheme(const std::string& name) {
    return ThemeDatabase::loaded() && ThemeDatabase::GetThemeData(name) != nullptr;
}

bool LoadoutChoice::RepairProfile(bool* changedOut) {
    if (changedOut) *changedOut = false;
    PlayerData* data = PlayerData::instance();
    if (!data || !CharacterDatabase::loaded() || !ThemeDatabase::loaded()) return false;
    // The first shipped one, or the catalogue's first when this content lacks it.
    auto fallbackOf = [](const auto* dictionary, const char* shipped) {
        // A null or empty dictionary also yields the shipped name; Repair then tests it with the
        // predicate before adding it.
        if (!dictionary || dictionary->empty() || dictionary->count(shipped)) return std::string(shipped);
        return dictionary->begin()->first;
    };
    // Both names are read before the repair because the warning below reports what was chosen
    // before.
    const std::string character = ChosenName(data->characters(), data->usedCharacter());
    const std::string theme = ChosenName(data->themes(), data->usedTheme());
    // Repaired on copies; what changed then reaches the profile as a grant and a choice.
    std::vector<std::string> characters = data->characters(), themes = data->themes();
    std::int32_t usedCharacter = data->usedCharacter(), usedTheme = data->usedTheme();
    const bool characterChanged = Repair(characters, usedCharacter, IsPlayableCharacter,
                                         fallbackOf(CharacterDatabase::dictionary(), PlayerData::k_FirstCharacter));
    const bool themeChanged =
        Repair(themes, usedTheme, IsPlayableTheme, fallbackOf(ThemeDatabase::dictionnary(), PlayerData::k_FirstTheme));
    if (characterChanged) {
        // The copy is longer only when Repair appended the fallback. The grant goes first because
        // usedCharacter then points at that new last entry.
        if (characters.size() > data->characters().size()) data->GrantCharacter(characters.back());
        data->SelectCharacter(usedCharacter);
    }
    if (themeChanged) {
        if (themes.size() > data->themes().size()) data->GrantTheme(themes.back());
        data->SelectTheme(usedTheme);
    }
    const bool changed = characterChanged || themeChanged;
    const std::string nowCharacter = ChosenName(data->characters(), data->usedCharacter());
    const std::string nowTheme = ChosenName(data->themes(), data->usedTheme());
    if (changedOut) *changedOut = changed;
    if (changed) {
        Log::Warning("[flow] The chosen character \"" + character + "\" or theme \"" + theme +
                     "\" is not in this game's content; choosing " + nowCharacter + " and " + nowTheme +
                     " (every owned name stays in the profile).");
        data->SaveAt(SaveMoment::LoadoutRepaired);
    }
    // Judged on the names read back from the profile, not on the repaired copies.
    return IsPlayableCharacter(nowCharacter) && IsPlayableTheme(nowTheme);
}

std::string LoadoutChoice::ChosenName(const std::vector<std::string>& owned, std::int32_t used) {
    if (used < 0 || used >= static_cast<std::int32_t>(owned.size())) return std::string();
    return owned[static_cast<std::size_t>(used)];
}

}  // namespace game
