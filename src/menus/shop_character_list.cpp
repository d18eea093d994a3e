/*
 * Supplies the character-specific answers to ShopOwnedOnceList: which keys to list, what an entry
 * shows and costs, whether the profile owns a character, and how to grant one. No state is kept
 * here; the answers come from CharacterDatabase and the PlayerData passed in.
 */
#include "menus/shop_character_list.h"

#include <algorithm>

#include "character/character.h"
#include "character/character_database.h"
#include "progress/player_data.h"

namespace game {

std::vector<std::string> ShopCharacterList::Keys() const {
    std::vector<std::string> keys;
    // No catalogue gives an empty list, and an entry with a null reference is left out.
    if (const CharacterDatabase::Dictionary* characters = CharacterDatabase::dictionary())
        for (const auto& [key, ref] : *characters)
            if (ref) keys.push_back(key);
    return keys;
}

std::optional<ShopOwnedOnceList::Item> ShopCharacterList::Find(const std::string& key) const {
    const Character* c = CharacterDatabase::GetCharacter(key);
    if (!c) return std::nullopt;
    // The item bears the characterName, not the key it was found by.
    return Item{c->characterName, c->cost, c->premiumCost, c->icon.get()};
}

bool ShopCharacterList::Owns(const PlayerData& data, const std::string& name) const {
    return std::find(data.characters().begin(), data.characters().end(), name) != data.characters().end();
}

void ShopCharacterList::Grant(PlayerData& data, const std::string& name) const { data.GrantCharacter(name); }

RUNNER_REGISTER_TYPE(ShopCharacterList)

}  // namespace game
