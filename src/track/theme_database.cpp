#include "track/theme_database.h"

#include "platform/assets.h"
#include "track/theme_data.h"

using namespace platform;

namespace game {

namespace {
constexpr const char* k_ThemeLabel = "themeData";
}

std::unique_ptr<ThemeDatabase::Dictionary> ThemeDatabase::s_ThemeDataList;
bool ThemeDatabase::s_Loaded = false;

Routine ThemeDatabase::LoadDatabase() {
    if (s_ThemeDataList) co_return;
    s_ThemeDataList = std::make_unique<Dictionary>();
    auto op = Assets::LoadAssetsAsync<ThemeData>(k_ThemeLabel, [](ThemeData& theme) {
        // The first theme delivered under a name wins; later ones are ignored.
        if (s_ThemeDataList && s_ThemeDataList->find(theme.themeName) == s_ThemeDataList->end())
            s_ThemeDataList->emplace(theme.themeName, Ref<ThemeData>(&theme));
    });
    co_await op;
    s_Loaded = true;
}

ThemeData* ThemeDatabase::GetThemeData(std::string_view type) {
    if (!s_ThemeDataList) return nullptr;
    auto it = s_ThemeDataList->find(type);
    return it == s_ThemeDataList->end() ? nullptr : it->second.get();
}

void ThemeDatabase::Unload() {
    s_ThemeDataList.reset();
    s_Loaded = false;
}

}  // namespace game
