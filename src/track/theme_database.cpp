#include "track/theme_database.h"

#include "platform/runtime/engine.h"

#include "platform/assets/assets.h"
#include "track/theme_data.h"

using namespace platform;

namespace game {

namespace {
constexpr const char* k_ThemeLabel = "themeData";

// The registry's state, owned by the running engine.
class ThemeCatalogue : public EngineSystem {
public:
    std::unique_ptr<ThemeDatabase::Dictionary> themeDataList;
    bool loaded = false;
};

ThemeCatalogue& Themes() { return Engine::Get().System<ThemeCatalogue>(); }
// The catalogue when an engine runs and has one; readers never create it.
ThemeCatalogue* Existing() { return Engine::Exists() ? Engine::Get().FindSystem<ThemeCatalogue>() : nullptr; }
}  // namespace

Routine ThemeDatabase::LoadDatabase() {
    if (Themes().themeDataList) co_return;
    Themes().themeDataList = std::make_unique<Dictionary>();
    auto op = Assets::LoadAssetsAsync<ThemeData>(k_ThemeLabel, [](ThemeData& theme) {
        // The first theme delivered under a name wins; later ones are ignored.
        auto& list = Themes().themeDataList;
        if (list && list->find(theme.themeName) == list->end())
            list->emplace(theme.themeName, Ref<ThemeData>(&theme));
    });
    co_await op;
    Themes().loaded = true;
}

ThemeData* ThemeDatabase::GetThemeData(std::string_view type) {
    const Dictionary* list = dictionnary();
    if (!list) return nullptr;
    auto it = list->find(type);
    return it == list->end() ? nullptr : it->second.get();
}

const ThemeDatabase::Dictionary* ThemeDatabase::dictionnary() {
    ThemeCatalogue* c = Existing();
    return c ? c->themeDataList.get() : nullptr;
}

bool ThemeDatabase::loaded() {
    ThemeCatalogue* c = Existing();
    return c && c->loaded;
}

}  // namespace game
