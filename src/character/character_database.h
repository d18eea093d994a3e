// CharacterDatabase: the catalogue of playable characters, loaded once from
// every asset labelled "characters" and kept for the life of the process
// (of the running engine: a new Engine starts with an empty catalogue).
//
// Rules: check `loaded()` before relying on the map; while loading it holds
// the characters that have arrived so far. Characters are templates: runs
// and previews instantiate them by name through the asset loader.
#pragma once

#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/runtime/routine.h"

namespace game {

class Character;

class CharacterDatabase {
public:
    using Dictionary = std::map<std::string, platform::Ref<Character>>;

    // The routine that loads the catalogue; hand it to a routine runner. Ends
    // at once when a load has already started (it does not wait for it).
    // Started by the profile's start-up and by the shop.
    static platform::Routine LoadDatabase();
    // The template named `type`, or null before loading or for an unknown name.
    static Character* GetCharacter(const std::string& type);
    // The map by characterName; null before the first load has started.
    static const Dictionary* dictionary();
    // True once the load has completed.
    static bool loaded();
};

}  // namespace game
