// ThemeDatabase: the registry of track themes, filled once by loading every
// asset labelled "themeData" and looked up by theme name.
//
// Rules: not started (dictionnary null) -> loading (present and filling,
// loaded false) -> loaded. It never goes back. The registry lives with the
// running engine, so a new engine (a test, a tool) starts from the
// not-loaded state instead of pointing at themes of an engine that is gone.
// Readers check `loaded` before enumerating the registry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/runtime/routine.h"

namespace game {

class ThemeData;

class ThemeDatabase {
public:
    using Dictionary = std::map<std::string, platform::Ref<ThemeData>, std::less<>>;

    // The routine that loads every theme; the caller hands it to a routine
    // runner (player data start-up, the shop). Ends at once when a load has
    // already started. Themes that fail to load are skipped (the loader logs them).
    static platform::Routine LoadDatabase();
    // The theme registered under `type`, or null (registry absent or no such name).
    static ThemeData* GetThemeData(std::string_view type);
    // The registry itself, or null before the first load started.
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    static const Dictionary* dictionnary();
    // True once a load has completed.
    static bool loaded();
};

}  // namespace game
