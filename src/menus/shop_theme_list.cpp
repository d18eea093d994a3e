/*
 * Connects the theme catalogue and the profile's theme record to the generic buy-once list. Keys
 * and Find read the catalogue, Owns and Grant the profile.
 */
#include "menus/shop_theme_list.h"

#include <algorithm>

#include "progress/player_data.h"
#include "track/theme_data.h"
#include "track/theme_database.h"

namespace game {

std::vector<std::string> ShopThemeList::Keys() const {
    std::vector<std::string> keys;
    // A null dictionary yields no keys, and Populate then requests no entries.
    if (const ThemeDatabase::Dictionary* themes = ThemeDatabase::dictionnary())
        for (const auto& [key, ref] : *themes)
            if (ref) keys.push_back(key);
    return keys;
}

std::optional<ShopOwnedOnceList::Item> ShopThemeList::Find(const std::string& key) const {
    const ThemeData* t = ThemeDatabase::GetThemeData(key);
    if (!t) return std::nullopt;
    // The name shown is also the one passed to Owns and Grant; it may differ from the key.
    return Item{t->themeName, t->cost, t->premiumCost, t->themeIcon.get()};
}

bool ShopThemeList::Owns(const PlayerData& data, const std::string& name) const {
    // A plain search by exact, case-sensitive name.
    return std::find(data.themes().begin(), data.themes().end(), name) != data.themes().end();
}

void ShopThemeList::Grant(PlayerData& data, const std::string& name) const { data.GrantTheme(name); }

RUNNER_REGISTER_TYPE(ShopThemeList)

}  // namespace game
