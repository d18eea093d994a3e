// ThemeDatabase: the process-wide registry of track themes, filled once by
// loading every asset labelled "themeData" and looked up by theme name.
//
// Rules: not started (dictionnary null) -> loading (present and filling,
// loaded false) -> loaded. It never goes back, except through Unload when
// the engine that owns the theme assets shuts down (tests, restarts).
// Readers check `loaded` before enumerating the registry.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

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
    static const Dictionary* dictionnary() { return s_ThemeDataList.get(); }
    // True once a load has completed.
    static bool loaded() { return s_Loaded; }
    // Forgets the registry (its themes die with the engine that loaded them).
    static void Unload();

private:
    static std::unique_ptr<Dictionary> s_ThemeDataList;
    static bool s_Loaded;
};

}  // namespace game
