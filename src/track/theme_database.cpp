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
