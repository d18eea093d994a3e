#include "menus/shop_theme_list.h"

#include <algorithm>

#include "menus/menu_events.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/theme_data.h"
#include "track/theme_database.h"

namespace game {

using namespace platform;

namespace {

bool OwnsTheme(const PlayerData& data, const std::string& name) {
    return std::find(data.themes().begin(), data.themes().end(), name) != data.themes().end();
}

}  // namespace

void ShopThemeList::Populate() {
    ClearEntries();
    const ThemeDatabase::Dictionary* themes = ThemeDatabase::dictionnary();
    if (!themes) return;
    for (const auto& [key, ref] : *themes) {
        if (!ref) continue;
        const std::string name = key;
        AddEntry("Unable to load theme shop list {0}.", [this, name](ShopItemListItem& entry) {
            ThemeData* t = ThemeDatabase::GetThemeData(name);
            if (!t) return;
            entry.ShowPrices(t->cost, t->premiumCost);
            if (entry.nameText) entry.nameText->text = t->themeName;
            if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(t->themeIcon.get());
            Ref<ShopItemListItem> item(&entry);
            if (entry.buyButton)
                entry.buyButton->onClick.Subscribe([this, name, item] {
                    if (Buy(name)) Celebrate(item.get());
                });
            AddRefresh([this, item, name] {
                if (ShopItemListItem* e = item.get()) RefreshButton(*e, name);
            });
        });
    }
}

void ShopThemeList::RefreshButton(ShopItemListItem& entry, const std::string& name) {
    PlayerData* data = Profile();
    ThemeData* t = ThemeDatabase::GetThemeData(name);
    if (!data || !t) return;
    entry.RefreshAffordability(t->cost, t->premiumCost, data->coins(), data->premium());
    if (OwnsTheme(*data, t->themeName)) entry.ShowOwned();
}

bool ShopThemeList::Buy(const std::string& name) {
    PlayerData* data = Profile();
    ThemeData* t = ThemeDatabase::GetThemeData(name);
    // An owned theme is never paid for twice.
    if (!data || !t || OwnsTheme(*data, t->themeName) || !data->Spend(t->cost, t->premiumCost)) return false;
    data->GrantTheme(t->themeName);
    data->SaveAt(SaveMoment::Purchase);
    MenuEvents::Get().itemBought.Raise();
    // The entries stay (the list does not jump back to its top): the bought one turns "Owned".
    Refresh();
    return true;
}

RUNNER_REGISTER_TYPE(ShopThemeList)

}  // namespace game
